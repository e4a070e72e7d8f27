#include <windows.h>

#include "core/gdi_handles_win32.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include "core/bitmap.h"
#include "core/dib_store_win32.h"
#include "core/gdi_canvas_win32.h"
#include "core/offscreen_surface_win32.h"
#include "core/random.h"
#include "effects/effect_engine.h"

namespace glimm {
namespace {

// Effect 7's own blend followed by one copy gives, pixel for pixel, what GDI's AlphaBlend over
// the screen gives; with the corner text written into the picture and a line of text drawn onto
// the screen across the picture's lower edge between the steps, and the blend made between the
// ticks.
TEST(GdiOwnBlend, EqualsAlphaBlendOverTheScreen) {
  InstallWin32Bitmaps();
  const int W = 90, H = 60, frames = 24;
  Bitmap picture;
  ASSERT_TRUE(picture.Create(71, 45, PixelFormat::Bits32));
  Random pixels(9);
  for (int y = 0; y < picture.Height(); ++y)
    for (int x = 0; x < picture.Width() * 4; ++x)
      picture.ScanLine(y)[x] = static_cast<uint8_t>(pixels.Below(256));
  Bitmap secondPicture = picture;

  OffscreenSurface ownSurface(W, H), gdiSurface(W, H);
  ASSERT_TRUE(ownSurface.Ok() && gdiSurface.Ok());
  GdiCanvas own(ownSurface.Dc()), gdi(gdiSurface.Dc());
  Random random(1);
  auto configure = [&](EffectEngine& engine, bool knownLayout) {
    engine.SetTiming({frames + 10, frames});
    EffectOptions options;
    options.enabled.fill(false);
    options.enabled[6] = true;
    options.LayoutWidth = knownLayout ? W : 0;
    options.LayoutHeight = knownLayout ? H : 0;
    engine.SetOptions(options);
    engine.SetEffectType(7);
  };
  EffectEngine ownEngine(own, random, nullptr), gdiEngine(gdi, random, nullptr);
  configure(ownEngine, true);
  configure(gdiEngine, false);  // the erase below does not cover the place: the engine blends over the screen

  const Rect erase{0, 0, 40, 40};
  for (int step = 0; step <= frames; ++step) {
    ownEngine.RunEffectStep(picture, 9, 7, step, erase);
    gdiEngine.RunEffectStep(secondPicture, 9, 7, step, erase);
    for (Bitmap* p : {&picture, &secondPicture}) {
      std::unique_ptr<Canvas> text = MakeBitmapCanvas(*p);
      ASSERT_TRUE(text);
      text->SetFont(FontSpec{u"Arial", 9, 0x00FFFF, true, false});
      text->WriteText(2, 1, u"step " + IntToString(step), false);
    }
    for (GdiCanvas* screen : {&own, &gdi}) {
      screen->SetFont(FontSpec{u"Arial", 9, 0x00FF80, false, true});
      screen->WriteText(12 + step % 5, 46, u"below " + IntToString(step), true);
    }
    const Size line = own.TextExtent(u"below " + IntToString(step));
    ownEngine.ScreenDrawnOver(Rect{12 + step % 5, 46, 12 + step % 5 + line.width, 46 + line.height});
    ownEngine.AfterTick();
    ownEngine.Settle();
    GdiFlush();
    for (int y = 0; y < H; ++y)
      for (int x = 0; x < W; ++x)
        ASSERT_EQ(ownSurface.PixelArgb(x, y) & 0xFFFFFF, gdiSurface.PixelArgb(x, y) & 0xFFFFFF)
            << "step " << step << " at " << x << "," << y;
  }
}

}  // namespace
}  // namespace glimm
