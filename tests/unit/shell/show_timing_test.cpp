// When things happen in the show with its pictures prepared on the worker, counted in ticks: the
// ticks that wait, a failed picture's one tick, a Left that goes further back at once, and the
// copies the worker makes (a start tone, a picture kept for Left) given back or made again when
// they must be.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "effects/start_tone.h"
#include "gated_loader.h"
#include "shell/slideshow.h"
#include "show_fakes.h"

namespace glimm {
namespace {

using test::PicturePath;

// A show over the fakes whose pictures come from the gated worker (the same sizes as the fake
// loader's, so the same show runs inline); `broken` entries are listed and exist but do not load.
struct TimingShow : test::FakeShow {
  std::shared_ptr<test::Gate> gate = std::make_shared<test::Gate>();
  std::unique_ptr<WorkerPreparation> worker;

  TimingShow(int pictures, std::vector<int> broken = {}) {
    std::vector<String> list;
    for (int i = 0; i < pictures; ++i) {
      if (std::find(broken.begin(), broken.end(), i) != broken.end())
        files.AddFile(PicturePath(i));
      else
        AddPicture(PicturePath(i), Size{101 + i, 50});
      list.push_back(PicturePath(i));
    }
    ListFiles(list);
    effects.timing = EffectTiming{6, 2};
  }
  Slideshow MakeOnWorker(PicturePreparation* preparation = nullptr) {
    worker = std::make_unique<WorkerPreparation>(test::Factory(gate, loader.sizes));
    return Make(preparation ? preparation : worker.get());
  }
  // A tick, the command (if any), then ticks until a picture has started; the worker finishes
  // between two ticks.
  void UntilStarted(Slideshow& show, ShowCommand command = ShowCommand::None) {
    show.SlideStep();
    if (command != ShowCommand::None) show.Command(command);
    while (show.Waiting()) {
      worker->WaitIdle();
      show.SlideStep();
    }
  }
};

// What a tick did: waited for a picture, found the chosen one failed, or drew picture P's tick T.
std::string Describe(const Slideshow& show) {
  if (show.Waiting()) return "wait";
  if (show.CurrentPosition() < 0) return "failed";
  return std::to_string(show.CurrentPosition()) + "@" + std::to_string(show.TickIndex());
}

// The ticks of a show that prepares inside the tick, and of the same show on a worker that
// finishes between two ticks. The worker's show waits one tick for a picture chosen on its tick 0
// that was not prepared ahead (the first one; in plain random order every one), and no more: a
// failed picture costs one tick there too, the next one being chosen on that tick.
TEST(ShowTiming, TheWorkersShowWaitsOneTickForAPictureNotPreparedAheadAndAFailureCostsOneTick) {
  struct Case {
    const char* name;
    int32_t order, fUseRandTbl;
    bool everyChoiceWaits;
  };
  const Case cases[] = {
      {"in turn", 0, 0, false}, {"shuffled table", 1, 1, false}, {"plain random", 1, 0, true}};
  for (const Case& c : cases) {
    for (int64_t seconds : {1, 2, 3}) {
      SCOPED_TRACE(std::string(c.name) + " seed " + std::to_string(seconds));
      const auto setUp = [&](TimingShow& s) {
        s.settings.order = c.order;
        s.settings.fUseRandTbl = c.fUseRandTbl;
        s.host.seconds = seconds;
      };
      TimingShow inlined(6, {1, 2, 4});
      setUp(inlined);
      Slideshow inlineShow = inlined.Make();
      inlineShow.PrepareShow();
      std::vector<std::string> expected;
      int failures = 0;
      bool lastFailed = false;
      uint64_t starts = 0;
      for (int tick = 0; tick < 80; ++tick) {
        inlineShow.SlideStep();
        const bool failed = inlineShow.CurrentPosition() < 0;
        const bool chose = failed || inlineShow.PictureStarts() != starts;
        if (chose && !lastFailed && (c.everyChoiceWaits || tick == 0)) expected.push_back("wait");
        expected.push_back(Describe(inlineShow));
        failures += failed;
        lastFailed = failed;
        starts = inlineShow.PictureStarts();
      }
      ASSERT_GT(failures, 2);

      TimingShow s(6, {1, 2, 4});
      setUp(s);
      Slideshow show = s.MakeOnWorker();
      show.PrepareShow();
      std::vector<std::string> ticks;
      while (ticks.size() < expected.size()) {
        show.SlideStep();
        s.worker->WaitIdle();
        ticks.push_back(Describe(show));
      }
      EXPECT_EQ(ticks, expected);
    }
  }
}

// Walking back: a Left while the picture of the last step back is still being prepared goes one
// further back at once (that picture is not wanted any more); it does not wait for it.
TEST(ShowTiming, AFurtherLeftGoesBackAtOnceWhileThePictureOfTheLastStepBackIsPrepared) {
  TimingShow s(5);
  Slideshow show = s.MakeOnWorker();
  show.PrepareShow();
  s.UntilStarted(show);
  for (int i = 0; i < 3; ++i) s.UntilStarted(show, ShowCommand::Next);
  ASSERT_EQ(show.CurrentPosition(), 3);
  s.worker->WaitIdle();  // picture 2 is kept before it
  show.SlideStep();
  show.Command(ShowCommand::Previous);
  ASSERT_EQ(show.CurrentPosition(), 2);

  s.gate->Close();  // picture 1, the next step back, is held at the gate
  show.SlideStep();
  show.Command(ShowCommand::Previous);
  show.SlideStep();
  ASSERT_TRUE(show.Waiting());
  ASSERT_EQ(show.CurrentPosition(), 2);
  show.Command(ShowCommand::Previous);  // one further back, now
  EXPECT_EQ(show.PendingCommands(), 0u);

  s.gate->Open();
  std::vector<std::string> ticks;
  for (int tick = 0; tick < 3; ++tick) {
    s.worker->WaitIdle();
    show.SlideStep();
    ticks.push_back(Describe(show));
  }
  // Picture 0 on the first tick that finds it ready; picture 1 never comes.
  EXPECT_EQ(ticks, (std::vector<std::string>{"0@1", "0@2", "0@3"}));
  EXPECT_EQ(show.PendingCommands(), 0u);
}

// The information line in a corner is written into the picture. Such a picture is not kept for
// Left: Left shows it prepared again from its file, with only the line of its new start in it.
// The canvas below marks the picture's first byte with one bit per distinct line written into it.
std::map<String, int>& LineBits() {
  static std::map<String, int> bits;
  return bits;
}

class MarkingCanvas : public Canvas {
 public:
  explicit MarkingCanvas(Bitmap& target) : target_(target) {}
  void FillRect(const Rect&, ColorRef) override {}
  void CopyPiece(int, int, const Bitmap&, const Rect&) override {}
  void DrawBitmap(int, int, const Bitmap&) override {}
  void DrawBitmapBlended(int, int, const Bitmap&, int) override {}
  void SetClip(const ClipRegion*) override {}
  void SetFont(const FontSpec&) override {}
  // Like a line drawn with a clear background: what was drawn there before stays where the new
  // line leaves it.
  void WriteText(int, int, const String& text, bool) override {
    auto [it, added] = LineBits().emplace(text, static_cast<int>(LineBits().size()));
    target_.ScanLine(0)[0] |= static_cast<uint8_t>(1u << (it->second % 8));
  }
  Size TextExtent(const String& text) override { return Size{8 * static_cast<int>(text.size()), 16}; }
  int FontHeight() override { return 16; }
  void RealizePalette(const Bitmap&) override {}

