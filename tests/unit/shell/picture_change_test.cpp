#include "shell/picture_change.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>
#include <string>

#include "show_fakes.h"

namespace glimm {
namespace {

using Change = PictureChange;

// A preparation in the background whose pictures are ready when the test says so; the paths it
// lists load, the others do not.
class ControlledPreparation : public PicturePreparation {
 public:
  std::map<uint64_t, PrepareRequest> requests;
  std::set<uint64_t> ready;
  std::set<uint64_t> discarded;
  std::set<String> loading;

  void Request(PrepareRequest request) override { requests[request.ticket] = std::move(request); }
  std::optional<PreparedPicture> Take(uint64_t ticket) override {
    if (!ready.count(ticket)) return std::nullopt;
    ready.erase(ticket);
    PreparedPicture prepared;
    prepared.ticket = ticket;
    const PrepareRequest& request = requests.at(ticket);
    prepared.loaded = request.toneCode >= 0 || loading.count(request.path) > 0;
    if (request.toneSource) prepared.toned = std::make_shared<Bitmap>();
    requests.erase(ticket);
    return prepared;
  }
  bool Ready(uint64_t ticket) const override { return ready.count(ticket) > 0; }
  void Discard(uint64_t ticket) override {
    discarded.insert(ticket);
    requests.erase(ticket);
    ready.erase(ticket);
  }
  bool Background() const override { return true; }
  // Every request made so far is ready.
  void FinishAll() {
    for (const auto& [ticket, request] : requests) ready.insert(ticket);
  }
};

// Chooses the entry the test gives it.
class GivenSource : public EntrySource {
 public:
  std::optional<QueueEntry>* next = nullptr;
  bool ChooseNext(PictureQueue& queue, ShowLists&, Random&, bool&) override {
    if (!next->has_value()) return false;
    queue.Choose(**next);
    return true;
  }
  void PrepareAhead(PictureQueue&, const ShowLists&, const QueueEntry&) override {}
  void KeepLeaving(PictureQueue&, LeavingPicture, bool) override {}
};

constexpr int32_t kRevealEnds = 3;  // the reveal's last tick

// A picture change over the fakes, with two pictures in its history (the current one the newer).
struct Harness {
  ControlledPreparation preparation;
  test::FakeEffects effects;
  ShowLists lists;
  Random random;
  std::optional<QueueEntry> next;
  std::unique_ptr<Change> change;

  Harness() {
    auto source = std::make_unique<GivenSource>();
    source->next = &next;
    change = std::make_unique<Change>(
        preparation,
        [](const QueueEntry& entry) {
          PrepareRequest request;
          request.ticket = NewPrepareTicket();
          request.path = entry.path;
          return request;
        },
        effects, [](PreparedPicture&) {}, std::move(source));
    for (int i = 0; i < 2; ++i)
      change->History().Add(ShownPicture{i, test::PicturePath(i), Rect{}, std::nullopt});
    preparation.loading = {test::PicturePath(0), test::PicturePath(1), test::PicturePath(2)};
  }

