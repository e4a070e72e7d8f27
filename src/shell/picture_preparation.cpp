#include "shell/picture_preparation.h"

#include <algorithm>
#include <utility>

#include "core/thread_priority.h"
#include "core/thread_probe.h"
#include "core/thread_role.h"
#include "core/thread_stop.h"
#include "imgcont/tone.h"
#include "shell/area_compose.h"
#include "shell/pair_layout.h"
#include "shell/place_names.h"
#include "shell/slide_loader.h"

namespace glimm {

namespace {

// Takes the picture of `ticket` out of `done`, if it is there.
std::optional<PreparedPicture> TakeFrom(std::deque<PreparedPicture>& done, uint64_t ticket) {
  auto it = std::find_if(done.begin(), done.end(),
                         [ticket](const PreparedPicture& p) { return p.ticket == ticket; });
  if (it == done.end()) return std::nullopt;
  std::optional<PreparedPicture> picture(std::move(*it));
  done.erase(it);
  return picture;
}

bool HasTicket(const std::deque<PreparedPicture>& done, uint64_t ticket) {
  return std::any_of(done.begin(), done.end(),
                     [ticket](const PreparedPicture& p) { return p.ticket == ticket; });
}

}  // namespace

std::shared_ptr<const Bitmap> MakeStartTone(const Bitmap& picture, int toneCode, int screenBits,
                                            PictureTools& tools) {
  auto toned = std::make_shared<Bitmap>();
  // A failed conversion leaves it empty: step 0 then draws nothing there, as it would have.
  if (!tools.ToneConvert(*toned, picture, toneCode)) return toned;
  if (screenBits >= 24) {
    Bitmap wide;
    if (WidenTonedCopy(*toned, wide)) *toned = std::move(wide);
  }
  return toned;
}

namespace {

// Decodes one picture of a pair at about its shown size and fits it to `shown`; false when it does
// not load or is not of the upright size its header claimed.
bool DecodePairPicture(const String& path, const PrepareRequest& request, SlideLoader& loader, Size upright,
                       Size shown, Bitmap& picture, PictureInfo& decoded) {
  Size full;
  try {
    if (request.fileExists && !request.fileExists(path)) return false;
    const ShownSizeRule rule = [shown](Size size) -> std::optional<Size> {
      if (shown.width > 0 && shown.height > 0 && shown.width < size.width && shown.height < size.height)
        return shown;
      return std::nullopt;
    };
    if (!loader.LoadPictureShown(path, picture, *OrSrgb(request.display), rule, &full)) return false;
    decoded = loader.LastPicture();
  } catch (...) {
    return false;
  }
  if (full != upright || ThreadStopRequested()) return false;
  FitBitmap(picture, full, shown);
  return true;
}

// The pair of the request's picture and its partner on the area's size: false when the two do not
// pair or either does not load (the picture then shows alone).
bool PreparePair(const PrepareRequest& request, PictureTools& tools, PreparedPicture& prepared) {
  if (request.partnerPath.empty() || (request.postion != 2 && request.postion != 3)) return false;
  SlideLoader& loader = tools.Loader();
  const Size area{request.layoutWidth, request.layoutHeight};
  std::optional<Size> first, second;
  try {
    first = loader.UprightSizeOf(request.path);
    if (first) second = loader.UprightSizeOf(request.partnerPath);
  } catch (...) {
    return false;
  }
  if (!first || !second) return false;
  const PairAxis axis = PairFor(area, *first, *second);
  if (axis == PairAxis::None) return false;
  const PairLayout layout = LayOutPair(area, axis, *first, *second, request.postion == 2);
  Bitmap a, b;
  PictureInfo decodedA, decodedB;
  if (!DecodePairPicture(request.path, request, loader, *first, {layout.first.Width(), layout.first.Height()},
                         a, decodedA) ||
      !DecodePairPicture(request.partnerPath, request, loader, *second,
                         {layout.second.Width(), layout.second.Height()}, b, decodedB))
    return false;
  const PlacedPicture placed[] = {{&a, layout.first}, {&b, layout.second}};
  // Each picture's fill covers its side of the area, up to the middle of the gap.
  Rect cells[2] = {{0, 0, area.width, area.height}, {0, 0, area.width, area.height}};
  if (axis == PairAxis::SideBySide) {
    const int middle = (layout.first.right + layout.second.left) / 2;
    cells[0].right = cells[1].left = middle;
  } else {
    const int middle = (layout.first.bottom + layout.second.top) / 2;
    cells[0].bottom = cells[1].top = middle;
  }
  Bitmap composed;
  if (!ComposeOnArea(area, placed, cells, request.blurFill, composed)) return false;
  prepared.picture = std::move(composed);
  prepared.decoded = decodedA;
  prepared.partnerDecoded = decodedB;
  prepared.placement = PlacementKind::Fit;
  prepared.paired = true;
  return true;
}

// The picture of the request at display size: false when it does not load. The decoder's own
// exceptions count as a failed load; those of the fit and the widening propagate.
bool PrepareDecoded(const PrepareRequest& request, PictureTools& tools, PreparedPicture& prepared) {
  SlideLoader& loader = tools.Loader();
  const int W = request.layoutWidth, H = request.layoutHeight;
  Bitmap picture;
  // The placement and the fitted size come from the picture's full upright size, whatever size
  // its pixels were decoded at: a JPEG that the fit shrinks is decoded at about the shown size.
  Size full;
  try {
    if (request.fileExists && !request.fileExists(request.path)) return false;
    const ShownSizeRule shown = [&request, W, H](Size upright) {
      return ShrunkFitSize(request.postion, W, H, upright.width, upright.height);
    };
    if (!loader.LoadPictureShown(request.path, picture, *OrSrgb(request.display), shown, &full)) return false;
    prepared.decoded = loader.LastPicture();
  } catch (...) {
    return false;
  }
  // The place of the photo's position, looked up here rather than in the tick that shows it.
  if (const std::optional<GeoPosition>& at = prepared.decoded.facts.position)
    prepared.decoded.facts.place = NearestPlaceName(*at);
  // A worker asked to end gives up between the steps; nobody takes this picture any more.
  if (ThreadStopRequested()) return false;
  const int w = full.width, h = full.height;
  prepared.placement = ChoosePlacement(request.postion, W, H, w, h);
  if (prepared.placement == PlacementKind::Fit) {
    // When the scaled bitmap cannot be made the picture is shown as decoded, centred.
    FitBitmap(picture, full, ScaledSize(w, h, FitPercent(W, H, w, h)));
    // Without the memory for it the bands stay black.
    if (request.blurFill && !ThreadStopRequested()) FillAreaAround(picture, Size{W, H});
  } else
    WidenToScreenLayout(picture);
  prepared.picture = std::move(picture);
  return true;
}

}  // namespace

PreparedPicture PreparePicture(const PrepareRequest& request, PictureTools& tools) {
  PreparedPicture prepared;
  prepared.ticket = request.ticket;
  prepared.toneCode = request.toneCode;
  try {
    if (request.toneSource) {
      prepared.toned = MakeStartTone(*request.toneSource, request.toneCode, request.screenBits, tools);
      prepared.loaded = true;
    } else if (PreparePair(request, tools, prepared) || PrepareDecoded(request, tools, prepared)) {
      prepared.loaded = true;
      if (request.toneCode >= 0 && !ThreadStopRequested())
        prepared.toned = MakeStartTone(prepared.picture, request.toneCode, request.screenBits, tools);
    }
  } catch (...) {
    prepared.picture.Clear();
    prepared.toned.reset();
    prepared.loaded = false;
    prepared.error = std::current_exception();
  }
  prepared.reports = tools.TakeReports();
  return prepared;
}

uint64_t NewPrepareTicket() {
  static std::atomic<uint64_t> next{1};
  return next++;
}

bool DecoderOnlyTools::ToneConvert(Bitmap&, const Bitmap&, int) { return false; }

void InlinePreparation::Request(PrepareRequest request) { done_.push_back(PreparePicture(request, tools_)); }

std::optional<PreparedPicture> InlinePreparation::Take(uint64_t ticket) { return TakeFrom(done_, ticket); }

bool InlinePreparation::Ready(uint64_t ticket) const { return HasTicket(done_, ticket); }

void InlinePreparation::Discard(uint64_t ticket) { TakeFrom(done_, ticket); }

WorkerPreparation::WorkerPreparation(PictureToolsFactory makeTools)
    : thread_([this, makeTools = std::move(makeTools)]() mutable { Run(std::move(makeTools)); }) {}

WorkerPreparation::~WorkerPreparation() {
  RequestStop();
  thread_.join();
}

void WorkerPreparation::RequestStop() {
  ExpectThread(ThreadRole::Window);
  std::vector<PrepareRequest> queue;
  std::deque<PreparedPicture> done;
  {
    std::lock_guard<WaitLock> lock(lock_);
    stop_ = true;
    stopNow_ = true;
    queue.swap(queue_);
    done.swap(done_);
  }
  gate_.Open();
  workCame_.WakeOne();
  // What the worker had not begun, and what it finished, is freed here, outside the lock.
}

bool WorkerPreparation::WakeNowOrAfterTick() {
  if (!gate_.InTick()) return true;
  wakeAfterTick_ = true;
  return false;
}

void WorkerPreparation::EndTick() {
  ExpectThread(ThreadRole::Window);
  if (!gate_.EndTick()) return;
  bool wake = false;
  {
    std::lock_guard<WaitLock> lock(lock_);
    wake = std::exchange(wakeAfterTick_, false);
  }
  if (wake) workCame_.WakeOne();
}

void WorkerPreparation::Request(PrepareRequest request) {
  ExpectThread(ThreadRole::Window);
  HandOverTimer timer("request");
  bool wake = false;
  {
    std::lock_guard<WaitLock> lock(lock_);
    if (stop_) return;
    // A start tone is a picture's step 0 waiting: it goes before the decodes of later pictures.
    if (request.toneSource)
      queue_.insert(queue_.begin(), std::move(request));
    else
      queue_.push_back(std::move(request));
    wake = WakeNowOrAfterTick();
  }
  if (wake) workCame_.WakeOne();
}

std::optional<PreparedPicture> WorkerPreparation::Take(uint64_t ticket) {
  ExpectThread(ThreadRole::Window);
  std::optional<PreparedPicture> picture;
  {
    std::lock_guard<WaitLock> lock(lock_);
    picture = TakeFrom(done_, ticket);
  }
  // The picture is freed, if at all, by the caller, outside the lock.
  return picture;
}

bool WorkerPreparation::Ready(uint64_t ticket) const {
  ExpectThread(ThreadRole::Window);
  std::lock_guard<WaitLock> lock(lock_);
  return HasTicket(done_, ticket);
}

void WorkerPreparation::Discard(uint64_t ticket) {
  ExpectThread(ThreadRole::Window);
  bool wake = false;
  {
    std::lock_guard<WaitLock> lock(lock_);
    auto queued = std::find_if(queue_.begin(), queue_.end(),
                               [ticket](const PrepareRequest& r) { return r.ticket == ticket; });
    if (queued != queue_.end()) queue_.erase(queued);
    if (working_ == ticket) dropWorking_ = true;
    // A finished picture is freed by the worker, like every picture given up.
    if (std::optional<PreparedPicture> dropped = TakeFrom(done_, ticket)) {
      disposed_.push_back(std::make_shared<const Bitmap>(std::move(dropped->picture)));
      if (dropped->toned) disposed_.push_back(std::move(dropped->toned));
      wake = !stop_ && WakeNowOrAfterTick();
    }
  }
  if (wake) workCame_.WakeOne();
}

void WorkerPreparation::Dispose(std::shared_ptr<const Bitmap> bitmap) {
  ExpectThread(ThreadRole::Window);
  if (!bitmap) return;
  HandOverTimer timer("dispose");
  bool wake = false;
  {
    std::lock_guard<WaitLock> lock(lock_);
    if (stop_) return;  // freed here
    disposed_.push_back(std::move(bitmap));
    wake = WakeNowOrAfterTick();
  }
  if (wake) workCame_.WakeOne();
}

void WorkerPreparation::WaitIdle() {
  ExpectThread(ThreadRole::Window);
  std::unique_lock<WaitLock> lock(lock_);
  idle_.Wait(lock, [this] { return queue_.empty() && !working_; });
}

void WorkerPreparation::Run(PictureToolsFactory makeTools) {
  SetThisThreadRole(ThreadRole::Worker);
  ThreadStopScope stopScope(stopNow_);
  TickGateScope gateScope(gate_);
  std::unique_ptr<PictureTools> tools = makeTools ? makeTools() : nullptr;
  std::unique_lock<WaitLock> lock(lock_);
  for (;;) {
    const int wakeUps = workCame_.Wait(lock, [this] { return WorkCame(); });
    CountWakeUps(wakeUps);
    if (stop_) break;
    if (!disposed_.empty()) {
      freeing_.swap(disposed_);
      lock.unlock();
      if (wakeUps) GiveWayAfterWake();
      gate_.WaitOutTick();
      freeing_.clear();
      lock.lock();
      continue;
    }
    PrepareRequest request = std::move(queue_.front());
    queue_.erase(queue_.begin());
    working_ = request.ticket;
    lock.unlock();
    if (wakeUps) GiveWayAfterWake();
    gate_.WaitOutTick();
    PreparedPicture prepared;
    prepared.ticket = request.ticket;
    if (tools) {
      const BusyMark busy(&ThreadProbe::workerBusy);
      prepared = PreparePicture(request, *tools);
    }
    request = PrepareRequest{};
    lock.lock();
    working_.reset();
    const bool keep = !stop_ && !dropWorking_;
    if (keep) done_.push_back(std::move(prepared));
    dropWorking_ = false;
    idle_.WakeAll();
    if (!keep) {
      // Freed outside the lock, which the window's thread may be waiting for.
      lock.unlock();
      prepared = PreparedPicture{};
      lock.lock();
    }
  }
  disposed_.clear();
  lock.unlock();
  tools.reset();
}

}  // namespace glimm
