#pragma once

// The slideshow: the slide list built once per show, and one step per timer tick that starts,
// reveals and labels the pictures. It reaches the window, the decoder, the effect engine and the
// media player only through the small interfaces below.

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <source_location>

#include "core/bitmap.h"
#include "core/canvas.h"
#include "core/geometry.h"
#include "core/random.h"
#include "effects/effect_engine.h"
#include "imgcont/shown_size.h"
#include "settings/saver_settings.h"
#include "shell/info_text.h"
#include "shell/music.h"
#include "shell/entry_source.h"
#include "shell/monitor_plan.h"
#include "shell/picture_change.h"
#include "shell/picture_preparation.h"
#include "shell/picture_queue.h"
#include "shell/show_files.h"
#include "shell/show_history.h"
#include "shell/show_keys.h"
#include "shell/show_lists.h"
#include "shell/show_ports.h"
#include "shell/slide_loader.h"
#include "shell/start_tones.h"

namespace glimm {

// The empty-list warning box.
inline constexpr char16_t kEmptyListText[] =
    u"画像ファイルがありません\n\n    画像ファイルを確認して下さい。!!";
inline constexpr char16_t kEmptyListCaption[] = u"警告";
// Added to the empty-list warning when folders of the folder list could not be opened; the
// folders follow, one a line.
inline constexpr char16_t kUnopenedFoldersText[] = u"\n\n次のフォルダが見つかりません:";
// At most this many of them are named; the rest are counted.
inline constexpr size_t kUnopenedFoldersNamed = 10;

// The empty-list warning, naming the folders that could not be opened.
String EmptyListWarning(const StringList& unopenedFolders);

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
  // A further monitor's show: what it does (the set of shows decides it once from MonitorMode),
  // and the main show. A Follower shows the main show's pictures, each as soon as that show starts
  // it, with its own placement, effect and start tone.
  FurtherRole role = FurtherRole::OwnPictures;
  const LeaderView* mainShow = nullptr;
  // The first picture stays this many ticks longer, so that the pictures of the monitors change
  // at different times.
  int32_t firstPictureExtraTicks = 0;
  // The colour profile of the show's monitor; null: sRGB.
  std::shared_ptr<const DisplayColour> display;
  // Where the lists come from when they are built elsewhere (list_build.h): null until they are
  // known, then the lists as last known. Unset: PrepareShow builds them at once. A further
  // monitor's show takes the main show's.
  std::function<std::shared_ptr<const BuiltLists>()> builtLists = nullptr;
  // Where the main show keeps where it stopped (show_position.h) when it goes on where the last
  // show stopped (fResume): read when its lists first come, written when the show ends. Empty:
  // the show starts its order afresh and keeps nothing (the settings preview, benchmarks). A further
  // monitor's show in turn starts its share that far after the entry the main show started with.
  String positionFile;
};

// The tick: the timing of each picture, its start (placement, effect, start tone, music), the
// reveal's steps, the overlay and the keys' commands. Where the change of picture stands, and the
// parts that carry it out, are the picture change's (picture_change.h): which picture comes (the
// entry source), its preparation (the picture queue) and its start tone (the start tones); the
// lists and the music are the show lists' (show_lists.h).
//
// Threads: the window's thread only.
class Slideshow : public LeaderView {
 public:
  Slideshow(const SaverSettings& settings, SlideshowParts parts);
  ~Slideshow();

  // Builds the lists (a further monitor's show takes the main show's, and lists built elsewhere
  // are taken once they are known), measures the screen, computes the timing and starts the
  // timer. Until the lists are known the ticks do nothing; a new list known later takes effect
  // where the order allows (ShowLists::Replace).
  void PrepareShow();
  // One timer tick.
  void SlideStep();
  // The lists built elsewhere were just published (ListBuildRequest::listsKnown). Before the first
  // picture, while no tick has found the lists, the show steps at once as its tick would (it takes
  // them and starts its first picture) and its timer starts again, so that the next tick comes a
  // whole period later, as after Next; true then. Otherwise nothing: a tick took them already, or
  // takes these later lists where the order allows.
  bool ListsKnown();
  // The screen changed (resolution, monitors, DPI or colour profile): the show is laid out for the
  // new area and profile. Pictures prepared for the old ones are prepared again; the picture on the
  // screen comes again laid out anew, plainly, and keeps the time it had left; the history, the
  // order, the music and the timing go on. While the worker prepares it again, the next tick draws
  // the bitmap the show holds of it, stretched to the new layout, so that the screen is black for
  // a tick at most.
  void Reshape(ShowScreen screen);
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
  bool Paused() const { return change_->Held(); }
  // Commands kept until they can be carried out.
  size_t PendingCommands() const { return keys_.pending.size(); }