  void Choose(int position = 2) {
    next = QueueEntry{};
    next->position = position;
    next->path = test::PicturePath(position);
    ASSERT_TRUE(change->ChooseNext(lists, random));
  }
  // The chosen picture, ready and taken.
  PictureQueue::Taken Take() {
    preparation.FinishAll();
    std::optional<PictureQueue::Taken> taken = change->TakeChosen();
    EXPECT_TRUE(taken);
    return taken ? std::move(*taken) : PictureQueue::Taken{};
  }
  // A new picture chosen and started, with a start tone made after the draw (`toneCode` >= 0).
  void StartNew(int toneCode) {
    Choose();
    PictureQueue::Taken taken = Take();
    change->StartNew(toneCode, taken.entry, std::make_shared<Bitmap>(), 32);
  }
  void Check(int32_t tick) { change->CrossCheck(tick, kRevealEnds); }
};

// The stages as the tests name them, and how a harness gets there; each leaves the tick the
// picture is at.
enum class At { Due, Preparing, WalkingBack, LaidOutAnew, AwaitingTone, Revealing, Shown };

int32_t Reach(Harness& h, At stage) {
  switch (stage) {
    case At::Due:
      return 0;
    case At::Preparing:
      h.Choose();
      return 0;
    case At::AwaitingTone:
      h.StartNew(3);
      return 0;
    case At::Revealing:
      h.StartNew(-1);
      h.change->ReachTick(1, kRevealEnds);
      return 1;
    case At::Shown:
      h.StartNew(-1);
      h.change->ReachTick(5, kRevealEnds);
      return 5;
    case At::WalkingBack:
      Reach(h, At::Shown);
      h.change->BeginWalkBack(1, 5);
      h.change->WalkBackTo(0);
      return 0;
    case At::LaidOutAnew:
      Reach(h, At::Shown);
      h.change->LayOutAnew(5);
      return 0;
  }
  return 0;
}

bool IsAt(const Change& change, At stage) {
  return change.Current().stage.index() == static_cast<size_t>(stage);
}

// A new picture goes from its choice through its start tone (when one is made after the draw) and
// its reveal to shown and due again; at each stage the phase agrees with the queue, the start
// tones and the tick.
TEST(PictureChangeTest, ANewPictureGoesThroughItsStages) {
  for (const int toneCode : {-1, 3}) {
    SCOPED_TRACE(toneCode);
    Harness h;
    Change& change = *h.change;
    EXPECT_TRUE(IsAt(change, At::Due));
    EXPECT_FALSE(change.OnItsWay());
    h.Choose();
    EXPECT_TRUE(IsAt(change, At::Preparing));
    EXPECT_TRUE(change.OnItsWay());
    h.Check(0);
    EXPECT_FALSE(change.TakeChosen());  // not ready yet
    EXPECT_TRUE(IsAt(change, At::Preparing));
    PictureQueue::Taken taken = h.Take();
    EXPECT_EQ(taken.entry.path, test::PicturePath(2));
    change.StartNew(toneCode, taken.entry, std::make_shared<Bitmap>(), 32);
    if (toneCode >= 0) {
      EXPECT_TRUE(IsAt(change, At::AwaitingTone));
      EXPECT_TRUE(change.OnItsWay());
      h.Check(0);
      EXPECT_FALSE(change.TakeTone());
      EXPECT_TRUE(IsAt(change, At::AwaitingTone));
      h.preparation.FinishAll();
      EXPECT_TRUE(change.TakeTone());
    }
    EXPECT_TRUE(IsAt(change, At::Revealing));
    EXPECT_FALSE(change.OnItsWay());
    change.ReachTick(kRevealEnds, kRevealEnds);
    EXPECT_TRUE(change.RevealingNow());
    h.Check(kRevealEnds);
    change.ReachTick(kRevealEnds + 1, kRevealEnds);
    EXPECT_TRUE(IsAt(change, At::Shown));
    h.Check(kRevealEnds + 1);
    change.ReachTick(0, kRevealEnds);
    EXPECT_TRUE(IsAt(change, At::Due));
    h.Check(0);
  }
}

// A show that follows another has no entry before that show started one: it stays due.
TEST(PictureChangeTest, NoEntryToChooseLeavesTheChangeDue) {
  Harness h;
  EXPECT_FALSE(h.change->ChooseNext(h.lists, h.random));
  EXPECT_TRUE(IsAt(*h.change, At::Due));
  h.Check(0);
}

// Pause holds the steps only where nothing is under way: a change on its way still comes and a
// reveal still ends. The hold stays across the stages until released.
TEST(PictureChangeTest, AHoldHoldsTheStepsOnlyWhereNothingIsUnderWay) {
  const struct {
    At stage;
    bool holds;
  } cases[] = {{At::Due, true},          {At::Preparing, false},    {At::WalkingBack, false},
               {At::LaidOutAnew, false}, {At::AwaitingTone, false}, {At::Revealing, false},
               {At::Shown, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.stage));
    Harness h;
    Reach(h, c.stage);
    EXPECT_FALSE(h.change->HoldsStep());
    h.change->ToggleHold();
    EXPECT_TRUE(h.change->Held());
    EXPECT_EQ(h.change->HoldsStep(), c.holds);
    EXPECT_TRUE(IsAt(*h.change, c.stage));
    h.change->ToggleHold();
    EXPECT_FALSE(h.change->HoldsStep());
    h.change->ToggleHold();
    h.change->Release();
    EXPECT_FALSE(h.change->Held());
  }
  // A change that comes while held is then held.
  Harness h;
  h.Choose();
  h.change->ToggleHold();
  PictureQueue::Taken taken = h.Take();
  h.change->StartNew(-1, taken.entry, std::make_shared<Bitmap>(), 32);
  h.change->ReachTick(kRevealEnds + 1, kRevealEnds);
  EXPECT_TRUE(h.change->HoldsStep());
}

// A walk back keeps the picture it started from however many steps it takes; when none older
// loads it goes back to where it started, at the stage of the tick it had reached.
TEST(PictureChangeTest, AWalkBackGivenUpGoesBackToWhereItStarted) {
  const struct {
    int32_t tick;
    At stage;
  } cases[] = {{0, At::Due}, {2, At::Revealing}, {kRevealEnds + 2, At::Shown}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tick);
    Harness h;
    Change& change = *h.change;
    change.BeginWalkBack(1, c.tick);
    change.WalkBackTo(0);
    EXPECT_TRUE(change.WalkingBackNow());
    EXPECT_TRUE(change.Queue().WalkingBack());
    h.Check(0);
    // A further step back drops the picture of the last one and keeps where the walk started.
    const uint64_t lastStep = change.Queue().Chosen()->ticket;
    change.BeginWalkBack(0, 0);
    EXPECT_TRUE(h.preparation.discarded.count(lastStep));
    change.WalkBackTo(0);
    h.preparation.loading.clear();
    const PictureQueue::Taken taken = h.Take();
    EXPECT_TRUE(taken.entry.walkingBack);
    change.WalkBackTo(0);  // the one that failed is tried again as the older one here
    h.Take();
    const Change::WalkingBack start = change.GiveUpWalkBack(kRevealEnds);
    EXPECT_EQ(start.shownIndex, 1u);
    EXPECT_EQ(start.tick, c.tick);
    EXPECT_TRUE(IsAt(change, c.stage));
    h.Check(c.tick);
  }
}

