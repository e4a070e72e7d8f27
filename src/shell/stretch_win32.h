#pragma once

namespace glimm {

// Makes ScaleBitmap stretch with GDI's halftone mode into bitmaps held in DIB sections.
void InstallHalftoneStretch();

}  // namespace glimm