  // A show that follows another (SamePicture on a further monitor): called right after each tick or
  // command of the main show, it starts that show's new picture at once, when it has it, and
  // prepares what that show may show next.
  void FollowLeaderNow();
  // Whether the picture of `entry` is on the screen or ready to start.
  bool HoldsReady(const QueueEntry& entry) const;
  // Set: a picture of this show starts only once `gate` says so for its entry, or after
  // kFollowersWaitTicks ticks whatever it says (the shows that follow this one have it too).
  using StartGate = std::function<bool(const QueueEntry&)>;
  void SetStartGate(StartGate gate) { startGate_ = std::move(gate); }
  static constexpr uint64_t kFollowersWaitTicks = 16;

  bool StepReady() const { return tick_.stepReady; }
  // Whether the last tick returned at once because the chosen picture was still being prepared.
  bool Waiting() const { return change_->Waited(); }
  int32_t TickIndex() const { return tick_.index; }
  const EffectTiming& Timing() const { return tick_.timing; }

  const ShowLists& Lists() const override { return lists_; }
  const PictureQueue& Queue() const override { return change_->Queue(); }
  const ShowHistory& History() const { return change_->History(); }

  // Pictures started so far, and the list entry of the one on the screen.
  uint64_t PictureStarts() const override { return shown_.starts; }
  const QueueEntry& CurrentEntry() const override { return shown_.entry; }
  // Whether the picture on the screen came at once, without a reveal (a picture of the history, or
  // one a held key asked for).
  bool StartedPlainly() const override { return shown_.plainly; }
  // The list position of the picture shown, -1 after a tick whose chosen entry did not load.
  int32_t CurrentPosition() const { return shown_.position; }
  // The picture on the screen is a pair: the entry's picture and its partner's.
  bool ShowsPair() const { return shown_.prepared && shown_.prepared->paired; }
  const Bitmap& Picture() const { return *shown_.picture; }
  int EffectType() const { return shown_.effectType; }
  const String& InfoText() const { return shown_.infoText; }
  const Rect& ImageRect() const { return layout_.imageRect; }
  const Rect& EraseRect() const { return layout_.eraseRect; }

 private:
  // The tick's count and the picture's time.
  struct TickState {
    EffectTiming timing;
    int32_t index = 0;      // the picture's tick (TickIndex)
    uint64_t count = 0;     // ticks and commands run so far
    uint64_t chosenOn = 0;  // when the entry the tick waits for was chosen
    int32_t extraLeft = 0;  // the first picture's extra ticks still to come
    bool stepReady = false;
  };
  // The layout area, the screen, and where the picture stands on it.
  struct Layout {
    int width = 0;
    int height = 0;
    int screenBits = 32;
    std::shared_ptr<const DisplayColour> display;  // never null
    Rect imageRect;
    Rect eraseRect;
  };
  // The picture on the screen. Its bitmap is at display size and shared with the worker while it
  // makes the picture's start tone.
  struct OnScreen {
    std::shared_ptr<PreparedPicture> prepared;
    std::shared_ptr<Bitmap> picture = std::make_shared<Bitmap>();
    PictureInfo decoded;         // its file as decoded
    PictureInfo partnerDecoded;  // the partner's file, when the picture is a pair
    QueueEntry entry;
    int32_t position = -1;
    int effectType = 0;
    bool plainly = false;
    uint64_t starts = 0;
    String infoText;
  };
  // The keys' commands kept until they can be carried out.
  struct KeyState {
    struct Pending {
      ShowCommand command;
      bool repeat;
    };
    std::deque<Pending> pending;
  };
  // Pictures prepared at once inside the tick, when the parts name no preparation.
  struct InlineDecoding {
    std::unique_ptr<PictureTools> tools;
    std::unique_ptr<PicturePreparation> preparation;
  };

