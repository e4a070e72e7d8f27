#include "shell/slideshow.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "effects/recording_canvas.h"
#include "imgcont/img_container.h"
#include "shell/show_adapters.h"
#include "show_fakes.h"

namespace glimm {
namespace {

using test::FakeEffects;
using test::FakeLoader;

const String kWork = u"C:\\work\\";

// One show over fakes: pictures listed in ImgSlst1.lst, all of them loadable unless told.
struct Show : test::FakeShow {
  Show() { settingsFolder = u"C:\\Users\\me\\AppData\\Roaming\\Zelvan\\Glimm64S\\"; }
};

TEST(PrepareShow, EmptyListWarnsWithThePointerShownAndTheShowStaysBlack) {
  Show s;
  Slideshow show = s.Make();
  show.PrepareShow();
  EXPECT_EQ(s.host.events,
            (std::vector<std::string>{
                "pointer off", "pointer on",
                "warning 警告 画像ファイルがありません\n\n    画像ファイルを確認して下さい。!!",
                "pointer off", "timer 125"}));
  EXPECT_EQ(s.host.pointerShown, 0);
  EXPECT_TRUE(show.StepReady());
  for (int i = 0; i < 5; ++i) show.SlideStep();
  EXPECT_TRUE(s.loader.loads.empty());
  EXPECT_TRUE(s.effects.log.empty());
}

TEST(PrepareShow, EmptyWorkFolderReadsTheListsFromTheSettingsFolder) {
  Show s;
  s.settings.WorkFolder = u"";
  s.AddPicture(u"C:\\p\\a.jpg", {10, 10});
  s.files.SetLines(u"C:\\Users\\me\\AppData\\Roaming\\Zelvan\\Glimm64S\\ImgSlst1.lst", {u"C:\\p\\a.jpg"});
  Slideshow show = s.Make();
  show.PrepareShow();
  EXPECT_EQ(show.Lists().WorkFolder(), u"C:\\Users\\me\\AppData\\Roaming\\Zelvan\\Glimm64S\\");
  EXPECT_EQ(show.Lists().SlideCount(), 1);
}

TEST(PrepareShow, FoldersThatDoNotExistAreSkipped) {
  Show s;
  s.settings.howtosel = 1;
  s.AddPicture(u"E:\\pics\\a.png", {10, 10});
  s.AddPicture(u"E:\\pics\\b.jpg", {10, 10});
  s.files.SetLines(kWork + u"ImgSlst2.lst", {u"\\\\server\\offline", u"E:\\pics", u"Z:\\unplugged"});
  Slideshow show = s.Make();
  show.PrepareShow();
  EXPECT_EQ(show.Lists().SlideList(), (StringList{u"E:\\pics\\b.jpg", u"E:\\pics\\a.png"}));
  EXPECT_EQ(std::count(s.host.events.begin(), s.host.events.end(), "pointer on"), 0);
}

TEST(PrepareShow, FoldersThatCannotBeOpenedAreNamedInTheEmptyListWarning) {
  struct Case {
    const char* name;
    std::vector<String> folders;
    std::string warning;  // after the empty-list text; "" for none
  } cases[] = {
      {"one unplugged disk", {u"Z:\\unplugged"}, "\n\n次のフォルダが見つかりません:\n    Z:\\unplugged"},
      {"an empty folder beside it",
       {u"E:\\empty", u"\\\\server\\off"},
       "\n\n次のフォルダが見つかりません:\n    \\\\server\\off"},
      {"only an empty folder", {u"E:\\empty"}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Show s;
    s.settings.howtosel = 1;
    s.files.AddFolder(u"E:\\empty");
    s.files.SetLines(kWork + u"ImgSlst2.lst", c.folders);
    Slideshow show = s.Make();
    show.PrepareShow();
    EXPECT_EQ(show.Lists().SlideCount(), 0);
    EXPECT_EQ(s.host.events,
              (std::vector<std::string>{
                  "pointer off", "pointer on",
                  "warning 警告 画像ファイルがありません\n\n    画像ファイルを確認して下さい。!!" + c.warning,
                  "pointer off", "timer 125"}));
  }
}

TEST(PrepareShow, ManyFoldersThatCannotBeOpenedAreCountedAfterTheFirstTen) {
  StringList folders;
  for (int i = 0; i < 13; ++i) folders.push_back(u"Z:\\gone" + IntToString(i));
  const String text = EmptyListWarning(folders);
  EXPECT_NE(text.find(u"\n    Z:\\gone9\n    ほか 3 個"), String::npos) << StringToUtf8(text);
  EXPECT_EQ(text.find(u"gone10"), String::npos);
}

// Lists built elsewhere: the ticks do nothing until they are known, and the show starts on the
// first tick after; an empty list is reported then.
TEST(PrepareShow, ListsBuiltElsewhereStartTheShowOnceKnown) {
  for (bool empty : {false, true}) {
    SCOPED_TRACE(empty ? "empty" : "two pictures");
    Show s;
    s.AddPicture(u"C:\\p\\a.jpg", {10, 10});
    s.AddPicture(u"C:\\p\\b.jpg", {10, 10});
    std::shared_ptr<const BuiltLists> known;
    SlideshowParts parts = s.Parts();
    parts.builtLists = [&known] { return known; };
    Slideshow show(s.settings, std::move(parts));
    show.PrepareShow();
    EXPECT_EQ(s.host.events, (std::vector<std::string>{"pointer off", "timer 125"}));
    for (int i = 0; i < 3; ++i) show.SlideStep();
    EXPECT_TRUE(s.loader.loads.empty());
    EXPECT_EQ(s.files.listCalls, 0);
    auto built = std::make_shared<BuiltLists>();
    if (!empty) built->slides = {u"C:\\p\\a.jpg", u"C:\\p\\b.jpg"};
    known = built;
    show.SlideStep();
    if (empty) {
      EXPECT_EQ(s.host.events.back(), "pointer off");
      EXPECT_EQ(std::count(s.host.events.begin(), s.host.events.end(),
                           "warning 警告 画像ファイルがありません\n\n    画像ファイルを確認して下さい。!!"),
                1);
      EXPECT_TRUE(s.loader.loads.empty());
    } else {
      EXPECT_EQ(s.loader.loads, (std::vector<String>{u"C:\\p\\a.jpg"}));
      EXPECT_EQ(show.CurrentPosition(), 0);
    }
  }
}

// The word that lists built elsewhere are known steps the show at once while its first picture
// waits for them, and starts its timer again; once a tick has started the picture, or has taken
// the lists, the word changes nothing.
TEST(PrepareShow, ListsKnownStartTheFirstPictureAtOnceAndTheTimerAgain) {
  struct Case {
    const char* name;
    bool knownAtPrepare;  // published before PrepareShow took them
    int ticksBefore;      // before the word comes
    bool lastTickTakes;   // published before the last of those ticks
    bool empty;           // the lists hold no picture
    bool laterLists;      // the check published other lists before the word was handled
    bool steps;
  } cases[] = {
      {"known after three ticks", false, 3, false, false, false, true},
      {"known before the show was prepared, no tick yet", true, 0, false, false, false, true},
      {"a tick started the first picture", true, 1, false, false, false, false},
      {"a tick started the first picture, other lists since", true, 1, false, false, true, false},
      {"a tick took lists without pictures", false, 2, true, true, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Show s;
    s.AddPicture(u"C:\\p\\a.jpg", {10, 10});
    s.AddPicture(u"C:\\p\\b.jpg", {10, 10});
    auto built = std::make_shared<BuiltLists>();
    if (!c.empty) built->slides = {u"C:\\p\\a.jpg", u"C:\\p\\b.jpg"};
    std::shared_ptr<const BuiltLists> known;
    if (c.knownAtPrepare) known = built;
    SlideshowParts parts = s.Parts();
    parts.builtLists = [&known] { return known; };
    Slideshow show(s.settings, std::move(parts));
    show.PrepareShow();
    for (int i = 0; i < c.ticksBefore; ++i) {
      if (c.lastTickTakes && i == c.ticksBefore - 1) known = built;
      show.SlideStep();
    }
    known = c.laterLists ? std::make_shared<BuiltLists>(*built) : built;
    const uint64_t startsBefore = show.PictureStarts();
    const int32_t tickBefore = show.TickIndex();
    s.host.events.clear();
    EXPECT_EQ(show.ListsKnown(), c.steps);
    if (c.steps) {
      EXPECT_EQ(s.loader.loads, (std::vector<String>{u"C:\\p\\a.jpg"}));
      EXPECT_EQ(show.PictureStarts(), 1u);
      EXPECT_EQ(show.TickIndex(), 1);
      // The next tick comes a whole period after this step.
      ASSERT_FALSE(s.host.events.empty());
      EXPECT_EQ(s.host.events.back(), "timer 125");
    } else {
      EXPECT_EQ(show.PictureStarts(), startsBefore);
      EXPECT_EQ(show.TickIndex(), tickBefore);
      EXPECT_TRUE(s.host.events.empty());
    }
  }
}

TEST(PrepareShow, RandomTableShufflesTheListOnce) {
  Show s;
  s.settings.order = 1;
  s.settings.fUseRandTbl = 1;
  std::vector<String> lines;
  for (int i = 0; i < 20; ++i) lines.push_back(u"C:\\p\\" + IntToString(i) + u".jpg");
  s.ListFiles(lines);
  Slideshow show = s.Make();
  show.PrepareShow();
  EXPECT_NE(show.Lists().SlideList(), lines);
  StringList sorted = show.Lists().SlideList();
  std::sort(sorted.begin(), sorted.end());
  std::sort(lines.begin(), lines.end());
  EXPECT_EQ(sorted, lines);
}

TEST(SlideStep, UnloadablePicturesAreSkippedOneTickEach) {
  Show s;
  s.files.AddFile(u"C:\\p\\broken.jpg");  // exists but does not decode
  s.AddPicture(u"C:\\p\\good.jpg", {10, 10});
  s.ListFiles({u"C:\\p\\missing.jpg", u"C:\\p\\broken.jpg", u"", u"C:\\p\\good.jpg"});
  Slideshow show = s.Make();
  show.PrepareShow();
  for (int tick = 0; tick < 3; ++tick) {
    show.SlideStep();
    EXPECT_EQ(show.TickIndex(), 0);
    EXPECT_TRUE(show.StepReady());
    EXPECT_TRUE(s.effects.log.empty());
  }
  show.SlideStep();
  EXPECT_EQ(s.loader.loads, (std::vector<String>{u"C:\\p\\broken.jpg", u"C:\\p\\good.jpg"}));
  EXPECT_EQ(show.TickIndex(), 1);
  EXPECT_EQ(s.effects.log.front(), "choose");
}

TEST(SlideStep, FitPlacementScalesAndCentres) {
  Show s;
  s.settings.postion = 2;
  s.host.area = Rect{0, 0, 1366, 768};
  s.AddPicture(u"C:\\p\\wide.jpg", {1000, 500});
  s.ListFiles({u"C:\\p\\wide.jpg"});
  Slideshow show = s.Make();
  show.PrepareShow();
  show.SlideStep();
  EXPECT_EQ(show.Picture().Width(), 1370);
  EXPECT_EQ(show.Picture().Height(), 685);
  EXPECT_EQ(show.ImageRect(), (Rect{-2, 41, 1368, 726}));
  EXPECT_EQ(show.EraseRect(), (Rect{0, 0, 1366, 768}));
  EXPECT_EQ(s.effects.log.back(), "step 0 at -2 41 erase 0 0 1366 768");
}

TEST(SlideStep, EraseRectIsThePreviousPictureUnlessTheOverlayIsOn) {
  for (int32_t overlay : {0, 1}) {
    SCOPED_TRACE(overlay);
    Show s;
    s.settings.fDispFname = overlay;
    s.effects.timing = EffectTiming{3, 2};
    s.host.area = Rect{0, 0, 800, 600};
    s.AddPicture(u"C:\\p\\a.jpg", {200, 100});
    s.AddPicture(u"C:\\p\\b.jpg", {100, 300});
    s.ListFiles({u"C:\\p\\a.jpg", u"C:\\p\\b.jpg"});
    Slideshow show = s.Make();
    show.PrepareShow();
    show.SlideStep();
    EXPECT_EQ(show.ImageRect(), (Rect{300, 250, 500, 350}));
    EXPECT_EQ(show.EraseRect(), overlay ? (Rect{0, 0, 800, 600}) : Rect{});
    show.SlideStep();
    show.SlideStep();
    show.SlideStep();  // the next picture
    EXPECT_EQ(show.ImageRect(), (Rect{350, 150, 450, 450}));
    EXPECT_EQ(show.EraseRect(), overlay ? (Rect{0, 0, 800, 600}) : (Rect{300, 250, 500, 350}));
  }
}

TEST(SlideStep, OverlayBelowThePictureOnTheScreenEveryTick) {
  Show s;
  s.settings.fDispFname = 1;
  s.settings.fNowTime = 1;
  s.settings.fDispSize = 1;
  s.settings.FontStyle = 3;
  s.effects.timing = EffectTiming{4, 2};
  s.host.area = Rect{0, 0, 400, 300};
  s.AddPicture(u"C:\\p\\cat.jpg", {100, 290});
  s.ListFiles({u"C:\\p\\cat.jpg"});
  Slideshow show = s.Make();
  show.PrepareShow();
  for (int i = 0; i < 4; ++i) show.SlideStep();
  const std::string line = "text 150 284 2024/05/01 13:45:07 cat.jpg(100*290*24) opaque bold italic";
  EXPECT_EQ(s.host.screen.log, std::vector<std::string>(4, line));
  EXPECT_EQ(s.effects.log, (std::vector<std::string>{"choose", "step 0 at 150 5 erase 0 0 400 300",
                                                     "step 1 at 150 5 erase 0 0 400 300",
                                                     "step 2 at 150 5 erase 0 0 400 300"}));
}

TEST(SlideStep, OverlayBelowThePictureStaysWhollyInsideTheArea) {
  // At 192 DPI the substituted font's line is 29 pixels high for a nominal 27; a panorama fitted
  // to a whole percent is 20 pixels wider than the area on each side.
  struct Case {
    Size picture;
    std::string line;
  } cases[] = {
      {{1080, 1080}, "text 420 1051 a.jpg opaque"},  // fills the height: the line's bottom at 1080
      {{9800, 200}, "text 0 560 a.jpg opaque"},      // 1960 wide at 20%, from x = -20
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    Show s;
    s.settings.fDispFname = 1;
    s.settings.FontStyle = 0;
    s.settings.postion = 2;
    s.host.area = Rect{0, 0, 1920, 1080};
    s.host.screen.fontHeight = 27;
    s.host.screen.lineHeight = 29;
    s.AddPicture(u"C:\\p\\a.jpg", c.picture);
    s.ListFiles({u"C:\\p\\a.jpg"});
    Slideshow show = s.Make();
    show.PrepareShow();
    show.SlideStep();
    ASSERT_EQ(s.host.screen.log.size(), 1u);
    EXPECT_EQ(s.host.screen.log[0], c.line);
  }
}

TEST(SlideStep, OverlayInACornerIsWrittenIntoThePicture) {
  Show s;
  s.settings.fDispFname = 1;
  s.settings.DispPosistion = 3;
  s.settings.FontColor = 0x0000FF;  // red
  s.AddPicture(u"C:\\p\\a.jpg", {200, 100});
  s.ListFiles({u"C:\\p\\a.jpg"});
  Slideshow show = s.Make();
  show.PrepareShow();
  show.SlideStep();
  EXPECT_EQ(show.InfoText(), u"a.jpg");
  EXPECT_TRUE(s.host.screen.log.empty());  // measured on the screen, written into the picture
  const Bitmap& picture = show.Picture();
  int red = 0, redOutside = 0;
  for (int y = 0; y < picture.Height(); ++y)
    for (int x = 0; x < picture.Width(); ++x) {
      bool isRed = (picture.PixelArgb(x, y) & 0xFFFFFF) == 0xFF0000;
      bool inCorner = x >= 200 - 5 * 8 && y >= 100 - 16;
      (inCorner ? red : redOutside) += isRed;
    }
  EXPECT_GT(red, 0);
  EXPECT_EQ(redOutside, 0);
}

TEST(SlideStep, PictureStartsFollowTheTickCount) {
  Show s;
  s.effects.timing = EffectTiming{3, 2};
  s.AddPicture(u"C:\\p\\a.jpg", {10, 10});
  s.AddPicture(u"C:\\p\\b.jpg", {10, 10});
  s.AddPicture(u"C:\\p\\c.jpg", {10, 10});
  s.ListFiles({u"C:\\p\\a.jpg", u"C:\\p\\b.jpg", u"C:\\p\\c.jpg"});
  Slideshow show = s.Make();
  show.PrepareShow();
  for (int i = 0; i < 12; ++i) show.SlideStep();
  EXPECT_EQ(s.loader.loads,
            (std::vector<String>{u"C:\\p\\a.jpg", u"C:\\p\\b.jpg", u"C:\\p\\c.jpg", u"C:\\p\\a.jpg"}));
}

// The timing through the real engine: timer period, picture starts and the steps drawn.
TEST(SlideStep, TimingThroughTheEngine) {
  struct Case {
    int32_t jikan, speed, KoukaRitu;
    int32_t period, T, N;
  } cases[] = {
      {5, 125, 66, 125, 40, 24},
      {5, 0, 66, 125, 40, 24},
      {99, 125, 66, 125, 720, 473},
      {1, 125, 66, 125, 8, 3},
      {5, 125, 10, 125, 40, 2},
      {5, 125, 90, 125, 40, 34},
      {5, 10000, 66, 10000, 1, 2},
      {0, 125, 66, 125, 0, 2},
      {-7, 125, 66, 125, 0, 2},
      {5, -40, 66, 125, 40, 24},
      {5, 2147483647, 66, 2147483647, 1, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.jikan << " s, " << c.speed << " ms, " << c.KoukaRitu << " %");
    test::FakeShow s;
    RecordingCanvas recorder;
    ImgContainer images;
    EngineEffects effects(s.host.screen, s.random, images);
    effects.Engine().SetTrace(&recorder);
    s.AddPicture(u"C:\\p\\a.bmp", Size{8, 8});
    s.ListFiles({u"C:\\p\\a.bmp"});
    s.settings.jikan = c.jikan;
    s.settings.speed = c.speed;
    s.settings.KoukaRitu = c.KoukaRitu;
    SlideshowParts parts = s.Parts();
    parts.effects = &effects;
    Slideshow show(s.settings, parts);
    show.PrepareShow();
    FakeLoader& loader = s.loader;
    EXPECT_EQ(s.host.events.back(), "timer " + std::to_string(c.period));
    EXPECT_EQ(show.Timing().TicksPerImage, c.T);
    EXPECT_EQ(show.Timing().EffectFrames, c.N);

    const int ticks = 2 * std::max(c.T, 1);
    for (int i = 0; i < ticks; ++i) show.SlideStep();
    EXPECT_EQ(static_cast<int>(loader.loads.size()), ticks / std::max(c.T, 1));
    const int stepsPerPicture = std::min(std::max(c.T, 1), c.N + 1);
    const auto& lines = recorder.Lines();
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& l) { return l.rfind("step", 0) == 0; }),
              2 * stepsPerPicture);
  }
}

}  // namespace
}  // namespace glimm
