#pragma once

// Fonts of the program's own windows: a face that is really installed, at the window's DPI.

#include <windows.h>

#include "core/canvas.h"
#include "core/gdi_handles_win32.h"
#include "core/text.h"

namespace glimm {

using FontHandle = GdiObject<HFONT>;

// The face itself when the system has it; for the Japanese Gothic faces the program's design
// names, the nearest installed relative (a Western system may lack them); else the system's
// message font face.
String AvailableFontFace(const String& face);

// The font description of a FontSpec for a device of `dpi` dots per inch (its size is in points),
// with the default character set and the face as given (truncated to what LOGFONT holds).
LOGFONTW LogFontOf(const FontSpec& font, int dpi);

// A font of `pixelHeight` pixels (character height) at 96 DPI, scaled to `dpi`.
FontHandle CreateUiFont(const wchar_t* face, int pixelHeight, int dpi, BYTE charset);

}  // namespace glimm
