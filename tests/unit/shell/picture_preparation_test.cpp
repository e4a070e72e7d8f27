#include "shell/picture_preparation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <utility>

#include "gated_loader.h"
#include "shell/pair_layout.h"
#include "shell/slideshow.h"

namespace glimm {
namespace {

using test::Factory;
using test::FailingTools;
using test::Gate;
using test::GatedLoader;

PrepareRequest Request(uint64_t ticket, const String& path, int32_t postion = 0) {
  PrepareRequest r;
  r.ticket = ticket;
  r.path = path;
  r.postion = postion;
  r.layoutWidth = 400;
  r.layoutHeight = 300;
  r.fileExists = [](const String& p) { return p != u"gone.jpg"; };
  return r;
}

TEST(PreparePicture, FitsWidensOrFailsAsThePlacementAsks) {
  auto gate = std::make_shared<Gate>();
  test::GatedTools tools(gate,
                         {{u"big.jpg", {800, 400}}, {u"small.jpg", {100, 50}}, {u"gone.jpg", {10, 10}}});
  struct Case {
    const char16_t* path;
    int32_t postion;
    bool loaded;
    PlacementKind placement;
    int width, height;
    PixelFormat format;
  };
  const Case cases[] = {
      {u"big.jpg", 2, true, PlacementKind::Fit, 400, 200, PixelFormat::Bits32},
      {u"big.jpg", 3, true, PlacementKind::Fit, 400, 200, PixelFormat::Bits32},
      {u"small.jpg", 3, true, PlacementKind::Random, 100, 50, PixelFormat::Bits32},
      {u"big.jpg", 0, true, PlacementKind::Centre, 800, 400, PixelFormat::Bits32},
      {u"small.jpg", 2, true, PlacementKind::Fit, 400, 200, PixelFormat::Bits32},
      {u"broken.jpg", 0, false, PlacementKind::Centre, 0, 0, PixelFormat::Device},
      // A file that vanished is not decoded at all.
      {u"gone.jpg", 0, false, PlacementKind::Centre, 0, 0, PixelFormat::Device},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(StringToUtf8(c.path) + " postion " + std::to_string(c.postion));
    const size_t loadsBefore = gate->loads.size();
    PreparedPicture p = PreparePicture(Request(7, c.path, c.postion), tools);
    EXPECT_EQ(p.ticket, 7u);
    EXPECT_EQ(p.loaded, c.loaded);
    EXPECT_EQ(p.picture.Width(), c.width);
    EXPECT_EQ(p.picture.Height(), c.height);
    if (!c.loaded) continue;
    EXPECT_EQ(p.placement, c.placement);
    EXPECT_EQ(p.picture.Format(), c.format);
    // The overlay's size is the file's, not the fitted picture's.
    EXPECT_EQ(p.decoded.Width, c.path == String(u"big.jpg") ? 800 : 100);
    EXPECT_EQ(gate->loads.size(), loadsBefore + 1);
  }
  EXPECT_EQ(std::count(gate->loads.begin(), gate->loads.end(), u"gone.jpg"), 0);
}

// Decodes as a loader that decodes smaller does (the JPEG loader at one of libjpeg's scales): at
// the smallest eighth of the full size that covers the shown size, and records what the
// preparation said it shows.
class ScalingLoader : public SlideLoader {
 public:
  explicit ScalingLoader(Size full) : full_(full) {}
  bool LoadPicture(const String&, Bitmap& target, const DisplayColour&) override {
    return target.Create(full_.width, full_.height, PixelFormat::Bits24);
  }
  bool LoadPictureShown(const String&, Bitmap& target, const DisplayColour&, const ShownSizeRule& shown,
                        Size* fullSize) override {
    asked = shown(full_);
    int eighths = 8;
    while (asked && eighths > 1 && full_.width * (eighths - 1) / 8 >= asked->width &&
           full_.height * (eighths - 1) / 8 >= asked->height)
      --eighths;
    *fullSize = full_;
    return target.Create(full_.width * eighths / 8, full_.height * eighths / 8, PixelFormat::Bits24);
  }
  PictureInfo LastPicture() override { return PictureInfo{full_.width, full_.height, 24}; }
  std::optional<Size> asked;

