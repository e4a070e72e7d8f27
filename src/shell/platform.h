#pragma once

namespace glimm {

// Installs what the program draws and stretches pictures with on this platform. Each program
// (the screensaver, glimmtool) calls it once at its start, before the first picture is made.
void InstallPlatform();

}  // namespace glimm
