// A key script replayed headless: the same script gives the same ticks on every run, however long
// the worker takes over each picture, and in the orders whose next picture is known ahead the
// worker's ticks are those of the show that prepares each picture inside its tick.

#include "shell/key_script.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "imgcont/img_container.h"
#include "shell/slideshow.h"
#include "show_fakes.h"

namespace glimm {
namespace {

constexpr int kPictures = 6;
constexpr int kTicks = 70;
// Quick presses, presses in a reveal and after it, Left, and a pause.
constexpr char kScript[] = "2:right,2:right,5:right,9:left,12:right,30:pause,33:pause,50:right,51:right";

String PicturePath(int i) { return u"C:\\p\\" + IntToString(i) + u".jpg"; }

// Pictures (24-bit, 101 + i wide) that take `delayMs` to decode; the start tones as the image
// container makes them.
class SlowTools : public PictureTools, public SlideLoader {
 public:
  explicit SlowTools(int delayMs) : delayMs_(delayMs) {}
  SlideLoader& Loader() override { return *this; }
  bool ToneConvert(Bitmap& target, const Bitmap& source, int kind) override {
    return images_.ToneConvert(target, source, kind);
  }
  bool LoadPicture(const String& path, Bitmap& target, const DisplayColour&) override {
    std::this_thread::sleep_for(std::chrono::milliseconds(delayMs_));
    const int width = 101 + std::stoi(StringToUtf8(path.substr(5)));
    last_ = PictureInfo{width, 50, 24};
    return target.Create(width, 50, PixelFormat::Bits24);
  }
  PictureInfo LastPicture() override { return last_; }

 private:
  int delayMs_;
  ImgContainer images_;
  PictureInfo last_;
};

// Every picture gets a start tone, never known ahead: on the worker, step 0 waits for it.
class ToneEffects : public test::FakeEffects {
 public:
  int ChooseStartTone() override { return 1; }
};

struct Order {
  const char* name;
  int32_t order, fUseRandTbl;
};
constexpr Order kOrders[] = {{"in turn", 0, 0}, {"random table", 1, 1}, {"plain random", 1, 0}};

// What each counted tick shows: the picture, its effect and its tick.
std::vector<std::string> Replay(const Order& order, bool startTones, int delayMs, bool onWorker) {
  test::FakeShow s;
  ToneEffects toneEffects;
  s.settings.order = order.order;
  s.settings.fUseRandTbl = order.fUseRandTbl;
  std::vector<String> lines;
  for (int i = 0; i < kPictures; ++i) {
    s.AddPicture(PicturePath(i), Size{101 + i, 50});
    lines.push_back(PicturePath(i));
  }
  s.ListFiles(lines);
  std::unique_ptr<WorkerPreparation> worker;
  if (onWorker)
    worker = std::make_unique<WorkerPreparation>([delayMs] { return std::make_unique<SlowTools>(delayMs); });
  SlideshowParts parts = s.Parts(worker.get());
  if (startTones) {
    s.settings.StartImage = 5;  // random: drawn when the picture starts
    parts.effects = &toneEffects;
  }
  Slideshow show(s.settings, parts);
  show.PrepareShow();
  KeyScript keys;
  EXPECT_TRUE(ParseKeyScript(kScript, &keys));
  std::vector<std::string> ticks;
  EXPECT_TRUE(RunKeyScript(show, worker.get(), keys, kTicks, [&](int tick) {
    ticks.push_back(std::to_string(tick) + ": picture " + std::to_string(show.CurrentPosition()) +
                    " effect " + std::to_string(show.EffectType()) + " tick " +
                    std::to_string(show.TickIndex()));
    return true;
  }));
  return ticks;
}

TEST(KeyScript, TheSameScriptGivesTheSameTicksOnEveryRunWhateverTheDecodeTakes) {
  for (const Order& order : kOrders) {
    for (bool startTones : {false, true}) {
      SCOPED_TRACE(std::string(order.name) + (startTones ? ", start tones" : ""));
      const std::vector<std::string> first = Replay(order, startTones, 0, true);
      ASSERT_EQ(first.size(), static_cast<size_t>(kTicks));
      for (int delayMs : {12, 0, 12}) {
        SCOPED_TRACE("decode " + std::to_string(delayMs) + " ms");
        EXPECT_EQ(Replay(order, startTones, delayMs, true), first);
      }
    }
  }
}

// Where the next picture is known ahead, the worker has it ready for every key and tick.
TEST(KeyScript, OnTheWorkerTheTicksAreThoseOfTheShowThatPreparesInsideTheTick) {
  for (const Order& order : {kOrders[0], kOrders[1]}) {
    SCOPED_TRACE(order.name);
    const std::vector<std::string> inside = Replay(order, false, 0, false);
    for (int delayMs : {0, 12}) {
      SCOPED_TRACE("decode " + std::to_string(delayMs) + " ms");
      EXPECT_EQ(Replay(order, false, delayMs, true), inside);
    }
  }
}

TEST(KeyScript, ScriptsThatDoNotParse) {
  KeyScript keys;
  EXPECT_TRUE(ParseKeyScript("", &keys));
  EXPECT_TRUE(ParseKeyScript("0:right,3:left,3:pause", &keys));
  EXPECT_EQ(keys.size(), 3u);
  EXPECT_EQ(keys.count(3), 2u);
  for (const char* bad : {"3", ":right", "3:up", "-1:right"}) {
    SCOPED_TRACE(bad);
    KeyScript none;
    EXPECT_FALSE(ParseKeyScript(bad, &none));
  }
}

}  // namespace
}  // namespace glimm
