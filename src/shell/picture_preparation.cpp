#include "shell/picture_preparation.h"

#include <algorithm>
#include <utility>

#include "imgcont/tone.h"
#include "shell/slideshow.h"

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

PreparedPicture PreparePicture(const PrepareRequest& request, PictureTools& tools) {
  PreparedPicture prepared;
  prepared.ticket = request.ticket;
  prepared.toneCode = request.toneCode;
  if (request.toneSource) {
    try {
      prepared.toned = MakeStartTone(*request.toneSource, request.toneCode, request.screenBits, tools);
      prepared.loaded = true;
    } catch (...) {
      prepared.loaded = false;
    }
    return prepared;
  }
  SlideLoader& loader = tools.Loader();
  try {
    if (request.fileExists && !request.fileExists(request.path)) return prepared;
    Bitmap picture;
    if (!loader.LoadPicture(request.path, picture)) return prepared;
    prepared.decoded = loader.LastPicture();
    const int W = request.layoutWidth, H = request.layoutHeight;
    const int w = picture.Width(), h = picture.Height();
    prepared.placement = ChoosePlacement(request.postion, W, H, w, h);
    if (prepared.placement == PlacementKind::Fit)
      // When the scaled bitmap cannot be made the picture is shown at its own size, centred.
      ScaleBitmap(picture, ScaledSize(w, h, FitPercent(W, H, w, h)));
    else
      WidenToScreenLayout(picture);
    prepared.picture = std::move(picture);
    prepared.loaded = true;
  } catch (...) {
    prepared.picture.Clear();
    prepared.loaded = false;
    return prepared;
  }
  if (request.toneCode >= 0) {
    try {
      prepared.toned = MakeStartTone(prepared.picture, request.toneCode, request.screenBits, tools);
    } catch (...) {
      prepared.toned.reset();  // step 0 converts, as without a worker
    }
  }
  return prepared;
}

bool DecoderOnlyTools::ToneConvert(Bitmap&, const Bitmap&, int) { return false; }

void InlinePreparation::Request(PrepareRequest request) { done_.push_back(PreparePicture(request, tools_)); }

std::optional<PreparedPicture> InlinePreparation::Take(uint64_t ticket) { return TakeFrom(done_, ticket); }

void InlinePreparation::Discard(uint64_t ticket) { TakeFrom(done_, ticket); }

WorkerPreparation::WorkerPreparation(PictureToolsFactory makeTools)
    : shared_(std::make_shared<Shared>()), thread_(Run, shared_, std::move(makeTools)) {}

WorkerPreparation::~WorkerPreparation() {
  {
    std::lock_guard<std::mutex> lock(shared_->mutex);
    shared_->stop = true;
    shared_->queue.clear();
    shared_->done.clear();
    shared_->disposed.clear();
    shared_->wake.Notify();
  }
  // A decode of a large picture takes seconds; the show ends without waiting for it. The thread
  // holds its own share of the state and ends after its picture.
  thread_.detach();
}

void WorkerPreparation::Request(PrepareRequest request) {
  {
    std::lock_guard<std::mutex> lock(shared_->mutex);
    shared_->queue.push_back(std::move(request));
    shared_->wake.Notify();
  }
}

std::optional<PreparedPicture> WorkerPreparation::Take(uint64_t ticket) {
  std::optional<PreparedPicture> picture;
  {
    std::lock_guard<std::mutex> lock(shared_->mutex);
    picture = TakeFrom(shared_->done, ticket);
  }
  // The picture is freed, if at all, by the caller, outside the lock.
  return picture;
}

void WorkerPreparation::Discard(uint64_t ticket) {
  std::optional<PreparedPicture> dropped;
  std::lock_guard<std::mutex> lock(shared_->mutex);
  auto queued = std::find_if(shared_->queue.begin(), shared_->queue.end(),
                             [ticket](const PrepareRequest& r) { return r.ticket == ticket; });
  if (queued != shared_->queue.end()) shared_->queue.erase(queued);
  if (shared_->working == ticket) shared_->dropWorking = true;
  dropped = TakeFrom(shared_->done, ticket);
}

void WorkerPreparation::Dispose(std::shared_ptr<const Bitmap> bitmap) {
  if (!bitmap) return;
  {
    std::lock_guard<std::mutex> lock(shared_->mutex);
    shared_->disposed.push_back(std::move(bitmap));
    shared_->wake.Notify();
  }
}

void WorkerPreparation::WaitIdle() {
  std::unique_lock<std::mutex> lock(shared_->mutex);
  shared_->idle.wait(lock, [this] { return shared_->queue.empty() && !shared_->working; });
}

void WorkerPreparation::Run(std::shared_ptr<Shared> shared, PictureToolsFactory makeTools) {
  std::unique_ptr<PictureTools> tools = makeTools ? makeTools() : nullptr;
  std::unique_lock<std::mutex> lock(shared->mutex);
  for (;;) {
    shared->wake.Wait(lock,
                      [&] { return shared->stop || !shared->queue.empty() || !shared->disposed.empty(); });
    if (shared->stop) break;
    if (!shared->disposed.empty()) {
      std::vector<std::shared_ptr<const Bitmap>> disposed;
      disposed.swap(shared->disposed);
      lock.unlock();
      disposed.clear();
      lock.lock();
      continue;
    }
    PrepareRequest request = std::move(shared->queue.front());
    shared->queue.pop_front();
    shared->working = request.ticket;
    lock.unlock();
    PreparedPicture prepared;
    prepared.ticket = request.ticket;
    if (tools) prepared = PreparePicture(request, *tools);
    request = PrepareRequest{};
    lock.lock();
    shared->working.reset();
    if (!shared->stop && !shared->dropWorking) shared->done.push_back(std::move(prepared));
    shared->dropWorking = false;
    shared->idle.notify_all();
  }
  lock.unlock();
  tools.reset();
}

}  // namespace glimm
