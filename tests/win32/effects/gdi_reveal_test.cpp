#include <windows.h>

#include "core/gdi_handles_win32.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "core/bitmap.h"
#include "core/dib_store_win32.h"
#include "core/gdi_canvas_win32.h"
#include "core/offscreen_surface_win32.h"
#include "core/random.h"
#include "core/software_canvas.h"
#include "effects/effect_engine.h"

namespace glimm {
namespace {

constexpr int kWidth = 61, kHeight = 43;  // odd sizes: centres right of the middle
constexpr int kLeft = 5, kTop = 3;        // the picture's place; the frame has a margin all round
constexpr int kFrameWidth = kWidth + 2 * kLeft, kFrameHeight = kHeight + 2 * kTop;
constexpr uint8_t kToneLevel = 100;

class GdiRevealTest : public testing::Test {
 protected:
  static void SetUpTestSuite() { InstallWin32Bitmaps(); }

  static Bitmap MakePicture() {
    Bitmap picture;
    picture.Create(kWidth, kHeight, PixelFormat::Bits24);
    for (int y = 0; y < kHeight; ++y) {
      uint8_t* row = picture.ScanLine(y);
      for (int x = 0; x < kWidth; ++x) {
        row[3 * x] = static_cast<uint8_t>(10 + 3 * x);
        row[3 * x + 1] = static_cast<uint8_t>(200 + y % 40);
        row[3 * x + 2] = static_cast<uint8_t>(160 + x % 7);
      }
    }
    return picture;
  }

  static bool PaintTone(Bitmap& target, const Bitmap& source, int) {
    if (!target.Create(source.Width(), source.Height(), PixelFormat::Bits24)) return false;
    for (int y = 0; y < target.Height(); ++y) std::memset(target.ScanLine(y), kToneLevel, target.Stride());
    return true;
  }

  static std::unique_ptr<EffectEngine> MakeEngine(Canvas& canvas, Random& random, int effect, int frames) {
    auto engine = std::make_unique<EffectEngine>(canvas, random, PaintTone);
    engine->SetTiming({frames + 10, frames});
    EffectOptions options;
    options.StartImage = 1;
    engine->SetOptions(options);
    engine->SetEffectType(effect);
    return engine;
  }

  // Whether the frame pixel shows the picture (as opposed to the tone or black).
  static bool ShowsPicture(const Bitmap& picture, uint32_t rgb, int x, int y) {
    const Rect place{kLeft, kTop, kLeft + kWidth, kTop + kHeight};
    return place.Contains({x, y}) && rgb == (picture.PixelArgb(x - kLeft, y - kTop) & 0xFFFFFF);
  }

  // True when the 3 x 3 neighbourhood of (x, y) holds picture and non-picture pixels: a pixel on
  // the boundary of a shape, where GDI's rasterisation may differ from the portable one.
  template <typename Pixel>
  static bool OnBoundary(const Bitmap& picture, Pixel pixel, int x, int y) {
    bool in = false, out = false;
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx) {
        const int px = x + dx, py = y + dy;
        if (px < 0 || py < 0 || px >= kFrameWidth || py >= kFrameHeight) continue;
        (ShowsPicture(picture, pixel(px, py), px, py) ? in : out) = true;
      }
    return in && out;
  }
};

bool NearlyEqual(uint32_t a, uint32_t b, int tolerance) {
  for (int shift = 0; shift < 24; shift += 8)
    if (std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)) > tolerance)
      return false;
  return true;
}

// Drives the same reveal on GDI (an off-screen DIB section) and on the software canvas and
// compares the two after every step: rectangles and cells exactly, the blend within the rounding
// of one step per channel and step, shapes apart from their boundary pixels.
TEST_F(GdiRevealTest, GdiAndSoftwareCanvasAgreeAfterEveryStep) {
  const Bitmap picture = MakePicture();
  const int frames = 6;
  for (int effect = 1; effect <= kEffectCount; ++effect) {
    SCOPED_TRACE("effect " + std::to_string(effect));
    OffscreenSurface surface(kFrameWidth, kFrameHeight);
    ASSERT_TRUE(surface.Ok());
    GdiCanvas gdi(surface.Dc());
    Bitmap frame;
    ASSERT_TRUE(frame.Create(kFrameWidth, kFrameHeight, PixelFormat::Bits32));
    SoftwareCanvas software(frame);
    Random gdiRandom(3), softwareRandom(3);
    auto gdiEngine = MakeEngine(gdi, gdiRandom, effect, frames);
    auto softwareEngine = MakeEngine(software, softwareRandom, effect, frames);
    const Rect erase{0, 0, kFrameWidth, kFrameHeight};
    const bool shaped = effect >= 9;
    for (int step = 0; step <= frames; ++step) {
      SCOPED_TRACE("step " + std::to_string(step));
      gdiEngine->RunEffectStep(picture, kLeft, kTop, step, erase);
      softwareEngine->RunEffectStep(picture, kLeft, kTop, step, erase);
      GdiFlush();
      auto gdiPixel = [&](int x, int y) { return surface.PixelArgb(x, y) & 0xFFFFFF; };
      auto softwarePixel = [&](int x, int y) { return frame.PixelArgb(x, y) & 0xFFFFFF; };
      int mismatches = 0;
      for (int y = 0; y < kFrameHeight; ++y)
        for (int x = 0; x < kFrameWidth; ++x) {
          const uint32_t g = gdiPixel(x, y), s = softwarePixel(x, y);
          if (effect == 7 ? NearlyEqual(g, s, step) : g == s) continue;
          if (shaped && (OnBoundary(picture, softwarePixel, x, y) || OnBoundary(picture, gdiPixel, x, y)))
            continue;
          if (mismatches++ < 3)
            ADD_FAILURE() << "pixel " << x << "," << y << ": GDI " << std::hex << g << ", software " << s;
        }
      ASSERT_EQ(mismatches, 0);
    }
    // Both end with the whole picture and nothing outside it.
    for (int y = 0; y < kFrameHeight; ++y)
      for (int x = 0; x < kFrameWidth; ++x) {
        const bool inside = x >= kLeft && y >= kTop && x < kLeft + kWidth && y < kTop + kHeight;
        ASSERT_EQ(ShowsPicture(picture, surface.PixelArgb(x, y) & 0xFFFFFF, x, y), inside) << x << "," << y;
      }
  }
}

