#include "shell/show_set_plan.h"

#include <utility>

namespace glimm {

ShowSetPlan PlanShowSet(RunMode mode, MonitorMode monitors) {
  ShowSetPlan plan;
  switch (mode) {
    case RunMode::Screensaver:
      plan.mainShow = true;
      plan.covers = monitors == MonitorMode::MainOnly;
      plan.further = monitors == MonitorMode::OwnPictures   ? FurtherRole::OwnPictures
                     : monitors == MonitorMode::SamePicture ? FurtherRole::Follower
                                                            : FurtherRole::None;
      plan.mainWaitsForFollowers = plan.further == FurtherRole::Follower;
      break;
    case RunMode::Preview:
      plan.preview = true;
      break;
    case RunMode::Settings:
    case RunMode::Idle:
      break;
  }
  return plan;
}

bool IsMainStep(SetAction action) {
  switch (action) {
    case SetAction::StartMain:
    case SetAction::MainTick:
    case SetAction::MainListsKnown:
    case SetAction::MainCommand:
    case SetAction::MainReshape:
    case SetAction::MainResume:
      return true;
    default:
      return false;
  }
}

namespace {

class StepList {
 public:
  // The action when `present`; `afterMain`: only once the main show's step ran to its end.
  StepList& Add(bool present, SetAction action, bool afterMain = false) {
    if (present) steps_.push_back(SetStep{action, afterMain});
    return *this;
  }
  std::vector<SetStep> Take() { return std::move(steps_); }

 private:
  std::vector<SetStep> steps_;
};

}  // namespace

std::vector<SetStep> StepsOf(const ShowSetPlan& plan, ShowEvent event) {
  const bool main = plan.mainShow;
  const bool further = plan.further != FurtherRole::None;
  const bool own = plan.further == FurtherRole::OwnPictures;
  const bool followers = plan.further == FurtherRole::Follower;
  StepList steps;
  switch (event) {
    case ShowEvent::Start:
      // The further shows take their first pictures' delay from the main show's timing, which its
      // start computes; they share its worker and its lists.
      steps.Add(main, SetAction::StartMain)
          .Add(plan.covers, SetAction::OpenCovers)
          .Add(further, SetAction::OpenFurtherShows)
          .Add(plan.preview, SetAction::OpenPreview);
      break;
    case ShowEvent::Tick:
      steps.Add(main, SetAction::MainTick).Add(followers, SetAction::FollowersFollow, true);
      break;
    case ShowEvent::ListsKnown:
      // The further shows take the main show's lists: own pictures on their own next ticks, the
      // followers right after the main show's step.
      steps.Add(main, SetAction::MainListsKnown).Add(followers, SetAction::FollowersFollow, true);
      break;
    case ShowEvent::Command:
      steps.Add(main, SetAction::MainCommand)
          .Add(own, SetAction::FurtherCommand, true)
          .Add(followers, SetAction::FollowersFollow, true);
      break;
    case ShowEvent::DisplayChange:
      // The covers and the further shows follow the monitors whether or not the main show could.
      steps.Add(main, SetAction::MainReshape)
          .Add(plan.covers, SetAction::CoversFollowMonitors)
          .Add(further, SetAction::FurtherFollowMonitors);
      break;
    case ShowEvent::Wake:
      steps.Add(main, SetAction::MainResume).Add(further, SetAction::FurtherResume, true);
      break;
    case ShowEvent::Exit:
      steps.Add(plan.preview, SetAction::EndPreview)
          .Add(plan.covers, SetAction::EndCovers)
          .Add(further, SetAction::EndFurtherShows)
          .Add(main, SetAction::EndMain)
          .Add(main, SetAction::EndLists);
      break;
  }
  return steps.Take();
}

ShowSetEvents::ShowSetEvents(ShowSetPlan plan, ShowSetMembers& members)
    : plan_(std::move(plan)), members_(members) {}

void ShowSetEvents::Run(const SetEvent& event) {
  if (ended_) return;
  if (depth_ > 0) {
    // Carried out once the event under way is over (RunKept).
    switch (event.kind) {
      case ShowEvent::DisplayChange:
        displayChangeKept_ = true;
        return;
      case ShowEvent::Wake:
        wakeKept_ = true;
        return;
      case ShowEvent::Exit:
        exitKept_ = true;
        return;
      default:
        break;
    }
  }
  ++depth_;
  RunSteps(event);
  --depth_;
  if (event.kind == ShowEvent::Exit)
    ended_ = true;
  else if (depth_ == 0)
    RunKept();
}

void ShowSetEvents::RunKept() {
  // A kept event may itself keep another (a box of its own): each runs as the outermost event.
  while (!ended_ && (displayChangeKept_ || wakeKept_ || exitKept_)) {
    if (std::exchange(exitKept_, false)) {
      Run(SetEvent{ShowEvent::Exit});
    } else if (std::exchange(displayChangeKept_, false)) {
      Run(SetEvent{ShowEvent::DisplayChange});
    } else if (std::exchange(wakeKept_, false)) {
      Run(SetEvent{ShowEvent::Wake});
    }
  }
}

void ShowSetEvents::RunSteps(const SetEvent& event) {
  const bool nested = depth_ > 1;
  bool mainRan = true;
  for (const SetStep& step : StepsOf(plan_, event.kind)) {
    if (step.afterMain && !mainRan) continue;
    if (IsMainStep(step.action)) {
      // Nested: the main show is still inside the step of the event under way.
      mainRan = !nested && members_.Carry(step.action, event);
    } else {
      members_.Carry(step.action, event);
    }
  }
}

}  // namespace glimm
