#pragma once

namespace glimm {

// Makes ScaleBitmap stretch with GDI's halftone mode into bitmaps held in DIB sections, when
// that mode averages on this system (else the portable stretch stays in use).
void InstallHalftoneStretch();

}  // namespace glimm