 private:
  Bitmap& target_;
};

struct MarkingCanvasScope {
  MarkingCanvasScope() {
    LineBits().clear();
    SetBitmapCanvasMaker(
        [](Bitmap& target) -> std::unique_ptr<Canvas> { return std::make_unique<MarkingCanvas>(target); });
  }
  ~MarkingCanvasScope() { SetBitmapCanvasMaker(nullptr); }
};

TEST(ShowTiming, LeftShowsAPictureWithACornerLineWithoutTheLineOfItsLastShowing) {
  const MarkingCanvasScope marking;
  TimingShow s(4);
  s.settings.fDispFname = 1;
  s.settings.DispPosistion = 3;  // a corner
  s.settings.fNowTime = 1;       // so that each start writes another line
  Slideshow show = s.MakeOnWorker();
  show.PrepareShow();
  s.UntilStarted(show);
  const String firstLine = show.InfoText();
  EXPECT_EQ(show.Picture().ScanLine(0)[0], 1 << LineBits().at(firstLine));
  s.host.now.second = 30;
  s.UntilStarted(show, ShowCommand::Next);
  ASSERT_EQ(show.CurrentPosition(), 1);
  s.worker->WaitIdle();  // picture 0 is prepared again for Left

  s.host.now.second = 50;
  show.SlideStep();
  show.Command(ShowCommand::Previous);
  ASSERT_FALSE(show.Waiting());
  ASSERT_EQ(show.CurrentPosition(), 0);
  const String line = show.InfoText();
  ASSERT_NE(line, firstLine);
  EXPECT_EQ(show.Picture().ScanLine(0)[0], 1 << LineBits().at(line))
      << "the line of its first showing is in it";
}

// The start tone's copy, made on the worker with the picture, goes back to the worker to be freed
// in the tick of step 0 that drew it, picture after picture.
class ToneEffects : public test::FakeEffects {
 public:
  int toneCode = -1;
  std::vector<const Bitmap*> handed;
  int ChooseStartTone() override { return toneCode; }
  // Drawn by step 0 and let go of, as the engine does.
  void SetPreparedTone(std::shared_ptr<const Bitmap> toned) override { handed.push_back(toned.get()); }
};

// The worker, with the bitmaps given back to it listed.
class DisposeLog : public PicturePreparation {
 public:
  explicit DisposeLog(PicturePreparation& inner) : inner_(inner) {}
  std::vector<const Bitmap*> disposed;
  void Request(PrepareRequest request) override { inner_.Request(std::move(request)); }
  std::optional<PreparedPicture> Take(uint64_t ticket) override { return inner_.Take(ticket); }
  bool Ready(uint64_t ticket) const override { return inner_.Ready(ticket); }
  void Discard(uint64_t ticket) override { inner_.Discard(ticket); }
  bool Background() const override { return inner_.Background(); }
  void Dispose(std::shared_ptr<const Bitmap> bitmap) override {
    disposed.push_back(bitmap.get());
    inner_.Dispose(std::move(bitmap));
  }
  void BeginTick() override { inner_.BeginTick(); }
  void EndTick() override { inner_.EndTick(); }
  void BeginDrawingMuch() override { inner_.BeginDrawingMuch(); }
  void EndDrawingMuch() override { inner_.EndDrawingMuch(); }

