#pragma once

// When, with what and where a decoded photo was taken, read where the platform offers it.

#include <wincodec.h>

#include "imgcont/photo_facts.h"

namespace glimm {

// The Exif block of a JPEG, PNG, WebP or TIFF file is read by our own reader from `bytes`; other
// containers (HEIF, JPEG XR) go through WIC's metadata query reader of the frame, where this
// system has one for them.
PhotoFacts ReadPictureFacts(IWICBitmapFrameDecode* frame, ByteView bytes);

}  // namespace glimm
