#pragma once

// A thread that is asked to end may be deep inside long work (the decode of a photograph of tens
// of megapixels takes seconds). Such work looks at its thread's stop request between bands of
// rows and gives up there, so the thread ends within a band instead of after the picture.

#include <atomic>

namespace glimm {

// While it lives, ThreadStopRequested on this thread reads `flag`.
class ThreadStopScope {
 public:
  explicit ThreadStopScope(const std::atomic<bool>& flag);
  ~ThreadStopScope();
  ThreadStopScope(const ThreadStopScope&) = delete;
  ThreadStopScope& operator=(const ThreadStopScope&) = delete;

 private:
  const std::atomic<bool>* previous_;
};

// Whether the calling thread was asked to end; false on a thread without a ThreadStopScope.
bool ThreadStopRequested();

}  // namespace glimm
