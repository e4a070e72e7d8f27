/*
 * Reads the memory and live object counts of this process on Windows and installs that reader
 * during static initialisation, ahead of any command.
 */
#include <windows.h>
#include <psapi.h>

#include "core/com_ptr_win32.h"
#include "core/gdi_handles_win32.h"
#include "soak_counters.h"

namespace glimm::tool {

namespace {

ProcessCounts ReadWin32Counts() {
  ProcessCounts counts;
  PROCESS_MEMORY_COUNTERS memory{};
  memory.cb = sizeof(memory);
  // On failure both memory figures stay 0, while the object counts are still filled in.
  if (GetProcessMemoryInfo(GetCurrentProcess(), &memory, sizeof(memory))) {
    counts.workingSetBytes = static_cast<long long>(memory.WorkingSetSize);
    counts.peakWorkingSetBytes = static_cast<long long>(memory.PeakWorkingSetSize);
  }
  counts.gdiObjects = LiveGdiObjectCount();
  counts.comObjects = LiveComObjectCount();
  return counts;
}

struct Install {
  Install() { SetProcessCountsReader(ReadWin32Counts); }
} install;

}  // namespace

}  // namespace glimm::tool