// A picture of the history walked back to starts plainly and ends the walk.
TEST(PictureChangeTest, APictureOfTheHistoryStartingEndsTheWalk) {
  Harness h;
  Reach(h, At::WalkingBack);
  h.Take();
  h.change->StartRecalled();
  EXPECT_TRUE(IsAt(*h.change, At::Revealing));
  EXPECT_FALSE(h.change->GoOn());
}

// The picture laid out anew for a changed screen is chosen again from the history, stays laid out
// until it was drawn, and goes on from the tick it had reached, once; one that no longer loads is
// passed over.
TEST(PictureChangeTest, APictureLaidOutAnewGoesOnFromTheTickItReachedOnce) {
  Harness h;
  Change& change = *h.change;
  EXPECT_FALSE(change.GoOn());
  Reach(h, At::Shown);
  change.LayOutAnew(5);
  EXPECT_TRUE(change.LaidOut());
  ASSERT_TRUE(change.Queue().Chosen());
  EXPECT_EQ(change.Queue().Chosen()->historyIndex, change.History().Current());
  EXPECT_FALSE(change.Queue().WalkingBack());
  h.Check(0);
  h.Take();
  change.StartRecalled();
  EXPECT_TRUE(change.LaidOut());
  EXPECT_EQ(change.GoOn(), 5);
  EXPECT_FALSE(change.LaidOut());
  EXPECT_FALSE(change.GoOn());
  change.ReachTick(6, kRevealEnds);
  EXPECT_TRUE(IsAt(change, At::Shown));

  change.LayOutAnew(6);
  h.Take();
  change.Failed();
  EXPECT_TRUE(IsAt(change, At::Due));
  EXPECT_FALSE(change.GoOn());
  h.Check(0);
}

