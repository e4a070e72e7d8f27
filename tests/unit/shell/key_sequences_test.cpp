// Sequences of keys against pictures that are late: every key is carried out once, in order, on
// either preparation path and in every order, and none is left waiting for good.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "gated_loader.h"
#include "shell/slideshow.h"
#include "show_fakes.h"

namespace glimm {
namespace {

using test::Gate;

constexpr int kPictures = 7;

using test::PicturePath;
String PictureName(int i) { return IntToString(i) + u".jpg"; }

// Every picture gets a start tone; none is known ahead, so on the worker each one is made after
// its picture started and step 0 waits for it.
class ToneEffects : public test::FakeEffects {
 public:
  int ChooseStartTone() override { return 1; }
};

// The worker's tools: decodes wait at one gate, start tones at another.
class TwoGateTools : public PictureTools {
 public:
  TwoGateTools(std::shared_ptr<Gate> decodes, std::shared_ptr<Gate> tones, std::map<String, Size> sizes)
      : tones_(std::move(tones)), loader_(std::move(decodes), std::move(sizes)) {}
  SlideLoader& Loader() override { return loader_; }
  bool ToneConvert(Bitmap& target, const Bitmap& source, int kind) override {
    std::unique_lock<std::mutex> lock(tones_->mutex);
    while (!tones_->open) {
      if (ThreadStopRequested()) return false;
      tones_->changed.wait_for(lock, std::chrono::milliseconds(2));
    }
    lock.unlock();
    return images_.ToneConvert(target, source, kind);
  }

 private:
  ImgContainer images_;
  std::shared_ptr<Gate> tones_;
  test::GatedLoader loader_;
};

enum class Path { Inline, Worker };

struct Order {
  const char* name;
  int32_t order, fUseRandTbl;
};
constexpr Order kOrders[] = {{"in turn", 0, 0}, {"random table", 1, 1}, {"plain random", 1, 0}};

// A show of kPictures pictures, each of its own width (101 + i), prepared inside the tick or on a
// worker whose decodes and start tones the test holds back.
struct KeyShow : test::FakeShow {
  ToneEffects toneEffects;
  std::shared_ptr<Gate> decodes = std::make_shared<Gate>();
  std::shared_ptr<Gate> tones = std::make_shared<Gate>();
  std::unique_ptr<WorkerPreparation> worker;
  std::unique_ptr<Slideshow> show;
  std::vector<int> started;  // the picture of each start, in order (its file's number)

  // `missing`: the list entry of that file names a file that is not there.
  KeyShow(Path path, const Order& order, bool startTones, int missing = -1) {
    settings.order = order.order;
    settings.fUseRandTbl = order.fUseRandTbl;
    // The line below the picture, so that the picture leaving the screen is kept for Left.
    settings.fDispFname = 1;
    settings.DispPosistion = 0;
    settings.fDispFullPath = 0;
    settings.fDispSize = 0;
    std::vector<String> lines;
    std::map<String, Size> sizes;
    for (int i = 0; i < kPictures; ++i) {
      lines.push_back(PicturePath(i));
      if (i == missing) continue;
      AddPicture(PicturePath(i), Size{101 + i, 50});
      sizes[PicturePath(i)] = Size{101 + i, 50};
    }
    ListFiles(lines);
    SlideshowParts parts = Parts();
    if (startTones) {
      settings.StartImage = 5;  // random: drawn when the picture starts
      parts.effects = &toneEffects;
    }
    if (path == Path::Worker) {
      std::shared_ptr<Gate> d = decodes, t = tones;
      worker = std::make_unique<WorkerPreparation>([d, t, sizes]() -> std::unique_ptr<PictureTools> {
        return std::make_unique<TwoGateTools>(d, t, sizes);
      });
      parts.preparation = worker.get();
    }
    show = std::make_unique<Slideshow>(settings, parts);
    show->PrepareShow();
  }
  ~KeyShow() {
    decodes->Open();
    tones->Open();
    show.reset();
  }

