#include "core/lazy_wake.h"

#include <thread>

#ifdef _WIN32
#include <windows.h>
#endif

namespace glimm {

void PauseBriefly() {
#ifdef _WIN32
  // A plain Sleep: the C++ runtime's sleep waits on an event, which costs a call into the
  // system's server under Wine.
  Sleep(3);
#else
  std::this_thread::sleep_for(std::chrono::milliseconds(3));
#endif
}

}  // namespace glimm
