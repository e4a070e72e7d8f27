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

// A PNG file: the first eXIf chunk, whose data is the TIFF structure itself. Chunks are walked up
// to IEND (a writer may put eXIf after the picture data).
int ReadPngOrientation(ByteView png);

// A WebP file (RIFF "WEBP"): the first EXIF chunk, the TIFF structure, with or without the
// "Exif\0\0" prefix that some writers put before it.
int ReadWebpOrientation(ByteView webp);

// Whichever of the three containers the bytes begin as; 0 for any other file.
int ReadContainerOrientation(ByteView file);

}  // namespace glimm
