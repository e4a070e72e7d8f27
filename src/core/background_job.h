#pragma once

// One helper thread that runs one piece of work at a time in the background: the caller starts a
// job, goes on with its own work, and waits for the job before it touches what the job uses.
//
// Handing a job over costs the caller nothing but a memory write: the helper looks for work every
// few milliseconds for a while after its last job (waking a thread is a system call that can
// take milliseconds, and the caller is the window's thread in the middle of a tick), and only
// then sleeps until a job wakes it. The thread starts with StartThread or the first job, and ends
// with the object (after the job in hand).

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace glimm {

class BackgroundJob {
 public:
  BackgroundJob() = default;
  BackgroundJob(const BackgroundJob&) = delete;
  BackgroundJob& operator=(const BackgroundJob&) = delete;
  ~BackgroundJob();

  // Starts the helper thread now rather than with the first job (starting a thread is slow on
  // some systems). False when it cannot be started.
  bool StartThread();
  // Waits for the job in hand, then starts `work` on the helper thread. When the thread cannot be
  // started the work runs here, at once.
  void Start(std::function<void()> work);
  // Returns once no job is in hand.
  void Wait();
  // Whether a job was started and has not been waited for.
  bool Pending() const { return pending_; }

 private:
  void Run();
  bool WaitForJob();

  enum State { kIdle, kQueued, kRunning };
  std::atomic<int> state_{kIdle};
  std::atomic<bool> sleeping_{false};  // the helper sleeps until woken
  std::atomic<bool> stop_{false};
  std::mutex mutex_;
  std::condition_variable wake_;
  std::function<void()> work_;  // written by the owner while kIdle, run by the helper
  bool pending_ = false;        // touched by the owner's thread only
  std::thread thread_;
};

}  // namespace glimm