 private:
  Size full_;
};

// The placement and the fitted size come from the file's full size, whatever size the decoder
// gave the pixels at; only a picture the fit shrinks may be decoded smaller.
TEST(PreparePicture, PlacesByTheFullSizeOfAPictureDecodedSmaller) {
  struct Case {
    Size full;
    int32_t postion;
    std::optional<Size> asked;
    PlacementKind placement;
    Size shown;
  };
  const Case cases[] = {
      {{1600, 800}, 2, Size{400, 200}, PlacementKind::Fit, {400, 200}},
      {{1600, 800}, 3, Size{400, 200}, PlacementKind::Fit, {400, 200}},
      {{1600, 800}, 0, std::nullopt, PlacementKind::Centre, {1600, 800}},
      {{1600, 800}, 1, std::nullopt, PlacementKind::Random, {1600, 800}},
      {{200, 100}, 2, std::nullopt, PlacementKind::Fit, {400, 200}},  // enlarged
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.full.width << " postion " << c.postion);
    ScalingLoader loader(c.full);
    DecoderOnlyTools tools(loader);
    PreparedPicture p = PreparePicture(Request(3, u"photo.jpg", c.postion), tools);
    ASSERT_TRUE(p.loaded);
    EXPECT_EQ(loader.asked, c.asked);
    EXPECT_EQ(p.placement, c.placement);
    EXPECT_EQ(p.picture.Width(), c.shown.width);
    EXPECT_EQ(p.picture.Height(), c.shown.height);
    EXPECT_EQ(p.decoded.Width, c.full.width);
  }
}

TEST(WorkerPreparation, TakeNeverWaitsAndResultsComeByTicket) {
  auto gate = std::make_shared<Gate>();
  gate->Close();
  WorkerPreparation worker(Factory(gate, {{u"a.jpg", {10, 10}}, {u"b.jpg", {20, 20}}}));
  worker.Request(Request(1, u"a.jpg"));
  worker.Request(Request(2, u"b.jpg"));
  worker.Request(Request(3, u"nothing.jpg"));
  gate->WaitEntered(1);
  EXPECT_FALSE(worker.Take(1).has_value());
  gate->Open();
  worker.WaitIdle();
  // In any order of taking; each ticket once.
  std::optional<PreparedPicture> b = worker.Take(2);
  std::optional<PreparedPicture> a = worker.Take(1);
  std::optional<PreparedPicture> failed = worker.Take(3);
  ASSERT_TRUE(a && b && failed);
  EXPECT_EQ(a->picture.Width(), 10);
  EXPECT_EQ(b->picture.Width(), 20);
  EXPECT_FALSE(failed->loaded);
  EXPECT_FALSE(worker.Take(1).has_value());
  EXPECT_EQ(gate->loads, (std::vector<String>{u"a.jpg", u"b.jpg", u"nothing.jpg"}));
  std::lock_guard<std::mutex> lock(gate->mutex);
  EXPECT_NE(gate->madeOn, std::this_thread::get_id());
}

TEST(WorkerPreparation, DiscardedPicturesAreNotKept) {
  auto gate = std::make_shared<Gate>();
  gate->Close();
  WorkerPreparation worker(Factory(gate, {{u"a.jpg", {10, 10}}, {u"b.jpg", {20, 20}}, {u"c.jpg", {5, 5}}}));
  worker.Request(Request(1, u"a.jpg"));
  worker.Request(Request(2, u"b.jpg"));
  worker.Request(Request(3, u"c.jpg"));
  gate->WaitEntered(1);
  worker.Discard(1);  // being decoded
  worker.Discard(2);  // still queued: never decoded
  gate->Open();
  worker.WaitIdle();
  EXPECT_FALSE(worker.Take(1).has_value());
  EXPECT_FALSE(worker.Take(2).has_value());
  EXPECT_TRUE(worker.Take(3).has_value());
  EXPECT_EQ(gate->loads, (std::vector<String>{u"a.jpg", u"c.jpg"}));
}

TEST(WorkerPreparation, WorkHandedOverDuringATickStartsWhenTheTickIsOver) {
  auto gate = std::make_shared<Gate>();
  WorkerPreparation worker(Factory(gate, {{u"a.jpg", {10, 10}}}));
  worker.BeginTick();
  worker.Request(Request(1, u"a.jpg"));
  // The worker is not woken for it during the tick (and would not start it if it were awake).
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  {
    std::lock_guard<std::mutex> lock(gate->mutex);
    EXPECT_EQ(gate->entered, 0);
  }
  worker.EndTick();
  gate->WaitEntered(1);
  worker.WaitIdle();
  EXPECT_TRUE(worker.Take(1).has_value());
}

TEST(WorkerPreparation, EndingStopsADecodeWithinABandAndJoinsTheWorker) {
  auto gate = std::make_shared<Gate>();
  gate->Close();
  {
    WorkerPreparation worker(Factory(gate, {{u"a.jpg", {10, 10}}}));
    worker.Request(Request(1, u"a.jpg"));
    worker.Request(Request(2, u"a.jpg"));
    gate->WaitEntered(1);
    // The decode is held at the gate: the destructor asks the worker to end, the decode gives up
    // at its next look, and the destructor returns once the thread is gone.
  }
  std::lock_guard<std::mutex> lock(gate->mutex);
  EXPECT_NE(gate->destroyedOn, std::thread::id());  // the tools went with the joined worker...
  EXPECT_EQ(gate->destroyedOn, gate->madeOn);       // ...on its own thread
  EXPECT_EQ(gate->entered, 1);                      // the queued request never started
}

TEST(WorkerPreparation, WhatTheWorkThrowsAndTheBoxesItAsksForComeWithThePicture) {
  for (auto failure : {FailingTools::Failure::ToneThrows, FailingTools::Failure::ToneOutOfMemory}) {
    WorkerPreparation worker([failure] {
      return std::make_unique<FailingTools>(failure, std::map<String, Size>{{u"a.jpg", {40, 30}}});
    });
    PrepareRequest request = Request(1, u"a.jpg");
    request.toneCode = 1;
    worker.Request(request);
    worker.WaitIdle();
    std::optional<PreparedPicture> prepared = worker.Take(1);
    ASSERT_TRUE(prepared.has_value());
    if (failure == FailingTools::Failure::ToneThrows) {
      SCOPED_TRACE("a throw");
      ASSERT_TRUE(prepared->error);
      EXPECT_THROW(std::rethrow_exception(prepared->error), std::length_error);
      EXPECT_TRUE(prepared->reports.empty());
    } else {
      SCOPED_TRACE("no memory for the tone");
      EXPECT_FALSE(prepared->error);
      EXPECT_TRUE(prepared->loaded);
      ASSERT_TRUE(prepared->toned);
      EXPECT_TRUE(prepared->toned->Empty());  // step 0 leaves the place black, as inline
      ASSERT_EQ(prepared->reports.size(), 1u);
      EXPECT_EQ(prepared->reports[0].text, u"メモリが確保出来ません!!");
      EXPECT_EQ(prepared->reports[0].caption, u"Error!!");
    }
  }
}

}  // namespace
}  // namespace glimm