  void Record() {
    while (started.size() < show->PictureStarts()) started.push_back(Shown());
  }
  void Tick() {
    show->SlideStep();
    Record();
  }
  void Key(ShowCommand command, bool repeat = false) {
    show->Command(command, repeat);
    Record();
  }
  void WaitWorker() {
    if (worker && decodes->open && tones->open) worker->WaitIdle();
  }
  // One letter a step: t tick, w let the worker finish what it can, e ticks until the picture's
  // time has run out, R L P the keys, d/D close/open the decodes' gate, o/O the start tones'.
  void Run(const std::string& script) {
    for (char c : script) {
      switch (c) {
        case 't':
          Tick();
          break;
        case 'w':
          WaitWorker();
          break;
        case 'e':
          for (int i = 0; i < 200 && show->TickIndex() != 0; ++i) Tick();
          break;
        case 'R':
          Key(ShowCommand::Next);
          break;
        case 'L':
          Key(ShowCommand::Previous);
          break;
        case 'P':
          Key(ShowCommand::Pause);
          break;
        case 'd':
          decodes->Close();
          break;
        case 'D':
          decodes->Open();
          break;
        case 'o':
          tones->Close();
          break;
        case 'O':
          tones->Open();
          break;
        default:
          ADD_FAILURE() << "unknown step " << c;
      }
    }
  }
  // Everything let through, and a few ticks with the worker done before each: long enough for
  // every key kept to be carried out, too short for a picture's time to run out.
  void Drain() {
    decodes->Open();
    tones->Open();
    for (int i = 0; i < 8; ++i) {
      WaitWorker();
      Tick();
    }
  }
  int Shown() const { return show->Picture().Width() - 101; }
};

TEST(KeySequences, EveryKeyIsCarriedOutOnceInOrderAndNoneWaitsForGood) {
  struct Case {
    const char* name;
    bool startTones;
    const char* script;
    size_t starts;      // pictures started once the keys are carried out
    size_t shownStart;  // which of them is on the screen (index into the starts)
    bool paused;
    int beeps;
  } cases[] = {
      // The next picture is held back, so the tick after the time ran out waits for it (in plain
      // random order it is drawn there); Pause comes in that tick, then Right, Left, Pause.
      {"pause in the waiting tick", false, "twdtetPRLP", 4, 1, true, 0},
      // The picture started, its start tone is late.
      {"pause during a late tone", true, "twotPR", 2, 1, false, 0},
      {"pause right pause", false, "twtwttPRP", 2, 1, true, 0},
      // The second Right comes while the first one's picture is still being prepared.
      {"right right while preparing", false, "twdttRR", 3, 2, false, 0},
      // Right just after the time ran out moves one further than the time alone.
      {"right in the waiting tick", false, "twdtetR", 3, 2, false, 0},
      {"left right within one tick", false, "twtwRwtRwtwLR", 5, 2, false, 0},
      {"left left right while the older one loads", false, "twtwRwtRwtwdLLR", 6, 1, false, 0},
      {"pause at the oldest picture", false, "twtwRwtwLwLP", 3, 0, true, 1},
  };
  for (const Order& order : kOrders) {
    for (Path path : {Path::Inline, Path::Worker}) {
      for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + ", " + order.name +
                     (path == Path::Worker ? ", worker" : ", inline"));
        KeyShow s(path, order, c.startTones);
        s.Run(c.script);
        s.Drain();
        EXPECT_EQ(s.show->PendingCommands(), 0u);
        EXPECT_EQ(s.started.size(), c.starts);
        if (c.shownStart < s.started.size()) {
          EXPECT_EQ(s.Shown(), s.started[c.shownStart]);
        }
        const int32_t position = s.show->CurrentPosition();
        EXPECT_TRUE(position >= 0 &&
                    s.show->Lists().SlideList()[static_cast<size_t>(position)] == PicturePath(s.Shown()));
        EXPECT_EQ(s.show->Paused(), c.paused);
        EXPECT_EQ(std::count(s.host.events.begin(), s.host.events.end(), "beep"), c.beeps);

        // And the show goes on: Pause lets it go, and the time brings the next picture.
        if (s.show->Paused()) s.Key(ShowCommand::Pause);
        const size_t before = s.started.size();
        for (int i = 0; i < 2 * s.effects.timing.TicksPerImage + 4; ++i) {
          s.WaitWorker();
          s.Tick();
        }
        EXPECT_GE(s.started.size(), before + 2);
      }
    }
  }
}

