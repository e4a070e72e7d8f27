#pragma once

// Which loader a picture file gets, and whether a file name names a picture at all. Both are
// decided by the file name's extension alone.

#include "core/text.h"

namespace glimm {

enum class LoaderKind { Bitmap, Gif, Png, Jpeg, Wic, None };

// Characters that may not occur in a Windows path: control characters and " < > |.
bool PathHasInvalidChars(StringView path);

// The extension from the last '.' after the last separator, ASCII letters upper-cased.
String UpperExtension(StringView path);

// The loader for an upper-cased extension; None for metafiles (they are never converted).
LoaderKind ChooseLoader(StringView upperExtension);

// Picture-kind code of an upper-cased extension: 4 BMP/DIB, 5 GIF, 2 PNG, 1 JPEG, 3 WebP, 7 icon,
// 6 TIFF, 8 HEIC/HEIF, 99 anything else.
int PictureKindOfExtension(StringView upperExtension);

}  // namespace glimm
