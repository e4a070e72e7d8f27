#include <gtest/gtest.h>

#include <fstream>
#include <vector>

#include "core/bmp_writer.h"
#include "core/gdi_canvas_win32.h"
#include "core/offscreen_surface_win32.h"
#include "imgcont/com_session.h"
#include "imgcont/img_container.h"
#include "shell/headless_host.h"
#include "shell/slideshow.h"
#include "shell/show_adapters.h"
#include "shell/platform.h"

namespace glimm {
namespace {

String TempPath(const wchar_t* name) {
  wchar_t folder[MAX_PATH];
  GetTempPathW(MAX_PATH, folder);
  std::wstring path = std::wstring(folder) + name;
  return String(reinterpret_cast<const char16_t*>(path.c_str()));
}

void WriteBytes(const String& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(reinterpret_cast<const wchar_t*>(path.c_str()), std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Pictures that fail to load (missing, truncated, not a picture) among good ones, shown through
// the real decoder and the GDI canvas: skipped one tick each, with no GDI handle left behind.
TEST(SlideshowSoak, FailedLoadsAndFittedPicturesLeaveNoHandlesBehind) {
  ComSession com;
  InstallPlatform();
  Bitmap good;
  ASSERT_TRUE(good.Create(300, 200, PixelFormat::Bits24));
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 300 * 3; ++x) good.ScanLine(y)[x] = static_cast<uint8_t>(x + y);
  const String goodPath = TempPath(L"glimm_soak_good.bmp");
  const String brokenPath = TempPath(L"glimm_soak_broken.jpg");
  const String truncatedPath = TempPath(L"glimm_soak_truncated.bmp");
  std::vector<uint8_t> bmp = EncodeBmp(good);
  WriteBytes(goodPath, bmp);
  WriteBytes(brokenPath, std::vector<uint8_t>(500, 0x42));
  WriteBytes(truncatedPath, std::vector<uint8_t>(bmp.begin(), bmp.begin() + 100));

  OffscreenSurface surface(320, 240);
  ASSERT_TRUE(surface.Ok());
  {
    GdiCanvas canvas(surface.Dc());
    HeadlessHost host(canvas, Size{320, 240}, 1);
    Random random;
    ImgContainer images;
    EngineEffects effects(canvas, random, images);
    ContainerLoader loader(images);
    ShowFiles files = RealShowFiles();
    const std::vector<String> list{goodPath, brokenPath, TempPath(L"glimm_soak_missing.png"), truncatedPath};
    files.readLines = [&](const String&) { return list; };
    files.fileExists = [&, real = files.fileExists](const String& p) {
      return p == u"\\ImgSlst1.lst" || real(p);
    };
    SaverSettings settings;
    settings.WorkFolder = u"\\";
    settings.postion = 2;
    settings.StartImage = 5;
    settings.fDispFname = 1;
    settings.DispPosistion = 3;
    settings.jikan = 0;  // every tick starts a picture
    SlideshowParts parts;
    parts.host = &host;
    parts.loader = &loader;
    parts.effects = &effects;
    parts.random = &random;
    parts.files = files;
    Slideshow show(settings, parts);
    show.PrepareShow();

    std::vector<int32_t> positions;
    long handlesAfterWarmUp = 0;
    for (int tick = 0; tick < 400; ++tick) {
      show.SlideStep();
      positions.push_back(show.CurrentPosition());
      if (tick == 39) handlesAfterWarmUp = LiveGdiObjectCount();
    }
    EXPECT_EQ(LiveGdiObjectCount(), handlesAfterWarmUp);
    EXPECT_EQ((std::vector<int32_t>(positions.begin(), positions.begin() + 8)),
              (std::vector<int32_t>{0, -1, -1, -1, 0, -1, -1, -1}));
    // Fitted: 300 x 200 at 107 % in 320 x 240, a pixel wider than the area.
    EXPECT_EQ(show.Picture().Width(), 321);
    EXPECT_EQ(show.Picture().Height(), 214);
  }
  for (const String& p : {goodPath, brokenPath, truncatedPath})
    DeleteFileW(reinterpret_cast<LPCWSTR>(p.c_str()));
}

}  // namespace
}  // namespace glimm