namespace glimm {
namespace {

// Decodes every picture as one colour, red 200, of the size its name gives.
class RedLoader : public SlideLoader {
 public:
  bool LoadPicture(const String& path, Bitmap& target, const DisplayColour&) override {
    const Size size = path == u"portrait.jpg" ? Size{200, 400} : Size{100, 50};
    last_ = PictureInfo{size.width, size.height, 24};
    if (!target.Create(size.width, size.height, PixelFormat::Bits24)) return false;
    for (int y = 0; y < size.height; ++y)
      for (int x = 0; x < size.width; ++x) target.ScanLine(y)[x * 3 + 2] = 200;
    return true;
  }
  PictureInfo LastPicture() override { return last_; }

 private:
  PictureInfo last_;
};

TEST(PreparePicture, BlurredFillPutsAFittedPictureOnTheAreaWithItsColoursBeside) {
  RedLoader loader;
  DecoderOnlyTools tools(loader);
  struct Case {
    const char16_t* path;
    int32_t postion;
    bool blurFill;
    Size size;
  } cases[] = {
      {u"portrait.jpg", 2, true, {400, 300}},   // fitted to 150 x 300, centred on the area
      {u"portrait.jpg", 3, true, {400, 300}},   // fit when larger
      {u"portrait.jpg", 2, false, {150, 300}},  // off: as before
      {u"portrait.jpg", 0, true, {200, 400}},   // centred: not fitted, nothing filled
      {u"small.jpg", 3, true, {100, 50}},       // smaller than the area: placed at random, as before
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(StringToUtf8(c.path) + " postion " + std::to_string(c.postion) +
                 (c.blurFill ? " fill" : ""));
    PrepareRequest request = Request(3, c.path, c.postion);
    request.blurFill = c.blurFill;
    const PreparedPicture p = PreparePicture(request, tools);
    ASSERT_TRUE(p.loaded);
    ASSERT_EQ((Size{p.picture.Width(), p.picture.Height()}), c.size);
    EXPECT_EQ(p.decoded.Width, c.path == String(u"portrait.jpg") ? 200 : 100);
    if (c.size != Size{400, 300}) continue;
    EXPECT_EQ(p.placement, PlacementKind::Fit);
    EXPECT_EQ(p.picture.Format(), PixelFormat::Bits32);
    for (int y = 0; y < 300; y += 7) {
      EXPECT_EQ(p.picture.PixelArgb(125, y) & 0xFFFFFF, 0xC80000u) << y;
      EXPECT_EQ(p.picture.PixelArgb(274, y) & 0xFFFFFF, 0xC80000u) << y;
      for (int x : {0, 60, 124, 275, 399})
        EXPECT_EQ(p.picture.PixelArgb(x, y) & 0xFFFFFF, 0x550000u) << x << "," << y;
    }
  }
}

}  // namespace
}  // namespace glimm

