#pragma once

// The shows of one run and the order in which each event reaches them. The run mode and the
// MonitorMode decide once, when the set is built, which shows there are (the main show, a show on
// each further monitor or black covers, the little preview) and which show follows which; each
// event (a tick of the main window, a key's command, a change of the screens, the wake from sleep,
// the end) then comes to them as a fixed list of steps. The Windows side (show_set_win32.h) makes
// the windows and carries the steps out.
//
// Threads: the window's thread only.

#include <vector>

#include "settings/monitor_mode.h"
#include "shell/monitor_plan.h"
#include "shell/run_mode.h"
#include "shell/show_keys.h"

namespace glimm {

// The members of a run's set of shows.
struct ShowSetPlan {
  bool mainShow = false;  // the show of the main window ("/s")
  bool preview = false;   // the little preview inside the given window ("/p HWND")
  bool covers = false;    // black windows on the further monitors
  FurtherRole further = FurtherRole::None;
  // The main show starts a picture once every follower holds it ready (see Slideshow::SetStartGate).
  bool mainWaitsForFollowers = false;
};

ShowSetPlan PlanShowSet(RunMode mode, MonitorMode monitors);

// ListsKnown: the main show's list build published its first lists (told from its thread).
enum class ShowEvent { Start, Tick, ListsKnown, Command, DisplayChange, Wake, Exit };

// What the set does to its members, one step of an event.
enum class SetAction {
  StartMain,              // the main show builds its lists and starts its timer
  OpenCovers,             // black windows on the further monitors
  OpenFurtherShows,       // a window and a show on each further monitor
  OpenPreview,            // the preview's child window and its show
  MainTick,               // the main show's tick, when it is ready for one
  MainListsKnown,         // the main show's step at once for its first lists, as its tick would
  MainCommand,            // the key's command, carried out by the main show
  FurtherCommand,         // the same command, carried out by every further show
  FollowersFollow,        // every follower starts what the main show started, and prepares ahead
  MainReshape,            // the main show is laid out anew for its window's monitor
  CoversFollowMonitors,   // the covers follow the monitors as they are now
  FurtherFollowMonitors,  // the further shows follow the monitors as they are now
  MainResume,             // the main show's picture keeps its time, counted from now
  FurtherResume,          // so does every further show's
  EndPreview,
  EndCovers,
  EndFurtherShows,  // before the main show, whose worker and lists they share
  EndMain,
  EndLists,  // the main show's list build, after the shows that read it
};

struct SetStep {
  SetAction action;
  // Only when the main show's step of the same event ran to its end.
  bool afterMain = false;
};

// The steps of `event`, in the order they are carried out.
std::vector<SetStep> StepsOf(const ShowSetPlan& plan, ShowEvent event);

// Whether the action is one of the main show's steps.
bool IsMainStep(SetAction action);

// An event as it comes: the command and whether its key repeats, for ShowEvent::Command.
struct SetEvent {
  ShowEvent kind;
  ShowCommand command = ShowCommand::None;
  bool repeat = false;
};

// The members as the set reaches them: the Windows side, or a test's fake.
class ShowSetMembers {
 public:
  virtual ~ShowSetMembers() = default;
  // Carries out the action for `event`; true when it ran to its end (a main show that cannot step,
  // or whose step threw, gives false).
  virtual bool Carry(SetAction action, const SetEvent& event) = 0;
};

// Carries the events to the members, each as its list of steps, never one inside another. An event
// that comes while another runs (from a message box's own message loop) would find the main show
// still inside its step and the further shows perhaps being walked: a tick or a command then gets
// no step of the main show, and so none of the steps that come after it; the others (the covers'
// and further shows' own) run. A change of the screens, the wake and the end are carried out in
// full once the event under way is over, each once however often it came meanwhile.
class ShowSetEvents {
 public:
  ShowSetEvents(ShowSetPlan plan, ShowSetMembers& members);
  ShowSetEvents(const ShowSetEvents&) = delete;
  ShowSetEvents& operator=(const ShowSetEvents&) = delete;

  const ShowSetPlan& Plan() const { return plan_; }
  void Run(const SetEvent& event);
  // Whether the end has been carried out.
  bool Ended() const { return ended_; }

 private:
  void RunSteps(const SetEvent& event);

  ShowSetPlan plan_;
  ShowSetMembers& members_;
  // Runs the events kept while another was under way.
  void RunKept();

  int depth_ = 0;
  bool displayChangeKept_ = false;
  bool wakeKept_ = false;
  bool exitKept_ = false;
  bool ended_ = false;
};

}  // namespace glimm
