#pragma once

// Preparing a picture for the screen: the existence check, the decode, the fit stretch or the
// widening to the screen's pixel layout. None of it draws from the random generator, so it may
// run on another thread while the window's thread keeps drawing and answering input; the
// placement's random position and the effect choice stay with the window's thread.
//
// Two ways to carry it out: at once on the calling thread (tools, tests, and the order of work
// the show had before), or on one worker thread with its own decoder, whose results the timer
// tick collects without waiting.

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "core/bitmap.h"
#include "core/lazy_wake.h"
#include "core/text.h"
#include "shell/info_text.h"
#include "shell/placement.h"

namespace glimm {

class SlideLoader;

// What the preparing thread works with. Made on that thread, and destroyed there, so that a
// decoder bound to the thread (a COM apartment) lives and dies where it was made.
class PictureTools {
 public:
  virtual ~PictureTools() = default;
  virtual SlideLoader& Loader() = 0;
  // The image container's ToneConvert.
  virtual bool ToneConvert(Bitmap& target, const Bitmap& source, int kind) = 0;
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

struct PrepareRequest {
  uint64_t ticket = 0;
  String path;
  int32_t postion = 0;  // the placement setting
  int layoutWidth = 0;
  int layoutHeight = 0;
  std::function<bool(const String&)> fileExists;  // must be callable from any thread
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
  PlacementKind placement = PlacementKind::Centre;
  // The start tone as step 0 draws it, when one was asked for: in the screen's layout on a
  // true-colour screen; empty when the picture's format has no start tone.
  int toneCode = -1;
  std::shared_ptr<const Bitmap> toned;
};

// The work itself: false in `loaded` for a missing file, a failed decode or any exception.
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
  // Forgets a request whose picture is no longer wanted (frees it if it is ready).
  virtual void Discard(uint64_t ticket) = 0;
  // Whether the work runs apart from the caller, so that starting it early pays.
  virtual bool Background() const = 0;
  // Lets go of a picture no longer needed. Giving back the pages of a large picture takes the
  // system milliseconds; the worker does that instead of the window's thread.
  virtual void Dispose(std::shared_ptr<const Bitmap> bitmap) {}
};

// Prepares on the calling thread, inside Request.
class InlinePreparation : public PicturePreparation {
 public:
  explicit InlinePreparation(PictureTools& tools) : tools_(tools) {}
  void Request(PrepareRequest request) override;
  std::optional<PreparedPicture> Take(uint64_t ticket) override;
  void Discard(uint64_t ticket) override;
  bool Background() const override { return false; }

 private:
  PictureTools& tools_;
  std::deque<PreparedPicture> done_;
};

// One worker thread, in request order. Leaving never waits for it: the destructor drops what is
// queued and finished and lets the thread end after its current picture (or with the process).
class WorkerPreparation : public PicturePreparation {
 public:
  explicit WorkerPreparation(PictureToolsFactory makeTools);
  ~WorkerPreparation() override;
  WorkerPreparation(const WorkerPreparation&) = delete;
  WorkerPreparation& operator=(const WorkerPreparation&) = delete;

  void Request(PrepareRequest request) override;
  std::optional<PreparedPicture> Take(uint64_t ticket) override;
  void Discard(uint64_t ticket) override;
  bool Background() const override { return true; }
  void Dispose(std::shared_ptr<const Bitmap> bitmap) override;

  // Tools and tests: blocks until every request so far is finished.
  void WaitIdle();

 private:
  struct Shared {
    std::mutex mutex;
    LazyWake wake;                 // a request or a bitmap to free came, or the preparation ends
    std::condition_variable idle;  // the worker finished a picture
    std::deque<PrepareRequest> queue;
    std::deque<PreparedPicture> done;
    std::vector<std::shared_ptr<const Bitmap>> disposed;
    std::optional<uint64_t> working;  // the ticket being prepared
    bool dropWorking = false;         // its picture was discarded while being prepared
    bool stop = false;
  };
  static void Run(std::shared_ptr<Shared> shared, PictureToolsFactory makeTools);

  std::shared_ptr<Shared> shared_;
  std::thread thread_;
};

}  // namespace glimm