namespace glimm {
namespace {

// Pictures of one colour each (the blue byte tells them apart), of the sizes given; "broken" files
// have a header but do not decode.
class PairLoader : public SlideLoader {
 public:
  struct File {
    Size size;
    uint8_t blue;
    bool decodes = true;
  };
  explicit PairLoader(std::map<String, File> files) : files_(std::move(files)) {}
  bool LoadPicture(const String& path, Bitmap& target, const DisplayColour&) override {
    auto it = files_.find(path);
    if (it == files_.end() || !it->second.decodes) return false;
    decodes.push_back(path);
    const File& f = it->second;
    last_ = PictureInfo{f.size.width, f.size.height, 24};
    if (!target.Create(f.size.width, f.size.height, PixelFormat::Bits24)) return false;
    for (int y = 0; y < f.size.height; ++y)
      for (int x = 0; x < f.size.width; ++x) target.ScanLine(y)[x * 3] = f.blue;
    return true;
  }
  std::optional<Size> UprightSizeOf(const String& path) override {
    auto it = files_.find(path);
    if (it == files_.end()) return std::nullopt;
    return it->second.size;
  }
  PictureInfo LastPicture() override { return last_; }
  std::vector<String> decodes;

 private:
  std::map<String, File> files_;
  PictureInfo last_;
};

TEST(PreparePicture, TwoPortraitsOnALandscapeAreaComeAsOnePair) {
  PairLoader loader({{u"a.jpg", {{300, 400}, 10}},
                     {u"b.jpg", {{200, 400}, 20}},
                     {u"wide.jpg", {{400, 300}, 30}},
                     {u"broken.jpg", {{300, 400}, 40, false}}});
  DecoderOnlyTools tools(loader);
  struct Case {
    const char* what;
    const char16_t* first;
    const char16_t* partner;
    int32_t postion;
    bool paired;
    Size size;
  } cases[] = {
      {"two portraits", u"a.jpg", u"b.jpg", 2, true, {400, 300}},
      {"fit when larger", u"a.jpg", u"b.jpg", 3, true, {400, 300}},
      {"a landscape partner: alone", u"a.jpg", u"wide.jpg", 2, false, {225, 300}},
      {"a partner that fails: alone", u"a.jpg", u"broken.jpg", 2, false, {225, 300}},
      {"a partner without a header: alone", u"a.jpg", u"missing.jpg", 2, false, {225, 300}},
      {"no partner", u"a.jpg", u"", 2, false, {225, 300}},
      {"centred: never paired", u"a.jpg", u"b.jpg", 0, false, {300, 400}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PrepareRequest request = Request(5, c.first, c.postion);
    request.partnerPath = c.partner;
    const PreparedPicture p = PreparePicture(request, tools);
    ASSERT_TRUE(p.loaded);
    EXPECT_EQ(p.paired, c.paired);
    ASSERT_EQ((Size{p.picture.Width(), p.picture.Height()}), c.size);
    EXPECT_EQ(p.decoded.Width, 300);
    if (!c.paired) continue;
    EXPECT_EQ(p.placement, PlacementKind::Fit);
    EXPECT_EQ(p.partnerDecoded.Width, 200);
    // Area 400 x 300, gap 4: halves of 198 x 300, so 198 x 264 (a) and 150 x 300 (b); 352 wide
    // in all, 24 on each side.
    ASSERT_EQ(LayOutPair({400, 300}, PairAxis::SideBySide, {300, 400}, {200, 400}, c.postion == 2),
              (PairLayout{{24, 18, 222, 282}, {226, 0, 376, 300}}));
    for (int x = 0; x < 400; ++x) {
      const uint32_t top = p.picture.PixelArgb(x, 150) & 0xFFFFFF;
      const uint32_t want = x >= 24 && x < 222 ? 10u : x >= 226 && x < 376 ? 20u : 0u;
      EXPECT_EQ(top, want) << x;
    }
  }
}

TEST(PreparePicture, AFirstPictureThatFailsFailsAloneAndThePartnerIsNotDecoded) {
  PairLoader loader({{u"broken.jpg", {{300, 400}, 40, false}}, {u"b.jpg", {{200, 400}, 20}}});
  DecoderOnlyTools tools(loader);
  PrepareRequest request = Request(5, u"broken.jpg", 2);
  request.partnerPath = u"b.jpg";
  EXPECT_FALSE(PreparePicture(request, tools).loaded);
  EXPECT_TRUE(loader.decodes.empty()) << "the partner stays for its own turn";
}

TEST(PreparePicture, TwoLandscapesStackOnAPortraitArea) {
  PairLoader loader({{u"a.jpg", {{400, 300}, 10}}, {u"b.jpg", {{400, 300}, 20}}});
  DecoderOnlyTools tools(loader);
  PrepareRequest request = Request(5, u"a.jpg", 2);
  request.layoutWidth = 300;
  request.layoutHeight = 400;
  request.partnerPath = u"b.jpg";
  const PreparedPicture p = PreparePicture(request, tools);
  ASSERT_TRUE(p.paired);
  const PairLayout l = LayOutPair({300, 400}, PairAxis::Stacked, {400, 300}, {400, 300}, true);
  EXPECT_EQ(l.second.top - l.first.bottom, 4);
  EXPECT_EQ(p.picture.PixelArgb(150, l.first.top + 5) & 0xFF, 10u);
  EXPECT_EQ(p.picture.PixelArgb(150, l.second.top + 5) & 0xFF, 20u);
  EXPECT_EQ(p.picture.PixelArgb(150, l.first.bottom + 1) & 0xFF, 0u) << "the gap";
}

}  // namespace
}  // namespace glimm
