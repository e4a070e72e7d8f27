/*
 * Keeps one process-wide count of held GDI handles, atomic so threads can change it concurrently.
 */
#include "core/gdi_handles_win32.h"

#include <atomic>

namespace glimm {

namespace {
std::atomic<long> g_liveHandles{0};
}

long LiveGdiObjectCount() { return g_liveHandles.load(); }

namespace gdi_detail {
void CountHandle(bool acquired) { g_liveHandles += acquired ? 1 : -1; }
}  // namespace gdi_detail

}  // namespace glimm
