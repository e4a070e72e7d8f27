#include "shell/platform.h"

#include "core/dib_store_win32.h"
#include "shell/stretch_win32.h"

namespace glimm {

void InstallPlatform() {
  // Pictures live in DIB sections, so text can be drawn into them and pieces copied to the
  // screen without a copy of the whole picture; fitted pictures are stretched by GDI's halftone
  // mode where it averages.
  InstallWin32Bitmaps();
  InstallHalftoneStretch();
}

}  // namespace glimm