// A changed screen drops the start tone a picture waits for; the picture was never drawn.
TEST(PictureChangeTest, AChangedScreenDropsTheStartToneWaitedFor) {
  for (const At stage : {At::Due, At::Preparing, At::AwaitingTone, At::Revealing, At::Shown}) {
    SCOPED_TRACE(static_cast<int>(stage));
    Harness h;
    const int32_t tick = Reach(h, stage);
    const size_t discarded = h.preparation.discarded.size();
    const bool waited = stage == At::AwaitingTone;
    EXPECT_EQ(h.change->DiscardWaitingTone(), waited);
    EXPECT_EQ(h.preparation.discarded.size(), discarded + (waited ? 1 : 0));
    EXPECT_TRUE(IsAt(*h.change, waited ? At::Due : stage));
    h.Check(tick);
  }
}

TEST(PictureChangeTest, AStepThatWaitedSaysSoUntilTheNextStepBegins) {
  Harness h;
  h.change->Wait();
  EXPECT_TRUE(h.change->Waited());
  h.change->BeginStep();
  EXPECT_FALSE(h.change->Waited());
}

class PictureChangeDeathTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!kChangeChecks) GTEST_SKIP() << "the moves are checked in the debug and test builds only";
    GTEST_FLAG_SET(death_test_style, "threadsafe");
  }
};

// The message of a refused move, as a pattern.
std::string Refused(const std::string& move, const char* stage) {
  return "impossible picture change: " + move + " \\(the change stands at " + stage + "\\)";
}

