// The set of shows of a run: which members the run mode and the MonitorMode give, the order in
// which each event reaches them, and what happens when the main show cannot take its step or an
// event comes while another is under way.

#include "shell/show_set_plan.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace glimm {
namespace {

using A = SetAction;

// Records every action carried out; the main show's steps give `mainRuns` (false: it cannot step,
// or its step threw). `during` runs inside the carrying of one action, as a box's message loop
// would run other messages.
class FakeMembers : public ShowSetMembers {
 public:
  bool Carry(SetAction action, const SetEvent& event) override {
    carried.push_back(action);
    events.push_back(event);
    if (during && action == duringAction) {
      auto nested = std::move(during);
      during = nullptr;
      nested();
    }
    return IsMainStep(action) ? mainRuns : true;
  }
  std::vector<SetAction> carried;
  std::vector<SetEvent> events;
  bool mainRuns = true;
  SetAction duringAction = A::MainTick;
  std::function<void()> during;
};

std::vector<SetAction> Actions(const std::vector<SetStep>& steps) {
  std::vector<SetAction> actions;
  for (const SetStep& step : steps) actions.push_back(step.action);
  return actions;
}

TEST(ShowSetPlan, MembersFollowFromTheRunModeAndTheMonitorMode) {
  struct Case {
    RunMode mode;
    MonitorMode monitors;
    bool main, preview, covers;
    FurtherRole further;
    bool waits;
  };
  const Case cases[] = {
      {RunMode::Screensaver, MonitorMode::MainOnly, true, false, true, FurtherRole::None, false},
      {RunMode::Screensaver, MonitorMode::OwnPictures, true, false, false, FurtherRole::OwnPictures, false},
      {RunMode::Screensaver, MonitorMode::SamePicture, true, false, false, FurtherRole::Follower, true},
      // The preview shows on one window whatever the settings say about monitors.
      {RunMode::Preview, MonitorMode::SamePicture, false, true, false, FurtherRole::None, false},
      {RunMode::Preview, MonitorMode::MainOnly, false, true, false, FurtherRole::None, false},
      {RunMode::Idle, MonitorMode::SamePicture, false, false, false, FurtherRole::None, false},
      {RunMode::Settings, MonitorMode::OwnPictures, false, false, false, FurtherRole::None, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "run mode " << static_cast<int>(c.mode) << ", monitor mode "
                                    << static_cast<int>(c.monitors));
    const ShowSetPlan plan = PlanShowSet(c.mode, c.monitors);
    EXPECT_EQ(plan.mainShow, c.main);
    EXPECT_EQ(plan.preview, c.preview);
    EXPECT_EQ(plan.covers, c.covers);
    EXPECT_EQ(plan.further, c.further);
    EXPECT_EQ(plan.mainWaitsForFollowers, c.waits);
  }
}

TEST(ShowSetPlan, EachEventReachesTheMembersInItsOrder) {
  const ShowSetPlan alone = PlanShowSet(RunMode::Screensaver, MonitorMode::MainOnly);
  const ShowSetPlan own = PlanShowSet(RunMode::Screensaver, MonitorMode::OwnPictures);
  const ShowSetPlan same = PlanShowSet(RunMode::Screensaver, MonitorMode::SamePicture);
  const ShowSetPlan preview = PlanShowSet(RunMode::Preview, MonitorMode::OwnPictures);
  const ShowSetPlan idle = PlanShowSet(RunMode::Idle, MonitorMode::OwnPictures);
  struct Case {
    const char* name;
    const ShowSetPlan& plan;
    ShowEvent event;
    std::vector<SetAction> actions;
  };
  const Case cases[] = {
      // The main show starts first: the further shows take their delay from its timing.
      {"start, alone", alone, ShowEvent::Start, {A::StartMain, A::OpenCovers}},
      {"start, own", own, ShowEvent::Start, {A::StartMain, A::OpenFurtherShows}},
      {"start, same", same, ShowEvent::Start, {A::StartMain, A::OpenFurtherShows}},
      {"start, preview", preview, ShowEvent::Start, {A::OpenPreview}},
      {"start, idle", idle, ShowEvent::Start, {}},
      // Own pictures tick on their own timers; followers follow right after the main show's step.
      {"tick, alone", alone, ShowEvent::Tick, {A::MainTick}},
      {"tick, own", own, ShowEvent::Tick, {A::MainTick}},
      {"tick, same", same, ShowEvent::Tick, {A::MainTick, A::FollowersFollow}},
      {"tick, preview", preview, ShowEvent::Tick, {}},
      // The first lists known: the main show steps at once; own pictures take them on their own
      // ticks, followers follow its step.
      {"lists known, alone", alone, ShowEvent::ListsKnown, {A::MainListsKnown}},
      {"lists known, own", own, ShowEvent::ListsKnown, {A::MainListsKnown}},
      {"lists known, same", same, ShowEvent::ListsKnown, {A::MainListsKnown, A::FollowersFollow}},
      {"lists known, preview", preview, ShowEvent::ListsKnown, {}},
      {"command, alone", alone, ShowEvent::Command, {A::MainCommand}},
      {"command, own", own, ShowEvent::Command, {A::MainCommand, A::FurtherCommand}},
      {"command, same", same, ShowEvent::Command, {A::MainCommand, A::FollowersFollow}},
      {"command, preview", preview, ShowEvent::Command, {}},
      {"display, alone", alone, ShowEvent::DisplayChange, {A::MainReshape, A::CoversFollowMonitors}},
      {"display, own", own, ShowEvent::DisplayChange, {A::MainReshape, A::FurtherFollowMonitors}},
      {"display, same", same, ShowEvent::DisplayChange, {A::MainReshape, A::FurtherFollowMonitors}},
      {"display, idle", idle, ShowEvent::DisplayChange, {}},
      {"wake, alone", alone, ShowEvent::Wake, {A::MainResume}},
      {"wake, own", own, ShowEvent::Wake, {A::MainResume, A::FurtherResume}},
      {"wake, same", same, ShowEvent::Wake, {A::MainResume, A::FurtherResume}},
      // The further shows end before the main show, whose worker and lists they share, and the
      // list build after every show that reads it.
      {"exit, alone", alone, ShowEvent::Exit, {A::EndCovers, A::EndMain, A::EndLists}},
      {"exit, own", own, ShowEvent::Exit, {A::EndFurtherShows, A::EndMain, A::EndLists}},
      {"exit, same", same, ShowEvent::Exit, {A::EndFurtherShows, A::EndMain, A::EndLists}},
      {"exit, preview", preview, ShowEvent::Exit, {A::EndPreview}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Actions(StepsOf(c.plan, c.event)), c.actions);
  }
}

TEST(ShowSetEvents, ACommandReachesTheMainShowAndThenTheShowsThatTakeTheirOwn) {
  FakeMembers members;
  ShowSetEvents events(PlanShowSet(RunMode::Screensaver, MonitorMode::OwnPictures), members);
  events.Run(SetEvent{ShowEvent::Command, ShowCommand::Previous, true});
  ASSERT_EQ(members.carried, (std::vector<SetAction>{A::MainCommand, A::FurtherCommand}));
  for (const SetEvent& event : members.events) {
    EXPECT_EQ(event.command, ShowCommand::Previous);
    EXPECT_TRUE(event.repeat);
  }
}

TEST(ShowSetEvents, AMainShowThatDidNotStepLeavesTheFollowersWhereTheyAre) {
  struct Case {
    MonitorMode monitors;
    ShowEvent event;
    std::vector<SetAction> carried;
  };
  const Case cases[] = {
      {MonitorMode::SamePicture, ShowEvent::Tick, {A::MainTick}},
      {MonitorMode::SamePicture, ShowEvent::Command, {A::MainCommand}},
      {MonitorMode::SamePicture, ShowEvent::ListsKnown, {A::MainListsKnown}},
      {MonitorMode::OwnPictures, ShowEvent::Command, {A::MainCommand}},
      {MonitorMode::OwnPictures, ShowEvent::Wake, {A::MainResume}},
      // The monitors are followed all the same.
      {MonitorMode::SamePicture, ShowEvent::DisplayChange, {A::MainReshape, A::FurtherFollowMonitors}},
      {MonitorMode::MainOnly, ShowEvent::DisplayChange, {A::MainReshape, A::CoversFollowMonitors}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "monitor mode " << static_cast<int>(c.monitors) << ", event "
                                    << static_cast<int>(c.event));
    FakeMembers members;
    members.mainRuns = false;
    ShowSetEvents events(PlanShowSet(RunMode::Screensaver, c.monitors), members);
    events.Run(SetEvent{c.event});
    EXPECT_EQ(members.carried, c.carried);
  }
}

TEST(ShowSetEvents, ATickDuringAnotherGivesTheMainShowNoStepAndAChangeOfTheScreensComesAfterIt) {
  FakeMembers members;
  ShowSetEvents events(PlanShowSet(RunMode::Screensaver, MonitorMode::SamePicture), members);
  // While the main show's tick shows a box, its timer ticks again, its first lists are told (the
  // next tick takes them) and the screens change twice.
  members.during = [&] {
    events.Run(SetEvent{ShowEvent::Tick});
    events.Run(SetEvent{ShowEvent::ListsKnown});
    events.Run(SetEvent{ShowEvent::DisplayChange});
    events.Run(SetEvent{ShowEvent::DisplayChange});
  };
  events.Run(SetEvent{ShowEvent::Tick});
  EXPECT_EQ(members.carried, (std::vector<SetAction>{A::MainTick, A::FollowersFollow, A::MainReshape,
                                                     A::FurtherFollowMonitors}));
  // Once it is over, the main show steps again.
  members.carried.clear();
  events.Run(SetEvent{ShowEvent::Tick});
  EXPECT_EQ(members.carried, (std::vector<SetAction>{A::MainTick, A::FollowersFollow}));
}

// The further shows are walked one after the other while they follow or take a command: a box one
// of them shows must not let a change of the screens or the wake close or open shows under that
// walk. Both come in full after it.
TEST(ShowSetEvents, TheScreensAndTheWakeDuringAWalkOfTheFurtherShowsComeAfterIt) {
  struct Case {
    MonitorMode monitors;
    SetAction walk;
    ShowEvent event;
    ShowEvent during;
    std::vector<SetAction> carried;
  };
  const Case cases[] = {
      {MonitorMode::SamePicture,
       A::FollowersFollow,
       ShowEvent::Tick,
       ShowEvent::DisplayChange,
       {A::MainTick, A::FollowersFollow, A::MainReshape, A::FurtherFollowMonitors}},
      {MonitorMode::OwnPictures,
       A::FurtherCommand,
       ShowEvent::Command,
       ShowEvent::DisplayChange,
       {A::MainCommand, A::FurtherCommand, A::MainReshape, A::FurtherFollowMonitors}},
      {MonitorMode::OwnPictures,
       A::FurtherCommand,
       ShowEvent::Command,
       ShowEvent::Wake,
       {A::MainCommand, A::FurtherCommand, A::MainResume, A::FurtherResume}},
      {MonitorMode::MainOnly,
       A::MainReshape,
       ShowEvent::DisplayChange,
       ShowEvent::DisplayChange,
       {A::MainReshape, A::CoversFollowMonitors, A::MainReshape, A::CoversFollowMonitors}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "during action " << static_cast<int>(c.walk));
    FakeMembers members;
    ShowSetEvents events(PlanShowSet(RunMode::Screensaver, c.monitors), members);
    members.duringAction = c.walk;
    members.during = [&] {
      const size_t before = members.carried.size();
      events.Run(SetEvent{c.during});
      EXPECT_EQ(members.carried.size(), before) << "carried out inside the walk";
    };
    events.Run(SetEvent{c.event, ShowCommand::Next});
    EXPECT_EQ(members.carried, c.carried);
  }
}

TEST(ShowSetEvents, TheEndWaitsForTheEventUnderWayAndComesOnce) {
  FakeMembers members;
  ShowSetEvents events(PlanShowSet(RunMode::Screensaver, MonitorMode::OwnPictures), members);
  // The window goes while a command's box is up.
  members.duringAction = A::MainCommand;
  members.during = [&] {
    events.Run(SetEvent{ShowEvent::Exit});
    EXPECT_FALSE(events.Ended());
  };
  events.Run(SetEvent{ShowEvent::Command, ShowCommand::Next});
  EXPECT_TRUE(events.Ended());
  EXPECT_EQ(members.carried, (std::vector<SetAction>{A::MainCommand, A::FurtherCommand, A::EndFurtherShows,
                                                     A::EndMain, A::EndLists}));
  // Nothing reaches the members after the end, and the end does not come twice.
  members.carried.clear();
  events.Run(SetEvent{ShowEvent::Tick});
  events.Run(SetEvent{ShowEvent::ListsKnown});  // posted by the list build before it was ended
  events.Run(SetEvent{ShowEvent::Exit});
  EXPECT_TRUE(members.carried.empty());
}

}  // namespace
}  // namespace glimm
