#pragma once

// The orientation a decoded picture file records, read where the platform offers it.

#include <wincodec.h>

#include "imgcont/picture_header.h"

namespace glimm {

// 1 to 8, or 0 when the file records none or no metadata reader of this system can tell. JPEG
// files are read by our own Exif reader from `bytes`, and so are the Exif blocks of PNG and WebP
// files; other containers (TIFF, HEIF), and PNG or WebP files without an Exif block, through WIC's
// metadata query reader of the frame.
int ReadPictureOrientation(IWICBitmapDecoder* decoder, IWICBitmapFrameDecode* frame, ByteView bytes);

}  // namespace glimm
