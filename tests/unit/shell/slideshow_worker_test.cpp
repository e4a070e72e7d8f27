// The show with its pictures prepared on a worker thread: the ticks that wait, the early start of
// a picture whose entry is known, and frames identical to those of the show that prepares each
// picture inside its tick.

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "core/software_canvas.h"
#include "gated_loader.h"
#include "imgcont/img_container.h"
#include "shell/show_adapters.h"
#include "shell/slideshow.h"
#include "show_fakes.h"

namespace glimm {
namespace {

using test::Factory;
using test::FakeEffects;
using test::FakeFiles;
using test::FakeHost;
using test::Gate;

const String kWork = u"C:\\work\\";

std::vector<String> Paths(int count) {
  std::vector<String> paths;
  for (int i = 0; i < count; ++i) paths.push_back(u"C:\\p\\" + IntToString(i) + u".jpg");
  return paths;
}

// A show over fakes whose pictures a gated worker prepares.
struct WorkerShow : test::FakeShow {
  std::shared_ptr<Gate> gate = std::make_shared<Gate>();
  std::map<String, Size> sizes;
  std::unique_ptr<WorkerPreparation> worker;

  WorkerShow(int pictures, int32_t order, int32_t fUseRandTbl) {
    settings.order = order;
    settings.fUseRandTbl = fUseRandTbl;
    for (const String& path : Paths(pictures)) {
      files.AddFile(path);
      // Widths 101, 102, ...: counted before the entry is made, so that no compiler's order of
      // evaluation changes them.
      const int width = 101 + static_cast<int>(sizes.size());
      sizes[path] = Size{width, 50};
    }
    ListFiles(Paths(pictures));
  }
  // The pictures come from the gated worker; the fake loader is never asked.
  Slideshow Make() {
    worker = std::make_unique<WorkerPreparation>(Factory(gate, sizes));
    return FakeShow::Make(worker.get());
  }
  size_t Loads() {
    std::lock_guard<std::mutex> lock(gate->mutex);
    return gate->loads.size();
  }
};

TEST(WorkerShow, TicksReturnAtOnceUntilThePictureIsReady) {
  WorkerShow s(5, 1, 0);  // plain random order: the entry is drawn on tick 0
  s.gate->Close();
  Slideshow show = s.Make();
  show.PrepareShow();
  for (int i = 0; i < 4; ++i) {
    show.SlideStep();
    EXPECT_TRUE(show.Waiting());
    EXPECT_TRUE(show.StepReady());
    EXPECT_EQ(show.TickIndex(), 0);
  }
  // One entry drawn and requested; no effect chosen, nothing drawn while waiting.
  s.gate->WaitEntered(1);
  EXPECT_EQ(s.Loads(), 1u);
  EXPECT_TRUE(s.effects.log.empty());
  EXPECT_TRUE(s.host.screen.log.empty());

  s.gate->Open();
  s.worker->WaitIdle();
  show.SlideStep();
  EXPECT_FALSE(show.Waiting());
  EXPECT_EQ(s.effects.log.size(), 2u);
  EXPECT_EQ(s.effects.log[0], "choose");
  EXPECT_EQ(s.effects.log[1].rfind("step 0 ", 0), 0u);
  EXPECT_EQ(show.TickIndex(), 1);
  // In plain random order the cursor holds the entry drawn last: the one now shown.
  EXPECT_EQ(show.CurrentPosition(), show.SlideIndex());
  EXPECT_EQ(s.Loads(), 1u);  // plain random order: nothing is prepared ahead
}

TEST(WorkerShow, KnownNextEntryIsPreparedWhenTheRevealEnds) {
  struct Case {
    int32_t order, fUseRandTbl;
  };
  for (const Case& c : {Case{0, 0}, Case{1, 1}}) {
    SCOPED_TRACE("order " + std::to_string(c.order));
    WorkerShow s(3, c.order, c.fUseRandTbl);
    s.gate->Close();
    Slideshow show = s.Make();
    show.PrepareShow();
    const StringList list = show.SlideList();
    show.SlideStep();  // tick 0 waits for the first picture, held at the gate
    ASSERT_TRUE(show.Waiting());
    s.gate->Open();
    s.worker->WaitIdle();
    for (int tick = 0; tick < s.effects.timing.TicksPerImage; ++tick) {
      show.SlideStep();
      ASSERT_FALSE(show.Waiting());
      s.worker->WaitIdle();
      // The step EffectFrames ends the reveal; only after it is the second picture prepared.
      EXPECT_EQ(s.Loads(), tick < s.effects.timing.EffectFrames ? 1u : 2u) << tick;
    }
    std::lock_guard<std::mutex> lock(s.gate->mutex);
    EXPECT_EQ(s.gate->loads, (std::vector<String>{list[0], list[1]}));
    EXPECT_EQ(show.TickIndex(), 0);
  }
  // The next picture then starts without a waiting tick.
  WorkerShow s(3, 0, 0);
  s.gate->Close();
  Slideshow show = s.Make();
  show.PrepareShow();
  show.SlideStep();
  ASSERT_TRUE(show.Waiting());
  s.gate->Open();
  s.worker->WaitIdle();
  for (int tick = 0; tick <= s.effects.timing.TicksPerImage; ++tick) {
    show.SlideStep();
    s.worker->WaitIdle();
  }
  EXPECT_FALSE(show.Waiting());
  EXPECT_EQ(show.CurrentPosition(), 1);
  EXPECT_EQ(show.TickIndex(), 1);
}

// Runs ticks (or the command, then ticks) until a picture has started.
void UntilStarted(Slideshow& show, WorkerShow& s, ShowCommand command = ShowCommand::None) {
  show.SlideStep();
  if (command != ShowCommand::None) show.Command(command);
  while (show.Waiting()) {
    s.worker->WaitIdle();
    show.SlideStep();
  }
}

TEST(WorkerShow, NextAfterTheRevealTakesThePicturePreparedAhead) {
  WorkerShow s(4, 0, 0);
  Slideshow show = s.Make();
  show.PrepareShow();
  UntilStarted(show, s);
  while (show.TickIndex() <= s.effects.timing.EffectFrames) show.SlideStep();
  s.worker->WaitIdle();  // the second picture is prepared
  ASSERT_EQ(s.Loads(), 2u);

  show.Command(ShowCommand::Next);
  EXPECT_FALSE(show.Waiting());
  EXPECT_EQ(show.CurrentPosition(), 1);
  EXPECT_EQ(show.TickIndex(), 1);
  s.worker->WaitIdle();
  EXPECT_EQ(s.Loads(), 2u);  // nothing decoded again
}

TEST(WorkerShow, PreviousWaitsForItsPictureThenShowsItPlainly) {
  WorkerShow s(4, 0, 0);
  Slideshow show = s.Make();
  show.PrepareShow();
  UntilStarted(show, s);
  UntilStarted(show, s, ShowCommand::Next);
  UntilStarted(show, s, ShowCommand::Next);
  ASSERT_EQ(show.CurrentPosition(), 2);

  s.gate->Close();
  show.SlideStep();
  show.Command(ShowCommand::Previous);
  EXPECT_TRUE(show.Waiting());
  EXPECT_EQ(show.CurrentPosition(), 2);
  show.SlideStep();
  EXPECT_TRUE(show.Waiting());
  s.gate->Open();
  s.worker->WaitIdle();
  show.SlideStep();
  EXPECT_FALSE(show.Waiting());
  EXPECT_EQ(show.CurrentPosition(), 1);
  EXPECT_EQ(show.EffectType(), 0);
  // Drawn where it stood, over the place of the picture it replaces.
  const int x1 = (1366 - 102) / 2, x2 = (1366 - 103) / 2, y = (728 - 50) / 2;  // widths 102, 103
  EXPECT_EQ(s.effects.log.back(), "step 0 at " + std::to_string(x1) + " " + std::to_string(y) + " erase " +
                                      std::to_string(x2) + " " + std::to_string(y) + " " +
                                      std::to_string(x2 + 103) + " " + std::to_string(y + 50));
}

// ---- Frames: the inline and the worker preparation give the same show ----

// Pictures drawn from their path: sizes, formats and pixels differ from picture to picture. Safe
// to call from any thread.
class PatternLoader : public SlideLoader {
 public:
  explicit PatternLoader(bool slow) : slow_(slow) {}
  bool LoadPicture(const String& path, Bitmap& target) override {
    if (slow_) std::this_thread::sleep_for(std::chrono::microseconds(300));
    if (path.find(u"broken") != String::npos) return false;
    const uint32_t seed = static_cast<uint32_t>(std::hash<String>{}(path));
    const int width = 40 + static_cast<int>(seed % 500), height = 30 + static_cast<int>((seed >> 9) % 300);
    const bool palette = (seed >> 20) % 4 == 0;
    if (!target.Create(width, height, palette ? PixelFormat::Bits8 : PixelFormat::Bits24)) return false;
    if (palette) {
      std::vector<PaletteEntry> entries(256);
      for (int i = 0; i < 256; ++i)
        entries[static_cast<size_t>(i)] = PaletteEntry{static_cast<uint8_t>(i), static_cast<uint8_t>(255 - i),
                                                       static_cast<uint8_t>(i * 7), 0};
      target.SetPalette(entries);
    }
    const int bytes = palette ? 1 : 3;
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width * bytes; ++x)
        target.ScanLine(y)[x] = static_cast<uint8_t>((x * 13 + y * 7 + seed) ^ (x * y));
    last_ = PictureInfo{width, height, palette ? 8 : 24};
    return true;
  }
  PictureInfo LastPicture() override { return last_; }

