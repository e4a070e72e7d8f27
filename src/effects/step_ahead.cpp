#include "effects/step_ahead.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "core/thread_role.h"

namespace glimm {

void StepAhead::Settle() {
  ExpectThread(ThreadRole::Window);
  try {
    job_.Wait();
  } catch (...) {
    work_.step = -1;
    TurnOff();
    throw;
  }
}

void StepAhead::Reserve(int width, int height) {
  Settle();
  job_.StartThread();
  if (frame_.Width() >= width && frame_.Height() >= height && frame_.Format() == PixelFormat::Bits32) return;
  const int w = std::max(width, frame_.Width());
  const int h = std::max(height, frame_.Height());
  frame_.Clear();
  if (!frame_.Create(w, h, PixelFormat::Bits32)) return;
  // Touched now: the system hands out fresh pages on first use, which in the middle of a reveal
  // would cost more than the blend.
  std::memset(frame_.Bits(), 0, frame_.ByteSize());
}

void StepAhead::NewPicture() {
  Settle();
  work_.step = -1;
  TurnOff();
}

void StepAhead::TurnOff() {
  state_ = FrameState::Off;
  start_.reset();
  patches_.clear();
}

bool StepAhead::Begin(const Bitmap& picture, const Rect& place, bool black) {
  NewPicture();
  if (!black || picture.Empty() || picture.Format() != PixelFormat::Bits32 || picture.AlphaMeaningful() ||
      picture.Transparent())
    return false;
  Reserve(picture.Width(), picture.Height());
  if (frame_.Width() < picture.Width() || frame_.Height() < picture.Height()) return false;
  place_ = place;
  return true;
}

bool StepAhead::BeginBlack(const Bitmap& picture, const Rect& place, bool black) {
  if (!Begin(picture, place, black)) return false;
  state_ = FrameState::Black;
  return true;
}

bool StepAhead::BeginFromStart(const Bitmap& picture, const Rect& place, bool black,
                               std::shared_ptr<const Bitmap> start) {
  if (!Begin(picture, place, black)) return false;
  state_ = FrameState::FromStart;
  start_ = std::move(start);
  return true;
}

void StepAhead::ScreenDrawnOver(const Rect& area) {
  ExpectThread(ThreadRole::Window);
  Settle();
  if (!Composing()) return;
  const Rect part = Intersect(area, place_);
  if (part.IsEmpty()) return;
  FramePatch patch;
  patch.at = part.Offset(-place_.left, -place_.top);
  if (screen_.ReadPiece(part, patch.pixels))
    patches_.push_back(std::move(patch));
  else
    TurnOff();
}

std::vector<FramePatch> StepAhead::TakePatches() { return std::exchange(patches_, {}); }

void StepAhead::CatchUp(Bitmap& frame, FrameState from, const Bitmap* start, const Bitmap& picture,
                        const std::vector<FramePatch>& patches) {
  if (from == FrameState::FromStart || (from == FrameState::Black && !patches.empty()))
    FillFrame(frame, start, picture.Width(), picture.Height());
  ApplyPatches(frame, patches);
}

bool StepAhead::TakeWork(int step, const Bitmap& picture, const Rect& place) {
  Settle();
  if (work_.step < 0) return false;
  const bool mine = work_.step == step && work_.picture == &picture && work_.place == place;
  work_.step = -1;
  if (!mine && work_.writesFrame) TurnOff();
  return mine;
}

void StepAhead::StartBlend(int step, const Bitmap& picture, const Rect& place, int alpha) {
  Settle();
  if (!Composing()) return;
  work_ = Work();
  work_.step = step;
  work_.picture = &picture;
  work_.place = place;
  work_.writesFrame = true;
  const FrameState from = std::exchange(state_, FrameState::Mirrors);
  // The frame's pixels were drawn from in this tick: GDI must be done with them first.
  screen_.Flush();
  job_.Start([this, &picture, alpha, from, patches = TakePatches()] {
    CatchUp(frame_, from, nullptr, picture, patches);
    BlendIntoFrame(frame_, picture, alpha, from == FrameState::Black && patches.empty());
  });
}

void StepAhead::Blend(int step, const Bitmap& picture, const Rect& place, int alpha) {
  if (TakeWork(step, picture, place) || !Composing()) return;
  const FrameState from = std::exchange(state_, FrameState::Mirrors);
  const std::vector<FramePatch> patches = TakePatches();
  CatchUp(frame_, from, nullptr, picture, patches);
  BlendIntoFrame(frame_, picture, alpha, from == FrameState::Black && patches.empty());
}

void StepAhead::StartCells(int step, const Bitmap& picture, const Rect& place, const SmallSquares& squares,
                           const Random& random) {
  Settle();
  const bool compose = Composing();
  work_ = Work();
  work_.step = step;
  work_.picture = &picture;
  work_.place = place;
  work_.writesFrame = compose;
  work_.before = random;
  FrameState from = state_;
  std::shared_ptr<const Bitmap> start = std::exchange(start_, nullptr);
  std::vector<FramePatch> patches;
  if (compose) {
    state_ = FrameState::Mirrors;
    patches = TakePatches();
    screen_.Flush();
  }
  job_.Start([this, &picture, &squares, compose, from, start = std::move(start),
              patches = std::move(patches)]() mutable {
    if (compose) {
      CatchUp(frame_, from, start.get(), picture, patches);
      start.reset();  // the last holder of the start tone frees it here
    }
    Cells& cells = work_.cells;
    cells.squares = squares;
    cells.after = work_.before;
    cells.pieces = cells.squares.NextPieces(cells.after);
    cells.composed = compose;
    if (compose && !cells.squares.AllDrawn()) CopyPiecesIntoFrame(frame_, picture, cells.pieces);
  });
}

std::optional<StepAhead::Cells> StepAhead::TakeCells(int step, const Bitmap& picture, const Rect& place,
                                                     const Random& random) {
  if (!TakeWork(step, picture, place) || !(random == work_.before)) return std::nullopt;
  return std::move(work_.cells);
}

}  // namespace glimm
