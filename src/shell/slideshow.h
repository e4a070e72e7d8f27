#pragma once

// The slideshow: the slide list built once per show, and one step per timer tick that starts,
// reveals and labels the pictures. It reaches the window, the decoder, the effect engine and the
// media player only through the small interfaces below.

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>

#include "core/bitmap.h"
#include "core/canvas.h"
#include "core/geometry.h"
#include "core/random.h"
#include "effects/effect_engine.h"
#include "imgcont/shown_size.h"
#include "settings/saver_settings.h"
#include "shell/info_text.h"
#include "shell/music.h"
#include "shell/picture_preparation.h"
#include "shell/picture_queue.h"
#include "shell/show_files.h"
#include "shell/show_history.h"
#include "shell/show_keys.h"
#include "shell/slide_list.h"

namespace glimm {

// The empty-list warning box.
inline constexpr char16_t kEmptyListText[] =
    u"画像ファイルがありません\n\n    画像ファイルを確認して下さい。!!";
inline constexpr char16_t kEmptyListCaption[] = u"警告";

// What the main form does for the slideshow.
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

// The image container's decoding.
class SlideLoader {
 public:
  virtual ~SlideLoader() = default;
  // Decodes the picture, its colours converted for `display`.
  virtual bool LoadPicture(const String& path, Bitmap& target, const DisplayColour& display) = 0;
  // As LoadPicture, for a picture shown at the size `shown` gives for its full upright size: a
  // loader that can decodes fewer pixels, down to that size. *fullSize receives the full upright
  // size, which the placement is computed from.
  virtual bool LoadPictureShown(const String& path, Bitmap& target, const DisplayColour& display,
                                const ShownSizeRule& shown, Size* fullSize) {
    if (!LoadPicture(path, target, display)) return false;
    *fullSize = Size{target.Width(), target.Height()};
    return true;
  }
  // Size and bit count of the file last decoded.
  virtual PictureInfo LastPicture() = 0;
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
  virtual void RealizeSlidePalette(const Bitmap& picture) = 0;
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

struct SlideshowParts {
  SlideshowHost* host = nullptr;
  SlideLoader* loader = nullptr;
  ShowEffects* effects = nullptr;
  MediaPlayer* player = nullptr;  // may be null: no music
  Random* random = nullptr;
  ShowFiles files;
  // Used when WorkFolder is empty, as the settings store does when the key is missing.
  String settingsFolder;
  // Where pictures are prepared; null: at once, through `loader`, inside the tick.
  PicturePreparation* preparation = nullptr;
  // The show of a further monitor: its number (1, 2, ...) of `monitorCount`. It seeds its own
  // generator from the seed and its number, and in turn starts further on in the list.
  int monitorIndex = 0;
  int monitorCount = 1;
  // Set: the show shows this show's pictures, each as soon as that show starts it, with its own
  // placement, effect and start tone.
  const class Slideshow* leader = nullptr;
  // The first picture stays this many ticks longer, so that the pictures of the monitors change
  // at different times.
  int32_t firstPictureExtraTicks = 0;
  // The colour profile of the show's monitor; null: sRGB.
  std::shared_ptr<const DisplayColour> display;
};

// The tick: the timing of each picture, its start (placement, effect, start tone, music), the
// reveal's steps and the overlay. Which picture comes, and its preparation, are the picture
// queue's (picture_queue.h).
class Slideshow {
 public:
  Slideshow(const SaverSettings& settings, SlideshowParts parts);
  ~Slideshow();

  // Builds the lists, measures the screen, computes the timing and starts the timer.
  void PrepareShow();
  // One timer tick.
  void SlideStep();
  // The screen changed (resolution, monitors, DPI or colour profile): the show is laid out for the
  // new area and profile. Pictures prepared for the old ones are prepared again; the picture on the
  // screen comes again laid out anew, plainly, and keeps the time it had left; the history, the
  // order, the music and the timing go on.
  void Reshape(Size area, std::shared_ptr<const DisplayColour> display);
  // The PC woke from sleep: the picture keeps the time it had left, counted from now (the timer
  // starts again, so no tick is owed), and the music plays on (ResumeMusic).
  void Resume();
  // A key's command. Next ends the current picture now and starts the following one as its
  // tick 0 would; Previous shows the picture before the current one again, plainly; Pause holds
  // the current picture (its reveal still ends) until Pause, Next or Previous. None of them ends
  // the show. A command that cannot be carried out yet (its picture is still being prepared, or
  // a picture already moved since the last tick) is kept and carried out in order as soon as it
  // can, so every press moves once, in order: Next pressed while the picture whose time ran out is
  // still being prepared moves one picture further once that one is on the screen. `repeat`: the
  // key is held down; a held key moves at most one picture per tick, never piles up commands, and
  // shows each picture it moves to at once, without a reveal.
  void Command(ShowCommand command, bool repeat = false);
  bool Paused() const { return paused_; }
  const ShowHistory& History() const { return queue_->History(); }
  bool StepReady() const { return stepReady_; }
  // Whether the last tick returned at once because the chosen picture was still being prepared.
  bool Waiting() const { return waiting_; }
  // Commands kept until they can be carried out.
  size_t PendingCommands() const { return pending_.size(); }
  const PictureQueue& Queue() const { return *queue_; }
  // Pictures started so far, and the list entry of the one on the screen.
  uint64_t PictureStarts() const { return pictureStarts_; }
  const QueueEntry& CurrentEntry() const { return currentEntry_; }
  // Whether the picture on the screen came at once, without a reveal (a picture of the history, or
  // one a held key asked for).
  bool StartedPlainly() const { return startedPlainly_; }