 private:
  bool slow_;
  PictureInfo last_;
};

class PatternTools : public PictureTools {
 public:
  SlideLoader& Loader() override { return loader_; }
  bool ToneConvert(Bitmap& target, const Bitmap& source, int kind) override {
    return images_.ToneConvert(target, source, kind);
  }

 private:
  PatternLoader loader_{true};
  ImgContainer images_;
};

class FrameHost : public SlideshowHost {
 public:
  explicit FrameHost(Size size) : size_(size) {
    frame.Create(size.width, size.height, PixelFormat::Bits32);
    canvas = std::make_unique<SoftwareCanvas>(frame);
  }
  Rect LayoutArea() override { return Rect{0, 0, size_.width, size_.height}; }
  int ScreenBits() override { return 32; }
  void ShowPointer(bool) override {}
  void ShowWarning(const String&, const String&) override {}
  void StartTimer(int32_t) override {}
  Canvas& Screen() override { return *canvas; }
  LocalTime Now() override { return LocalTime{2024, 5, 1, 13, 45, 7}; }
  int64_t SecondsSinceEpoch() override { return seconds; }
  void Beep() override {}

  Bitmap frame;
  std::unique_ptr<SoftwareCanvas> canvas;
  int64_t seconds = 1;

 private:
  Size size_;
};

struct TickRecord {
  uint64_t frameHash = 0;
  int32_t position = 0;
  int effect = 0;
  String infoText;
  bool operator==(const TickRecord&) const = default;
};

uint64_t HashFrame(const Bitmap& frame) {
  uint64_t h = 1469598103934665603ull;
  const uint8_t* bytes = frame.Bits();
  for (size_t i = 0; i < frame.ByteSize(); ++i) h = (h ^ bytes[i]) * 1099511628211ull;
  return h;
}

// Runs `ticks` ticks of a show and records each; with the worker, ticks that only wait for a
// picture are not counted (they draw nothing and draw nothing from the generator).
std::vector<TickRecord> RunShow(const SaverSettings& settings, const std::vector<String>& list, int64_t seed,
                                bool worker, int ticks) {
  FrameHost host(Size{320, 200});
  host.seconds = seed;
  Random random;
  ImgContainer images;
  EngineEffects effects(host.Screen(), random, images);
  PatternLoader inlineLoader(false);
  FakeFiles files;
  for (const String& path : list)
    if (path.find(u"missing") == String::npos) files.AddFile(path);
  files.SetLines(kWork + u"ImgSlst1.lst", list);
  std::unique_ptr<WorkerPreparation> preparation;
  if (worker)
    preparation = std::make_unique<WorkerPreparation>([] { return std::make_unique<PatternTools>(); });
  SlideshowParts parts;
  parts.host = &host;
  parts.loader = &inlineLoader;
  parts.effects = &effects;
  parts.random = &random;
  parts.files = files.Files();
  parts.preparation = preparation.get();
  Slideshow show(settings, std::move(parts));
  show.PrepareShow();

  std::vector<TickRecord> records;
  int waits = 0;
  while (static_cast<int>(records.size()) < ticks) {
    show.SlideStep();
    if (show.Waiting()) {
      EXPECT_TRUE(worker);
      if (++waits > 100000) break;
      std::this_thread::sleep_for(std::chrono::microseconds(50));
      continue;
    }
    records.push_back(
        TickRecord{HashFrame(host.frame), show.CurrentPosition(), show.EffectType(), show.InfoText()});
  }
  if (worker) EXPECT_GT(waits, 0);  // the worker path really waited
  return records;
}

TEST(WorkerShow, FramesAreThoseOfTheShowThatPreparesInsideTheTick) {
  struct Case {
    const char* name;
    int32_t order, fUseRandTbl, postion, StartImage, fDispFname, DispPosistion, jikan;
  };
  const Case cases[] = {
      {"in turn, centre, gray, overlay below", 0, 0, 0, 1, 1, 0, 2},
      {"random table, random place, random tone, overlay in a corner", 1, 1, 1, 5, 1, 3, 2},
      {"plain random, fit, sepia", 1, 0, 2, 2, 0, 0, 2},
      {"plain random, fit when larger, random tone, overlay top right", 1, 0, 3, 5, 1, 2, 1},
      {"in turn, fit when larger, black, every tick a new picture", 0, 0, 3, 0, 1, 1, 0},
  };
  std::vector<String> list = Paths(7);
  list.insert(list.begin() + 2, u"C:\\p\\broken.jpg");
  list.insert(list.begin() + 5, u"C:\\p\\missing.jpg");
  for (const Case& c : cases) {
    for (int64_t seed : {1, 77, 1700000000}) {
      SCOPED_TRACE(std::string(c.name) + " seed " + std::to_string(seed));
      SaverSettings settings;
      settings.WorkFolder = u"C:\\work";
      settings.order = c.order;
      settings.fUseRandTbl = c.fUseRandTbl;
      settings.postion = c.postion;
      settings.StartImage = c.StartImage;
      settings.fDispFname = c.fDispFname;
      settings.DispPosistion = c.DispPosistion;
      settings.fDispSize = 1;
      settings.fNowTime = 1;
      settings.jikan = c.jikan;
      settings.speed = 250;
      settings.fUseBGM = 0;
      const int ticks = 60;
      const std::vector<TickRecord> inlined = RunShow(settings, list, seed, false, ticks);
      const std::vector<TickRecord> worker = RunShow(settings, list, seed, true, ticks);
      ASSERT_EQ(inlined.size(), worker.size());
      int pictures = 0, skips = 0;
      for (size_t i = 0; i < inlined.size(); ++i) {
        ASSERT_EQ(inlined[i], worker[i])
            << "tick " << i << " picture " << inlined[i].position << " / " << worker[i].position;
        pictures += i > 0 && inlined[i].position >= 0 && inlined[i].position != inlined[i - 1].position;
        skips += inlined[i].position < 0;
      }
      EXPECT_GT(pictures, 2);
      if (c.order == 0) EXPECT_GT(skips, 0);
    }
  }
}

}  // namespace
}  // namespace glimm