// Rights over an entry whose file is missing: a press that lands on it passes over it within the
// same press, so that every press moves on to a picture that loads, whether the presses come
// within one tick or a tick apart, and whatever prepares the pictures.
TEST(KeySequences, ARightThatLandsOnAMissingFilePassesOverIt) {
  struct Case {
    const char* name;
    const char* script;
  } cases[] = {
      {"three Rights within one tick", "twtwRRR"},
      {"three Rights a tick apart", "twtwRwtRwtR"},
      {"two Rights within one tick, then one", "twtwRRwtwtR"},
  };
  for (Path path : {Path::Inline, Path::Worker}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (path == Path::Worker ? ", worker" : ", inline"));
      KeyShow s(path, kOrders[0], false, 2);
      s.Run(c.script);
      s.Drain();
      EXPECT_EQ(s.show->PendingCommands(), 0u);
      // Pictures 0, 1, then over the missing 2 to 3, then 4: each press moved once.
      EXPECT_EQ(s.started, (std::vector<int>{0, 1, 3, 4}));
    }
  }
}

// The screen changes while a picture that started waits for its start tone: that picture is laid
// out anew and drawn plainly on the next tick, as on a later tick of its own; it is not passed
// over, and Left goes back to the one before it.
TEST(KeySequences, AChangedScreenWhileTheStartToneIsMadeDrawsThatPicture) {
  KeyShow s(Path::Worker, kOrders[0], true);
  for (int i = 0; i < 10 && s.show->TickIndex() == 0; ++i) s.Run("wt");  // picture 0's step 0
  s.Run("ewot");  // picture 1 starts; its start tone is held back
  ASSERT_EQ(s.started, (std::vector<int>{0, 1}));
  ASSERT_TRUE(s.show->Waiting());
  const size_t logged = s.toneEffects.log.size();

  s.show->Reshape(ShowScreen{Size{800, 600}, nullptr});
  s.Run("Owt");
  ASSERT_GT(s.toneEffects.log.size(), logged);
  EXPECT_EQ(s.toneEffects.log.back().rfind("step 0 ", 0), 0u);
  EXPECT_EQ(s.Shown(), 1);
  EXPECT_EQ(s.show->CurrentPosition(), 1);
  EXPECT_EQ(s.show->EffectType(), 0);
  EXPECT_EQ(s.show->TickIndex(), 1);
  EXPECT_EQ(s.show->ImageRect().left, (800 - 102) / 2);

  s.Run("wLwtwt");
  EXPECT_EQ(s.Shown(), 0);
}

// The information line names the file whose picture it stands on, also for the last picture of a
// pass of the random table, after which the table is shuffled anew.
TEST(KeySequences, TheInformationLineNamesTheShownFileOverSeveralPassesOfTheRandomTable) {
  for (Path path : {Path::Inline, Path::Worker}) {
    SCOPED_TRACE(path == Path::Worker ? "worker" : "inline");
    KeyShow s(path, kOrders[1], false);
    size_t checked = 0;
    for (int i = 0; i < 4 * kPictures * s.effects.timing.TicksPerImage && checked < 4 * kPictures; ++i) {
      s.WaitWorker();
      const size_t before = s.started.size();
      s.Tick();
      if (s.started.size() == before) continue;
      ++checked;
      EXPECT_EQ(StringToUtf8(s.show->InfoText()), StringToUtf8(PictureName(s.Shown())))
          << "picture " << checked;
    }
    EXPECT_EQ(checked, 4u * kPictures);
  }
}

}  // namespace
}  // namespace glimm
