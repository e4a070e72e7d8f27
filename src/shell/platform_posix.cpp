#include "shell/platform.h"

namespace glimm {

// The portable build keeps its heap pixel store and portable stretch.
void InstallPlatform() {}

}  // namespace glimm
