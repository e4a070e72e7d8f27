#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "bench_median.h"
#include "bench_registry.h"
#include "bench_start_library.h"
#include "imgcont/com_session.h"
#include "imgcont/img_container.h"
#include "render_surface.h"
#include "shell/headless_host.h"
#include "shell/slideshow.h"
#include "shell/show_adapters.h"

namespace glimm::tool {

namespace {

using Clock = std::chrono::steady_clock;

double MillisecondsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// A show of the one picture, fitted, over a gray start tone (every effect but the brightening,
// which has no start tone).
SaverSettings StartTickSettings() {
  SaverSettings settings;
  settings.postion = 2;
  settings.StartImage = 1;
  settings.effect.fill(true);
  settings.effect[6] = false;
  settings.fDispFname = 0;
  settings.fUseBGM = false;
  return settings;
}

// The picture-start tick: music check, choice, load, fit, effect choice and step 0 with the
// start tone, timed on one fresh show.
double TimeStartTick(const String& picture, RenderSurface& surface, Size area, long long seed) {
  HeadlessHost host(surface.Screen(), area, seed);
  Random random;
  ImgContainer& images = TheImgContainer();
  EngineEffects effects(surface.Screen(), random, images);
  ContainerLoader loader(images);
  ShowFiles files = RealShowFiles();
  files.readLines = [&picture](const String&) { return std::vector<String>{picture}; };
  const auto fileExists = files.fileExists;
  files.fileExists = [fileExists](const String& path) {
    return path == u"\\ImgSlst1.lst" || fileExists(path);
  };
  SlideshowParts parts;
  parts.host = &host;
  parts.loader = &loader;
  parts.effects = &effects;
  parts.random = &random;
  parts.files = files;
  parts.settingsFolder = String(1, u'\\');
  SaverSettings settings = StartTickSettings();
  settings.WorkFolder = String(1, u'\\');
  Slideshow show(settings, parts);
  show.PrepareShow();
  const auto start = Clock::now();
  show.SlideStep();
  const double ms = MillisecondsSince(start);
  if (show.CurrentPosition() != 0) return -1;
  return ms;
}

int RunBenchStart(const Args& args) {
  const Args positional = Positional(args);
  int width = 0, height = 0;
  if (positional.empty() || !ParseSize(Option(args, "--size", "1920x1080"), &width, &height)) {
    Print("usage: glimmtool bench start JPEGFILE --size WxH [--runs N] [--jpeg own|wic] [--library DIR]\n");
    return 2;
  }
  if (const std::string library = Option(args, "--library", ""); !library.empty())
    return RunLibraryShapes(Utf8ToString(positional[0]), library, Size{width, height},
                            std::max(1, std::atoi(Option(args, "--runs", "1").c_str())));
  // --jpeg wic: the way before, WIC's full decode, for a side-by-side measure.
  TheImgContainer().SetJpegThroughWic(Option(args, "--jpeg", "own") == "wic");
  const int runs = std::max(1, std::atoi(Option(args, "--runs", "5").c_str()));
  ComSession com;  // WIC needs COM on this thread
  const String picture = Utf8ToString(positional[0]);
  std::unique_ptr<RenderSurface> surface = MakeRenderSurface(width, height);

  // The first start tick runs before any other decode, so that the peak memory it leaves is its own.
  const long long peakBefore = PeakMemoryBytes();
  if (TimeStartTick(picture, *surface, Size{width, height}, 1) < 0) {
    std::fprintf(stderr, "cannot load %s\n", positional[0].c_str());
    return 1;
  }
  const long long peakAfter = PeakMemoryBytes();
  const double decodedBytes = static_cast<double>(TheImgContainer().LastPicture().Width) *
                              TheImgContainer().LastPicture().Height *
                              TheImgContainer().LastPicture().BitCount / 8;

  std::vector<double> decodeMs, startMs;
  for (int i = 0; i < runs; ++i) {
    Bitmap bitmap;
    auto start = Clock::now();
    TheImgContainer().LoadPicture(picture, bitmap);
    decodeMs.push_back(MillisecondsSince(start));
    bitmap.Clear();
    startMs.push_back(TimeStartTick(picture, *surface, Size{width, height}, i + 2));
  }
  const double a = Median(startMs), b = Median(decodeMs);
  char line[256];
  std::snprintf(line, sizeof(line), "picture %dx%dx%d, decoded %.1f MB, peak memory growth %.1f MB (%.2fx)\n",
                TheImgContainer().LastPicture().Width, TheImgContainer().LastPicture().Height,
                TheImgContainer().LastPicture().BitCount, decodedBytes / 1048576.0,
                static_cast<double>(peakAfter - peakBefore) / 1048576.0,
                decodedBytes > 0 ? static_cast<double>(peakAfter - peakBefore) / decodedBytes : 0.0);
  Print(line);
  std::snprintf(line, sizeof(line), "start tick ms: %.1f decode ms: %.1f ratio: %.2f\n", a, b,
                b > 0 ? a / b : 0.0);
  Print(line);
  return 0;
}

const BenchRegistration reg{"start", "JPEGFILE --size WxH [--runs N] [--jpeg own|wic] [--library DIR]",
                            RunBenchStart};

}  // namespace

}  // namespace glimm::tool