// A move the phase does not allow stops the program, naming the move and where the change stood.
TEST_F(PictureChangeDeathTest, AMoveThePhaseDoesNotAllowStopsTheProgram) {
  using Move = std::function<void(Harness&)>;
  const Move choose = [](Harness& h) { h.Choose(3); };
  const Move startNew = [](Harness& h) {
    h.change->StartNew(-1, QueueEntry{}, std::make_shared<Bitmap>(), 32);
  };
  const Move takeTone = [](Harness& h) { h.change->TakeTone(); };
  const Move take = [](Harness& h) { h.change->TakeChosen(); };
  const Move startRecalled = [](Harness& h) { h.change->StartRecalled(); };
  const Move reachTick = [](Harness& h) { h.change->ReachTick(1, kRevealEnds); };
  const Move timeUp = [](Harness& h) { h.change->TimeUp(); };
  const Move failed = [](Harness& h) { h.change->Failed(); };
  const Move walkBack = [](Harness& h) { h.change->BeginWalkBack(1, 0); };
  const Move walkTo = [](Harness& h) { h.change->WalkBackTo(0); };
  const Move giveUp = [](Harness& h) { h.change->GiveUpWalkBack(kRevealEnds); };
  const Move layOut = [](Harness& h) { h.change->LayOutAnew(2); };
  const struct {
    At stage;
    const char* stageName;
    Move move;
    const char* refused;
  } cases[] = {
      {At::Preparing, "Preparing", choose, "the next picture is chosen"},
      {At::Shown, "Shown", choose, "the next picture is chosen"},
      {At::AwaitingTone, "AwaitingTone", choose, "the next picture is chosen"},
      {At::Due, "Due", startNew, "a new picture starts"},
      {At::WalkingBack, "WalkingBack", startNew, "a new picture starts"},
      {At::LaidOutAnew, "LaidOutAnew", startNew, "a new picture starts"},
      {At::Revealing, "Revealing", takeTone, "a start tone is taken"},
      {At::Due, "Due", take, "the chosen picture is taken"},
      {At::AwaitingTone, "AwaitingTone", take, "the chosen picture is taken"},
      {At::Shown, "Shown", startRecalled, "a picture of the history starts"},
      {At::Preparing, "Preparing", reachTick, "the picture on the screen reaches a tick"},
      {At::AwaitingTone, "AwaitingTone", reachTick, "the picture on the screen reaches a tick"},
      {At::Due, "Due", reachTick, "the picture on the screen reaches a tick"},
      {At::LaidOutAnew, "LaidOutAnew", reachTick, "the picture on the screen reaches a tick"},
      {At::Preparing, "Preparing", timeUp, "the picture's time is up"},
      {At::AwaitingTone, "AwaitingTone", timeUp, "the picture's time is up"},
      {At::WalkingBack, "WalkingBack", timeUp, "the picture's time is up"},
      {At::WalkingBack, "WalkingBack", failed, "the chosen picture fails"},
      {At::Shown, "Shown", failed, "the chosen picture fails"},
      {At::LaidOutAnew, "LaidOutAnew", walkBack, "the user walks back"},
      {At::Preparing, "Preparing", walkBack, "the user walks back"},
      {At::AwaitingTone, "AwaitingTone", walkBack, "the user walks back"},
      {At::Shown, "Shown", walkTo, "a picture of the history is walked back to"},
      {At::Revealing, "Revealing", giveUp, "a walk back is given up"},
      {At::LaidOutAnew, "LaidOutAnew", layOut, "the picture on the screen is laid out anew"},
      {At::WalkingBack, "WalkingBack", layOut, "the picture on the screen is laid out anew"},
      {At::AwaitingTone, "AwaitingTone", layOut, "the picture on the screen is laid out anew"},
      {At::Preparing, "Preparing", layOut, "the picture on the screen is laid out anew"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.refused) + " at " + c.stageName);
    EXPECT_DEATH(
        {
          Harness h;
          Reach(h, c.stage);
          c.move(h);
        },
        Refused(c.refused, c.stageName));
  }
  EXPECT_DEATH(
      {
        Harness h;
        h.change->Wait();
        h.change->Wait();
      },
      "impossible picture change: a step waits a second time");
}

// The checked builds stop the program where the phase disagrees with the picture's tick.
TEST_F(PictureChangeDeathTest, APhaseThatDisagreesWithTheTickStopsTheProgram) {
  const struct {
    At stage;
    int32_t tick;
    const char* disagrees;
  } cases[] = {
      {At::Due, 4, "the picture's tick disagrees with the phase"},
      {At::Preparing, 2, "the picture's tick disagrees with the phase"},
      {At::Revealing, 0, "the picture's tick disagrees with the phase"},
      {At::Revealing, kRevealEnds + 1, "the reveal's steps disagree with the phase"},
      {At::Shown, kRevealEnds, "the reveal's steps disagree with the phase"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.disagrees);
    EXPECT_DEATH(
        {
          Harness h;
          Reach(h, c.stage);
          h.Check(c.tick);
        },
        std::string("impossible picture change: ") + c.disagrees);
  }
}

// A picture taken out of the queue starts or fails within the same step: one left between the two
// (the queue no longer holds an entry the phase says is being prepared) stops the checked builds
// at the end of the step.
TEST_F(PictureChangeDeathTest, APictureTakenThatNeitherStartsNorFailsStopsTheProgram) {
  for (const At stage : {At::Preparing, At::WalkingBack, At::LaidOutAnew}) {
    SCOPED_TRACE(static_cast<int>(stage));
    EXPECT_DEATH(
        {
          Harness h;
          Reach(h, stage);
          h.Take();
          h.Check(0);
        },
        "impossible picture change: the queue's chosen entry disagrees with the phase");
  }
}

}  // namespace
}  // namespace glimm