  // A show that follows another (`leader` in its parts): called right after each tick or command
  // of the leader, it starts the leader's new picture at once, when it has it, and prepares what
  // the leader may show next.
  void FollowLeaderNow();
  // Whether the picture of `entry` is on the screen or ready to start.
  bool HoldsReady(const QueueEntry& entry) const;
  // Set: a picture of this show starts only once `gate` says so for its entry, or after
  // kFollowersWaitTicks ticks whatever it says (the shows that follow this one have it too).
  using StartGate = std::function<bool(const QueueEntry&)>;
  void SetStartGate(StartGate gate) { startGate_ = std::move(gate); }
  static constexpr uint64_t kFollowersWaitTicks = 16;

  // Chooses the next entry and loads it at once: its position, or -1 when it failed.
  int32_t NextSlideIndex();
  bool LoadSlide(const String& path);
  void ScaleSlide(int32_t percent);
  void BuildInfoText(int32_t position);
  void DrawInfoText();
  void RealizeSlidePalette();

  const SaverSettings& Settings() const { return settings_; }
  const StringList& SlideList() const { return slideList_; }
  int32_t SlideCount() const { return slideCount_; }
  int32_t SlideIndex() const { return cursor_.SlideIndex; }
  int32_t TickIndex() const { return tickIndex_; }
  const EffectTiming& Timing() const { return timing_; }
  const Rect& ImageRect() const { return imageRect_; }
  const Rect& EraseRect() const { return eraseRect_; }
  const String& InfoText() const { return infoText_; }
  // The list position of the picture shown, -1 after a tick whose chosen entry did not load.
  int32_t CurrentPosition() const { return currentPosition_; }
  // The path NextSlideIndex chose last, whether it loaded or not.
  const String& ChosenPath() const { return chosenPath_; }
  const Bitmap& Picture() const { return *picture_; }
  int ScreenBits() const { return screenBits_; }
  int EffectType() const { return effectType_; }
  const MusicState& Music() const { return music_; }
  // The folder that holds the list files, with its trailing backslash.
  const String& WorkFolder() const { return workFolder_; }

