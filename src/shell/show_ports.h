#pragma once

// The ports of the show: the small interfaces through which the show's parts reach what lies
// outside them. The window gives the host, the effect engine the effects, and the main show a
// read-only view of itself to the shows that follow it, which give it a read-only view of their
// readiness; a changed screen comes as a value. A part
// includes this header, never the show's (slideshow.h).

#include <cstdint>
#include <memory>

#include "core/bitmap.h"
#include "core/canvas.h"
#include "core/geometry.h"
#include "core/random.h"
#include "core/text.h"
#include "effects/effect_engine.h"
#include "imgcont/display_colour.h"

namespace glimm {

struct LocalTime;
struct QueueEntry;
class PictureQueue;
class ShowLists;

// What the show's window does for the slideshow.
class SlideshowHost {
 public:
  virtual ~SlideshowHost() = default;
  // The work area of the monitor under the pointer (or the whole screen); only its size is used.
  virtual Rect LayoutArea() = 0;
  virtual int ScreenBits() = 0;
  virtual void ShowPointer(bool show) = 0;
  // A warning box with OK, owned by the window that has the keyboard focus.
  virtual void ShowWarning(const String& text, const String& caption) = 0;
  // An error box with OK, owned by the window that has the keyboard focus (the image container's
  // "メモリが確保出来ません!!" for work done on the worker).
  virtual void ShowError(const String& text, const String& caption) = 0;
  // Starts the slideshow timer with this period.
  virtual void StartTimer(int32_t periodMs) = 0;
  virtual Canvas& Screen() = 0;
  virtual LocalTime Now() = 0;
  virtual int64_t SecondsSinceEpoch() = 0;
  // A short beep: the user walked back past the oldest picture kept.
  virtual void Beep() = 0;
};

// The effect engine as the slideshow drives it.
class ShowEffects {
 public:
  virtual ~ShowEffects() = default;
  // Corrects jikan and speed (stored back) and gives TicksPerImage and EffectFrames.
  virtual EffectTiming ComputeTiming(int32_t& jikan, int32_t& speed, int32_t KoukaRitu) = 0;
  virtual void Configure(const EffectTiming& timing, const EffectOptions& options) = 0;
  virtual int ChooseEffect() = 0;
  virtual void RunEffectStep(const Bitmap& picture, int x, int y, int step, const Rect& erase) = 0;
  // Whether that step copies the whole picture (or a frame of it) to the screen.
  virtual bool StepDrawsWholePicture(int step) const { return true; }
  // The start tone of the chosen effect, drawn now (-1: none), and its toned copy made beforehand.
  virtual int ChooseStartTone() { return -1; }
  virtual void SetPreparedTone(std::shared_ptr<const Bitmap> toned) {}
  // The picture comes without an effect or start tone (a picture shown again from the history);
  // nothing is drawn from the generator.
  virtual void UsePlainDraw() = 0;
  // The slideshow drew onto the screen over `area` (the overlay below the picture).
  virtual void ScreenDrawnOver(const Rect& area) {}
  // The tick is over; the work of the next step may start in the background.
  virtual void AfterTick() {}
  // Waits for that work: before the picture changes or the generator is drawn from.
  virtual void Settle() {}
  // The start tone that ChooseEffect and then ChooseStartTone would give when drawn from this
  // generator (a copy; -1: none). Nothing else changes.
  virtual int ForecastStartTone(Random& generator) { return -1; }
};

// The main show as the shows that follow it see it (a further monitor's show of the same
// pictures): what it started last and what it keeps ready. Nothing of it changes through here.
class LeaderView {
 public:
  virtual ~LeaderView() = default;
  // Pictures started so far, and the list entry of the one on the screen.
  virtual uint64_t PictureStarts() const = 0;
  virtual const QueueEntry& CurrentEntry() const = 0;
  // Whether the picture on the screen came at once, without a reveal.
  virtual bool StartedPlainly() const = 0;
  // Its chosen, next and previous entries.
  virtual const PictureQueue& Queue() const = 0;
  // Its lists, which the shows that follow it walk too.
  virtual const ShowLists& Lists() const = 0;
};

// The shows that follow the main show, as the main show sees them: whether each holds a picture
// ready. Nothing of them changes through here, and none of them looks at the main show for it.
class FollowersView {
 public:
  virtual ~FollowersView() = default;
  // Whether every follower that still steps has the picture of `entry` on the screen or ready.
  virtual bool HoldReady(const QueueEntry& entry) const = 0;
};

// The screen a show is laid out for: the size of its layout area and its monitor's colour profile
// (null: sRGB). A changed screen is handed to the show as a new one of these.
struct ShowScreen {
  Size area;
  std::shared_ptr<const DisplayColour> display;
};

}  // namespace glimm
