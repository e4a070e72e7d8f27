#pragma once

// What the soak command measures of the process: its working set and the GDI and COM objects
// alive in the program's own handle wrappers (Wine's GetGuiResources always answers 0, so the
// wrappers count). The Windows build installs its readers; elsewhere the object counts are 0.

namespace glimm::tool {

struct ProcessCounts {
  long long workingSetBytes = 0;
  long long peakWorkingSetBytes = 0;  // the largest working set since the process started
  long gdiObjects = 0;
  long comObjects = 0;
};

using ProcessCountsReader = ProcessCounts (*)();
void SetProcessCountsReader(ProcessCountsReader reader);
ProcessCounts ReadProcessCounts();

}  // namespace glimm::tool
