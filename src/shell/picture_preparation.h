#pragma once

// Preparing a picture for the screen: the existence check, the decode, the fit stretch or the
// widening to the screen's pixel layout. None of it draws from the random generator, so it may
// run on another thread while the window's thread keeps drawing and answering input; the
// placement's random position and the effect choice stay with the window's thread.
//
// Two ways to carry it out: at once on the calling thread (tools, tests, and the order of work
// the show had before), or on one worker thread with its own decoder, whose results the timer
// tick collects without waiting.
//
// Threads of WorkerPreparation: the owner (the window's thread) calls every member; the worker
// owns its PictureTools and the request it is preparing. The queue, the finished pictures and the
// bitmaps to free are shared under one lock. The worker sleeps on the system's condition variable
// while there is nothing to do. What the work throws, and the message boxes it asks for, travel
// with the prepared picture back to the owner, who handles them on its thread. Each public member
// checks that the owner calls it (ExpectThread, core/thread_role.h).

#include <atomic>
#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

#include "imgcont/display_colour.h"
#include "core/bitmap.h"
#include "core/text.h"
#include "core/tick_gate.h"
#include "core/wait_lock.h"
#include "shell/info_text.h"
#include "shell/placement.h"

namespace glimm {

class SlideLoader;

// What the preparing thread works with. Made on that thread, and destroyed there, so that a
// decoder bound to the thread (a COM apartment) lives and dies where it was made.
// A message box the work asked for ("メモリが確保出来ません!!"), shown later by the window's
// thread.
struct ErrorReport {
  String text;
  String caption;
};

class PictureTools {
 public:
  virtual ~PictureTools() = default;
  virtual SlideLoader& Loader() = 0;
  // The image container's ToneConvert.
  virtual bool ToneConvert(Bitmap& target, const Bitmap& source, int kind) = 0;
  // The message boxes asked for since the last call.
  virtual std::vector<ErrorReport> TakeReports() { return {}; }
};
// A decoder alone, for a preparation that is never asked for a start tone (step 0 then converts
// the picture itself).
class DecoderOnlyTools : public PictureTools {
 public:
  explicit DecoderOnlyTools(SlideLoader& loader) : loader_(loader) {}
  SlideLoader& Loader() override { return loader_; }
  bool ToneConvert(Bitmap& target, const Bitmap& source, int kind) override;

 private:
  SlideLoader& loader_;
};

using PictureToolsFactory = std::function<std::unique_ptr<PictureTools>()>;

// A ticket no other request of the process has: the shows of several monitors share one worker.
uint64_t NewPrepareTicket();

struct PrepareRequest {
  uint64_t ticket = 0;
  String path;
  int32_t postion = 0;    // the placement setting
  bool blurFill = false;  // a fitted picture comes on the area's size, the bands beside it filled
  // Not empty: the next picture of the order, shown with this one as a pair when both files'
  // shapes suit the area (shell/pair_plan.h).
  String partnerPath;
  int layoutWidth = 0;
  int layoutHeight = 0;
  std::function<bool(const String&)> fileExists;  // must be callable from any thread
  // The colour profile of the monitor the picture goes to; null: sRGB.
  std::shared_ptr<const DisplayColour> display;
  // The start tone to make with the picture (-1: none), for a screen of this many bits.
  int toneCode = -1;
  int screenBits = 32;
  // Set: only the start tone of this picture is made (path and placement are not used). The
  // picture is shared so that it outlives a show that ends meanwhile; nobody writes to it until
  // the tone is taken.
  std::shared_ptr<const Bitmap> toneSource;
};

struct PreparedPicture {
  uint64_t ticket = 0;
  bool loaded = false;
  Bitmap picture;       // at display size, in the screen's layout where it could be widened
  PictureInfo decoded;  // the file as decoded (the overlay's size text)
  // The picture is the pair of this file and the partner's, composed on the area's size.
  bool paired = false;
  PictureInfo partnerDecoded;
  PlacementKind placement = PlacementKind::Centre;
  // The start tone as step 0 draws it, when one was asked for: in the screen's layout on a
  // true-colour screen; empty when the picture's format has no start tone.
  int toneCode = -1;
  std::shared_ptr<const Bitmap> toned;
  // What went wrong after the decode (not a picture that fails to load, which only sets `loaded`
  // false): thrown again by the window's thread when it takes the picture.
  std::exception_ptr error;
  std::vector<ErrorReport> reports;  // message boxes to show
};

// The work itself: false in `loaded` for a missing file or a failed decode (whatever the decoder
// throws); an exception of the steps after it goes into `error`.
PreparedPicture PreparePicture(const PrepareRequest& request, PictureTools& tools);
// The toned copy of `picture` that step 0 draws for the tone code.
std::shared_ptr<const Bitmap> MakeStartTone(const Bitmap& picture, int toneCode, int screenBits,
                                            PictureTools& tools);

class PicturePreparation {
 public:
  virtual ~PicturePreparation() = default;
  virtual void Request(PrepareRequest request) = 0;
  // The finished picture of that ticket, taken out of the preparation; empty while it is not
  // ready (never waits).
  virtual std::optional<PreparedPicture> Take(uint64_t ticket) = 0;
  // Whether the picture of that ticket is ready to be taken.
  virtual bool Ready(uint64_t ticket) const = 0;
  // Forgets a request whose picture is no longer wanted (frees it if it is ready).
  virtual void Discard(uint64_t ticket) = 0;
  // Whether the work runs apart from the caller, so that starting it early pays.
  virtual bool Background() const = 0;
  // Lets go of a picture no longer needed. Giving back the pages of a large picture takes the
  // system milliseconds; the worker does that instead of the window's thread.
  virtual void Dispose(std::shared_ptr<const Bitmap> bitmap) {}
  // Around a tick of a show that uses this preparation, and around a step that draws the whole
  // picture: work in the background gives way to them (core/tick_gate.h).
  virtual void BeginTick() {}
  virtual void EndTick() {}
  virtual void BeginDrawingMuch() {}
  virtual void EndDrawingMuch() {}
};

// A tick of a show, from construction to destruction.
class TickScope {
 public:
  explicit TickScope(PicturePreparation& preparation) : preparation_(preparation) {
    preparation_.BeginTick();
  }
  ~TickScope() { preparation_.EndTick(); }
  TickScope(const TickScope&) = delete;
  TickScope& operator=(const TickScope&) = delete;

