#pragma once

// The work of effects 1 and 7's next step, done between two ticks on a helper thread in the
// engine's own copy of the picture's place (the "frame", frame_compose.h), so that the step
// itself is one copy onto the screen: effect 7 blends the picture over the frame, effect 1 draws
// its next cells from a copy of the generator and copies them into the frame.
//
// Threads: the engine (the window's thread) calls every member. The helper only runs the work
// that StartBlend and StartCells hand it; that work writes the frame and the result below, and
// reads the picture, which therefore stays as it is until the next member call (every member but
// Composing waits for the helper first). An exception of the work is thrown again by that call.
//
// The frame is in one of these states:
//   Off        this picture's steps draw onto the screen, not through the frame;
//   Black      effect 7: the place is black and the frame not yet written;
//   FromStart  effect 1: the frame is to begin as the ready start tone (or black), which the
//              work of step 1 writes;
//   Mirrors    the frame shows what the screen shows in the place, but for the lines drawn over
//              the place since (kept as patches, which the next step's work takes first).
// The work done ahead is for one step of one picture at one place (and, for effect 1, one state
// of the generator); a step that finds anything else changed drops it (the frame goes Off when
// that work wrote into it) and does its own work.

#include <memory>
#include <optional>
#include <vector>

#include "core/background_job.h"
#include "core/bitmap.h"
#include "core/canvas.h"
#include "core/geometry.h"
#include "core/random.h"
#include "effects/frame_compose.h"
#include "effects/small_squares.h"

namespace glimm {

class StepAhead {
 public:
  enum class FrameState { Off, Black, FromStart, Mirrors };

  explicit StepAhead(Canvas& screen) : screen_(screen) {}
  StepAhead(const StepAhead&) = delete;
  StepAhead& operator=(const StepAhead&) = delete;

  // Obtains the frame for pictures up to this size and starts the helper, so that neither
  // happens in the middle of the first reveal.
  void Reserve(int width, int height);
  // Returns once the helper has nothing in hand; throws what its work threw (that work is
  // dropped and the frame turned off: the steps do their own work from then on).
  void Settle();

  // A new picture's step 0: its place, and whether its steps can compose in the frame (a plain
  // 32-bit picture on a true-colour screen whose place is black after the erase, `black`). The
  // frame starts Black, or FromStart with `start` (null: black). False: the frame is Off.
  bool BeginBlack(const Bitmap& picture, const Rect& place, bool black);
  bool BeginFromStart(const Bitmap& picture, const Rect& place, bool black,
                      std::shared_ptr<const Bitmap> start);
  void NewPicture();
  void TurnOff();
  FrameState State() const { return state_; }
  bool Composing() const { return state_ != FrameState::Off; }
  const Bitmap& Frame() const { return frame_; }

  // Something was drawn onto the screen over `area`; read back into the frame while a step that
  // uses it is still to come. A screen that cannot be read back turns the frame off.
  void ScreenDrawnOver(const Rect& area);

  // Effect 7's step `step` at opacity alpha / 255 over the frame, started on the helper.
  void StartBlend(int step, const Bitmap& picture, const Rect& place, int alpha);
  // Effect 7's step: brings the frame to that step (with the work done ahead when it is this
  // step's, else here); the frame is then copied to the screen.
  void Blend(int step, const Bitmap& picture, const Rect& place, int alpha);

  // Effect 1's next cells, drawn on the helper from a copy of the cell map and the generator, and
  // copied into the frame while it composes.
  void StartCells(int step, const Bitmap& picture, const Rect& place, const SmallSquares& squares,
                  const Random& random);
  struct Cells {
    SmallSquares squares;  // the map after the draws
    Random after;          // the generator after them
    std::vector<Rect> pieces;
    bool composed = false;  // the frame shows the step
  };
  // The cells drawn ahead for this step, when the generator is still where they were drawn from.
  std::optional<Cells> TakeCells(int step, const Bitmap& picture, const Rect& place, const Random& random);

 private:
  struct Work {
    int step = -1;  // -1: none
    const Bitmap* picture = nullptr;
    Rect place;
    bool writesFrame = false;
    Random before;  // effect 1: the generator its draws started from
    Cells cells;
  };
  // Whether the work in hand is for this step; any other work is dropped.
  bool TakeWork(int step, const Bitmap& picture, const Rect& place);
  bool Begin(const Bitmap& picture, const Rect& place, bool black);
  std::vector<FramePatch> TakePatches();
  // The frame with the patches in, from Black or FromStart when it still is; now Mirrors.
  static void CatchUp(Bitmap& frame, FrameState from, const Bitmap* start, const Bitmap& picture,
                      const std::vector<FramePatch>& patches);

  Canvas& screen_;
  Bitmap frame_;  // kept from picture to picture: large fresh memory is slow to obtain
  FrameState state_ = FrameState::Off;
  std::shared_ptr<const Bitmap> start_;  // FromStart: what the frame begins as (null: black)
  Rect place_;
  std::vector<FramePatch> patches_;  // lines drawn over the place since the frame last caught up
  Work work_;
  BackgroundJob job_;
};

}  // namespace glimm