  // Takes the lists once they are known, and a newer list when one comes.
  void TakeLists();
  // Whether this show keeps where it stopped, and keeping it.
  bool KeepsPosition() const;
  void KeepPosition() const;
  std::shared_ptr<const BuiltLists> KnownLists();
  void ComputeTiming();
  void ConfigureEffects();
  void RunMusicCheck();
  PrepareRequest MakeRequest(const QueueEntry& entry);
  // The tick's work; SlideStep and the commands run it.
  void Step();
  // Moves the phase to the tick the picture reached at the end of a step.
  void ReachTick();
  // In the checked builds: the phase agrees with the queue, the start tones and the tick.
  void CrossCheckChange(const std::source_location& where = std::source_location::current()) const;
  // Tick 0: the next picture chosen, taken and started; false while it (or its start tone) is not
  // ready, or when it failed.
  bool StartPictureOfTickZero();
  void StartNextEntry();
  // After a change of the screen: the picture on the screen (or the one that started and waited
  // for its start tone, `startedUndrawn`) comes again, laid out anew.
  void LayOutAnew(bool startedUndrawn);
  // Carries out the commands kept, in order, while they can be.
  void RunPendingCommands();
  void Carry(ShowCommand command, bool repeat);
  void ShowNext();
  void WalkBack();
  void StepAndRestartTimer();
  // A picture of the history that no longer loads: walking back tries the one before it;
  // otherwise it is passed over like any picture that fails.
  void RecallFailed(const QueueEntry& entry);
  // The chosen entry's picture once ready; the message boxes its work asked for are shown and what
  // it threw is thrown again, here on the window's thread.
  std::optional<PictureQueue::Taken> TakeChosenPicture();
  void ThrowOrReport(PreparedPicture& prepared);
  // False while the chosen picture is not ready, and after it failed to load.
  bool StartChosenPicture();
  void ChosenFailed(const QueueEntry& entry);
  // After an entry that failed: the next one is chosen (now, or on the next tick).
  void PassOver();
  void StartRecalled(const QueueEntry& entry, PlacementKind placement, LeavingPicture leaving);
  void StartNew(const QueueEntry& entry, PlacementKind placement, LeavingPicture leaving);
  // The picture that leaves the screen. The queue keeps it (before the new one, or after it when the
  // user walks back) unless the overlay was written into it; it then keeps the picture before the
  // new one prepared.
  LeavingPicture LetGoOfCurrent();
  void KeepLeaving(LeavingPicture leaving, bool added);
  void PlacePicture(PlacementKind placement);
  void PlaceRecalled(PlacementKind placement, const ShownPicture& shown);
  void PlaceAt(Point position, bool fitted);
  // After a change of the screen, on the first step that does not draw the picture prepared for
  // the new screen: the picture the show holds, stretched to the new layout (placed as it will
  // be, centred), so that the screen is not left black while that picture is prepared.
  void DrawStandIn();
  // Starts preparing the next entry as soon as it is known without a random draw.
  void PrefetchWhenKnown();
  // With a random start tone: once the generator will draw nothing more before the next picture,
  // its tone is known ahead (from a copy of the generator) and made on the worker with it, so that
  // its step 0 comes on its tick 0.
  void ForecastStartTone();
  // A show that follows another: a new picture there starts one here. True when it started one
  // since the last look.
  bool FollowLeader();
  void BuildInfoTextFor(const String& path, const String* partnerPath);
  void DrawInfoText();

  SaverSettings settings_;
  SlideshowParts parts_;
  ShowLists lists_;
  InlineDecoding inline_;
  PicturePreparation* preparation_ = nullptr;
  // Where the change of picture stands, with the queue, the start tones and the entry source.
  std::unique_ptr<PictureChange> change_;
  TickState tick_;
  Layout layout_;
  OnScreen shown_;
  // The bitmap of the picture on the screen when the screen changed, until DrawStandIn.
  std::shared_ptr<const Bitmap> standIn_;
  KeyState keys_;
  StartGate startGate_;
};

}  // namespace glimm