 private:
  PicturePreparation& preparation_;
};

// A step that draws the whole picture, from construction to destruction; nothing when `much` is
// false.
class DrawingMuchScope {
 public:
  DrawingMuchScope(PicturePreparation& preparation, bool much) : preparation_(much ? &preparation : nullptr) {
    if (preparation_) preparation_->BeginDrawingMuch();
  }
  ~DrawingMuchScope() {
    if (preparation_) preparation_->EndDrawingMuch();
  }
  DrawingMuchScope(const DrawingMuchScope&) = delete;
  DrawingMuchScope& operator=(const DrawingMuchScope&) = delete;

 private:
  PicturePreparation* preparation_;
};

// Prepares on the calling thread, inside Request.
class InlinePreparation : public PicturePreparation {
 public:
  explicit InlinePreparation(PictureTools& tools) : tools_(tools) {}
  void Request(PrepareRequest request) override;
  std::optional<PreparedPicture> Take(uint64_t ticket) override;
  bool Ready(uint64_t ticket) const override;
  void Discard(uint64_t ticket) override;
  bool Background() const override { return false; }

 private:
  PictureTools& tools_;
  std::deque<PreparedPicture> done_;
};

// One worker thread, in request order, but for start tones, which go before the pictures waiting
// (a tone holds up a step 0; a picture is for later). Leaving does not wait for a picture: RequestStop (or
// the destructor) drops what is queued and finished and asks the worker to end, which it does between two
// bands of the decode or two steps of the preparation; the destructor then joins it.
// The worker gives way to the owner's ticks: what is handed over during a tick wakes it when the
// tick is over, and its decode pauses while a step that draws the whole picture is drawn.
class WorkerPreparation : public PicturePreparation {
 public:
  explicit WorkerPreparation(PictureToolsFactory makeTools);
  ~WorkerPreparation() override;
  // Asks the worker to end now; nothing is prepared after it.
  void RequestStop();
  WorkerPreparation(const WorkerPreparation&) = delete;
  WorkerPreparation& operator=(const WorkerPreparation&) = delete;

  void Request(PrepareRequest request) override;
  std::optional<PreparedPicture> Take(uint64_t ticket) override;
  bool Ready(uint64_t ticket) const override;
  void Discard(uint64_t ticket) override;
  bool Background() const override { return true; }
  void Dispose(std::shared_ptr<const Bitmap> bitmap) override;
  void BeginTick() override { gate_.BeginTick(); }
  void EndTick() override;
  void BeginDrawingMuch() override { gate_.BeginDrawingMuch(); }
  void EndDrawingMuch() override { gate_.EndDrawingMuch(); }

  // Tools and tests, never inside a tick: blocks until every request so far is finished.
  void WaitIdle();

 private:
  // Whether the worker has something to do; under lock_.
  bool WorkCame() const { return stop_ || !queue_.empty() || !disposed_.empty(); }
  // After handing work over, under lock_: wakes the worker now, or when the tick is over.
  // Returns whether to wake it now (outside the lock).
  bool WakeNowOrAfterTick();
  void Run(PictureToolsFactory makeTools);

  // Room for this many requests and bitmaps to free is kept from the start, so that handing them
  // over never allocates: the heap's lock may be held for milliseconds by the worker giving back
  // a decoder's large buffers.
  static constexpr size_t kRoom = 16;
  template <typename T>
  static std::vector<T> WithRoom() {
    std::vector<T> items;
    items.reserve(kRoom);
    return items;
  }

  mutable WaitLock lock_;
  WaitCondition workCame_;  // the worker's: a request or a bitmap to free came, or the end
  WaitCondition idle_;      // the owner's (WaitIdle): the worker finished a picture
  std::vector<PrepareRequest> queue_ = WithRoom<PrepareRequest>();
  std::deque<PreparedPicture> done_;
  std::vector<std::shared_ptr<const Bitmap>> disposed_ = WithRoom<std::shared_ptr<const Bitmap>>();
  // The worker's: the bitmaps it is freeing, swapped with disposed_ so that both keep their room.
  std::vector<std::shared_ptr<const Bitmap>> freeing_ = WithRoom<std::shared_ptr<const Bitmap>>();
  std::optional<uint64_t> working_;  // the ticket being prepared
  bool dropWorking_ = false;         // its picture was discarded while being prepared
  bool stop_ = false;
  bool wakeAfterTick_ = false;  // work came during the owner's tick
  TickGate gate_;
  std::atomic<bool> stopNow_{false};  // read by the decoder between bands (core/thread_stop.h)
  std::thread thread_;
};

}  // namespace glimm
