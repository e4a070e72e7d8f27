#pragma once

// One helper thread that runs one piece of work at a time in the background: the owner starts a
// job, goes on with its own work, and waits for the job before it touches what the job uses.
//
// Threads: the owner (the thread that made the object) calls every member; the helper only runs
// the jobs. The job in hand belongs to the helper from Start until Wait returns; everything else
// is the owner's. The helper sleeps on the system's condition variable while it has no job
// (core/wait_lock.h): handing a job over costs the owner one wake-up and nothing while idle. An
// exception thrown by a job is caught on the helper and thrown again by the owner's next Wait
// (or Start), where the owner's own handling applies. The thread starts with StartThread or the
// first job, and is joined by the destructor after the job in hand; it is never detached. The
// members check that the window's thread calls them (ExpectThread, core/thread_role.h).

#include <exception>
#include <functional>
#include <thread>

#include "core/wait_lock.h"

namespace glimm {

class BackgroundJob {
 public:
  BackgroundJob() = default;
  BackgroundJob(const BackgroundJob&) = delete;
  BackgroundJob& operator=(const BackgroundJob&) = delete;
  // Waits for the job in hand (an exception it threw is dropped: the owner is going away) and
  // joins the helper.
  ~BackgroundJob();

  // Starts the helper thread now rather than with the first job (starting a thread is slow on
  // some systems). False when it cannot be started.
  bool StartThread();
  // Waits for the job in hand, then starts `work` on the helper thread. When the thread cannot be
  // started the work runs here, at once.
  void Start(std::function<void()> work);
  // Sleeps until no job is in hand; throws what the job threw.
  void Wait();
  // Whether a job was started and has not been waited for.
  bool Pending() const { return pending_; }

 private:
  void Run();

  WaitLock lock_;
  WaitCondition jobCame_;       // the helper's: a job or the end came
  WaitCondition jobDone_;       // the owner's: the job in hand is done
  std::function<void()> work_;  // the job not yet taken by the helper
  bool busy_ = false;           // a job is queued or running
  bool stop_ = false;
  std::exception_ptr error_;  // what the last job threw
  bool pending_ = false;      // touched by the owner's thread only
  std::thread thread_;
};

}  // namespace glimm