// Effects 1 and 7 make their next step between the ticks in their own frame and copy it whole;
// through GDI that must give exactly what drawing each step's own pieces or blend gives.
TEST_F(GdiRevealTest, StepsMadeBetweenTheTicksDrawWhatStepsOfTheirOwnDraw) {
  Bitmap picture;
  ASSERT_TRUE(picture.Create(kWidth, kHeight, PixelFormat::Bits32));
  Random fill(9);
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < 4 * kWidth; ++x) picture.ScanLine(y)[x] = static_cast<uint8_t>(fill.Below(256));
  auto tone = std::make_shared<Bitmap>();
  ASSERT_TRUE(tone->Create(kWidth, kHeight, PixelFormat::Bits32));
  for (int y = 0; y < kHeight; ++y) std::memset(tone->ScanLine(y), kToneLevel, tone->Stride());
  const int frames = 6;
  const Rect erase{0, 0, kFrameWidth, kFrameHeight};
  for (int effect : {1, 7}) {
    SCOPED_TRACE("effect " + std::to_string(effect));
    OffscreenSurface aheadSurface(kFrameWidth, kFrameHeight), ownSurface(kFrameWidth, kFrameHeight);
    ASSERT_TRUE(aheadSurface.Ok() && ownSurface.Ok());
    GdiCanvas aheadCanvas(aheadSurface.Dc()), ownCanvas(ownSurface.Dc());
    Random aheadRandom(4), ownRandom(4);
    auto ahead = MakeEngine(aheadCanvas, aheadRandom, effect, frames);
    auto own = MakeEngine(ownCanvas, ownRandom, effect, frames);
    for (EffectEngine* engine : {ahead.get(), own.get()}) {
      EffectOptions options;
      options.StartImage = 1;
      options.enabled.fill(true);
      options.LayoutWidth = kFrameWidth;
      options.LayoutHeight = kFrameHeight;
      engine->SetOptions(options);
      if (engine->ChooseStartTone() >= 0) engine->SetPreparedTone(tone);
    }
    for (int step = 0; step <= frames; ++step) {
      ahead->RunEffectStep(picture, kLeft, kTop, step, erase);
      own->RunEffectStep(picture, kLeft, kTop, step, erase);
      ahead->AfterTick();
      ahead->Settle();
      GdiFlush();
      for (int y = 0; y < kFrameHeight; ++y)
        for (int x = 0; x < kFrameWidth; ++x)
          ASSERT_EQ(aheadSurface.PixelArgb(x, y) & 0xFFFFFF, ownSurface.PixelArgb(x, y) & 0xFFFFFF)
              << "step " << step << " pixel " << x << "," << y;
    }
  }
}

// Each step leaves the device context without a clipping region, so that the overlay text and
// the next picture draw unclipped.
void ExpectNoClipAfterEveryStep(HDC dc, int frames) {
  const Bitmap picture = [] {
    Bitmap b;
    b.Create(40, 30, PixelFormat::Bits24);
    return b;
  }();
  GdiCanvas canvas(dc);
  Random random(1);
  for (int effect = 0; effect <= kEffectCount; ++effect) {
    EffectEngine engine(canvas, random, [](Bitmap& t, const Bitmap& s, int) {
      return t.Create(s.Width(), s.Height(), PixelFormat::Bits8);
    });
    engine.SetTiming({frames + 5, frames});
    EffectOptions options;
    options.StartImage = 2;
    engine.SetOptions(options);
    engine.SetEffectType(effect);
    for (int step = 0; step <= frames; ++step) {
      engine.RunEffectStep(picture, 7, 9, step, {0, 0, 60, 50});
      GdiObject<HRGN> probe(CreateRectRgn(0, 0, 1, 1));
      ASSERT_EQ(GetClipRgn(dc, probe.Get()), 0) << "effect " << effect << " step " << step;
    }
  }
}

TEST_F(GdiRevealTest, NoClipRegionIsLeftOnAMemoryDc) {
  OffscreenSurface surface(60, 50);
  ASSERT_TRUE(surface.Ok());
  ExpectNoClipAfterEveryStep(surface.Dc(), 4);
}

TEST_F(GdiRevealTest, NoClipRegionIsLeftOnAWindowDc) {
  HWND window = CreateWindowExW(0, L"STATIC", L"reveal", WS_POPUP | WS_VISIBLE, 0, 0, 60, 50, nullptr,
                                nullptr, GetModuleHandleW(nullptr), nullptr);
  if (!window) GTEST_SKIP() << "no display to create a window on";
  {
    DcHandle dc(window);
    ASSERT_TRUE(dc);
    ExpectNoClipAfterEveryStep(dc.Get(), 4);
  }
  DestroyWindow(window);
}

}  // namespace
}  // namespace glimm
