#include "core/thread_probe.h"

namespace glimm {

namespace {

std::atomic<ThreadProbe*> installed{nullptr};

}  // namespace

void SetThreadProbe(ThreadProbe* probe) { installed = probe; }

ThreadProbe* InstalledThreadProbe() { return installed.load(std::memory_order_relaxed); }

}  // namespace glimm