 private:
  void ComputeTiming();
  void ConfigureEffects();
  void BuildSlideList();
  void PrepareMusic();
  void RunMusicCheck();
  void PlaceAt(Point position, bool fitted);
  PrepareRequest MakeRequest(const QueueEntry& entry);
  // The monitor's colour profile (sRGB when the parts name none).
  std::shared_ptr<const DisplayColour> Display() const {
    return parts_.display ? parts_.display : SrgbDisplay();
  }
  // The tick's work; SlideStep and the commands run it.
  void Step();
  // The reveal of the current picture is under way (the steps after tick 0 up to EffectFrames).
  bool Revealing() const;
  void StartNextEntry();
  void ChooseNextEntry();
  // Carries out the commands kept, in order, while they can be.
  void RunPendingCommands();
  // A picture change is on its way: its picture or its start tone is being prepared.
  bool PictureOnItsWay() const;
  void Carry(ShowCommand command, bool repeat);
  void ShowNext();
  void WalkBack();
  void StepAndRestartTimer();
  // A picture of the history that no longer loads: walking back tries the one before it;
  // otherwise it is passed over like any picture that fails.
  void RecallFailed(const QueueEntry& entry);
  void PlaceRecalled(PlacementKind placement, const ShownPicture& shown);
  void BuildInfoTextFor(const String& path);
  // False while the chosen picture is not ready, and after it failed to load.
  bool StartChosenPicture();
  // The picture that leaves the screen, and its place in the history then. The queue keeps it
  // (before the new one, or after it when the user walks back) unless the overlay was written
  // into it; it then keeps the picture before the new one prepared.
  struct Leaving {
    QueueEntry entry;  // its list position and path
    std::shared_ptr<PreparedPicture> picture;
    size_t historyIndex = 0;
    size_t historyCount = 0;
  };
  Leaving LetGoOfCurrent();
  void KeepLeaving(Leaving leaving, bool added);
  void KeepLeavingAsLeaderKeepsIt(Leaving leaving);
  void PrepareWhatTheLeaderMayShow();
  void PlacePicture(PlacementKind placement);
  // Hands step 0 the start tone made with the picture or forecast for it, or asks the worker for
  // the drawn one.
  void UseOrRequestStartTone(int toneCode, const QueueEntry& entry);
  // False while the start tone asked for is not ready.
  bool TakeStartTone();
  // The preparation's picture of that ticket, once ready; the message boxes its work asked for are
  // shown and what it threw is thrown again, here on the window's thread.
  std::shared_ptr<PreparedPicture> TakeChosenPicture();
  void ThrowOrReport(PreparedPicture& prepared);
  void UsePreparedTone(std::shared_ptr<const Bitmap> toned);
  // Starts preparing the next entry as soon as it is known without a random draw.
  void PrefetchWhenKnown();
  // With a random start tone: once the generator will draw nothing more before the next picture,
  // its tone is known ahead (from a copy of the generator) and made on the worker with it, so that
  // its step 0 comes on its tick 0.
  void ForecastStartTone();
  void DropForecast();
  // A show that follows another: a new picture there starts one here.
  void FollowLeader();

  SaverSettings settings_;
  SlideshowParts parts_;

  StringList slideList_;
  StringList folderList_;
  int32_t slideCount_ = 0;
  SlideCursor cursor_;
  MusicState music_;
  String workFolder_;

  EffectTiming timing_;
  int32_t tickIndex_ = 0;
  uint64_t ticks_ = 0;  // ticks and commands run so far
  int32_t currentPosition_ = -1;
  int effectType_ = 0;
  int layoutWidth_ = 0;
  int layoutHeight_ = 0;
  int screenBits_ = 32;
  Rect imageRect_;
  Rect eraseRect_;
  String infoText_;
  String chosenPath_;
  // The current picture as prepared, and Image1's bitmap in it: at display size. Shared with the
  // worker while it makes the picture's start tone.
  std::shared_ptr<PreparedPicture> current_;
  std::shared_ptr<Bitmap> picture_ = std::make_shared<Bitmap>();
  PictureInfo pictureDecoded_;  // the shown picture's file as decoded
  bool stepReady_ = false;
  bool waiting_ = false;

  std::unique_ptr<PictureTools> loaderTools_;
  std::unique_ptr<PicturePreparation> ownPreparation_;
  PicturePreparation* preparation_ = nullptr;
  std::unique_ptr<PictureQueue> queue_;
  uint64_t chosenOnTick_ = 0;  // when the entry the tick waits for was chosen
  // The start tone made with the picture, and the request for one made after the draw.
  int preparedToneCode_ = -1;
  std::shared_ptr<const Bitmap> preparedTone_;
  std::optional<uint64_t> toneTicket_;
  std::shared_ptr<const Bitmap> toneInUse_;
  // The random start tone forecast for the next entry, and its request (0: nothing to make).
  struct Forecast {
    QueueEntry entry;
    int toneCode = -1;
    uint64_t ticket = 0;
  };
  std::optional<Forecast> forecast_;

  uint64_t pictureStarts_ = 0;
  int32_t extraTicksLeft_ = 0;
  QueueEntry currentEntry_;
  uint64_t followedStarts_ = 0;            // the leader's picture starts followed so far
  std::optional<QueueEntry> followEntry_;  // the leader's picture to show next
  bool followPlainly_ = false;             // the leader showed it without a reveal
  bool startedPlainly_ = false;
  StartGate startGate_;
  // Set while the picture on the screen is prepared again for a changed screen: the tick it had
  // reached.
  std::optional<int32_t> reshapedAt_;

  bool paused_ = false;
  bool movedSinceTick_ = false;  // a command moved to another picture since the last tick
  bool plainMove_ = false;       // the picture coming was asked for by a held key
  struct PendingCommand {
    ShowCommand command;
    bool repeat;
  };
  std::deque<PendingCommand> pending_;
  // While walking back: the entry on the screen and its tick, kept for when no older one loads.
  struct WalkStart {
    size_t shownIndex = 0;
    int32_t tick = 0;
  };
  std::optional<WalkStart> walkStart_;
};

}  // namespace glimm
