#pragma once

// The orientation a camera recorded (Exif tag 274): how the stored pixels must be turned and
// mirrored to stand as the camera saw them. Read from the bytes alone, before or after decoding.

#include "imgcont/picture_header.h"

namespace glimm {

// 1 to 8 as Exif numbers them; 0 when there is no usable tag (absent, malformed, out of range).
// Every offset and count is checked against the block, so damaged bytes only mean "no tag".

// A TIFF structure (byte order mark, 42, IFD0 offset, IFD0): the payload of a JPEG's Exif block.
// Only IFD0 is read.
int ReadTiffOrientation(ByteView tiff);

// A JPEG file: the first APP1 block that carries "Exif\0\0" before the first scan; other APP1
// blocks (XMP) are passed over.
int ReadJpegOrientation(ByteView jpeg);

}  // namespace glimm
