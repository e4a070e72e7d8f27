// glimmtool display-mode WxH: changes the resolution of the primary display (for the tests of a
// show whose screen changes; under Wine, in a virtual desktop, which can change its size).

#include <windows.h>

#include <string>

#include "command_registry.h"
#include "render_surface.h"

namespace glimm::tool {
namespace {

int RunDisplayMode(const Args& args) {
  const Args positional = Positional(args);
  int width = 0, height = 0;
  if (positional.size() != 1 || !ParseSize(positional[0], &width, &height)) {
    Print("usage: glimmtool display-mode WxH\n");
    return 2;
  }
  DEVMODEW mode{};
  mode.dmSize = sizeof(mode);
  mode.dmPelsWidth = static_cast<DWORD>(width);
  mode.dmPelsHeight = static_cast<DWORD>(height);
  mode.dmFields = DM_PELSWIDTH | DM_PELSHEIGHT;
  const LONG result = ChangeDisplaySettingsW(&mode, 0);
  Print("display-mode " + std::to_string(width) + "x" + std::to_string(height) + ": " +
        (result == DISP_CHANGE_SUCCESSFUL ? std::string("changed") : "failed " + std::to_string(result)) +
        "\n");
  return result == DISP_CHANGE_SUCCESSFUL ? 0 : 1;
}

const Registration reg{"display-mode", "WxH", RunDisplayMode};

}  // namespace
}  // namespace glimm::tool