 private:
  PicturePreparation& inner_;
};

TEST(ShowTiming, TheStartTonesCopyGoesBackToTheWorkerInTheTickOfStepZero) {
  TimingShow s(3);
  s.settings.StartImage = 2;  // sepia, made with the picture
  ToneEffects effects;
  effects.timing = s.effects.timing;
  effects.toneCode = FixedToneCode(s.settings.StartImage, s.host.bits);
  s.worker = std::make_unique<WorkerPreparation>(test::Factory(s.gate, s.loader.sizes));
  DisposeLog log(*s.worker);
  SlideshowParts parts = s.Parts(&log);
  parts.effects = &effects;
  Slideshow show(s.settings, std::move(parts));
  show.PrepareShow();
  for (int picture = 0; picture < 3; ++picture) {
    log.disposed.clear();
    s.UntilStarted(show);
    ASSERT_EQ(show.TickIndex(), 1) << "picture " << picture;
    ASSERT_EQ(effects.handed.size(), static_cast<size_t>(picture + 1));
    ASSERT_NE(effects.handed.back(), nullptr);
    EXPECT_EQ(std::count(log.disposed.begin(), log.disposed.end(), effects.handed.back()), 1)
        << "picture " << picture;
    while (show.TickIndex() != 0) show.SlideStep();
  }
}

}  // namespace
}  // namespace glimm
