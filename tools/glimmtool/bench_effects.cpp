// glimmtool bench effects [--size WxH] [--frames N] [--bits 24|32] [--as-loaded] [--target NAME]
//                         [--tone-in-step]
// Every effect's full reveal on each drawing target, timed step by step: the median and worst of
// steps 1 to N, step 0 (erase and start tone) on its own, and one copy of the whole picture for
// comparison. "between" is the longest work the engine's helper thread did between two ticks
// (effects 1 and 7 prepare their next step there); it is not part of the steps' times. The last line sums up
// the last target (the window in the Windows build). As in the show, the start tone is made before step 0
// (the show makes it on its worker thread) and the layout area is the picture's, so effect 7 blends in its
// own copy; --tone-in-step makes the tone inside step 0 instead.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench_median.h"
#include "bench_effects_targets.h"
#include "bench_registry.h"
#include "core/bitmap.h"
#include "core/random.h"
#include "core/software_canvas.h"
#include "effects/effect_engine.h"
#include "imgcont/img_container.h"
#include "imgcont/tone.h"
#include "shell/placement.h"

namespace glimm::tool {

namespace {

struct TargetEntry {
  std::string name;
  EffectBenchTargetMaker maker;
};

std::multimap<int, TargetEntry>& Targets() {
  static std::multimap<int, TargetEntry> targets;
  return targets;
}

using Clock = std::chrono::steady_clock;

double MillisecondsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// A photograph-like picture: smooth gradients with some detail. A picture whose format differs
// from the screen's is converted by every copy, so the format matters to the figures.
Bitmap MakePicture(int width, int height, int bits) {
  Bitmap picture;
  if (!picture.Create(width, height, bits == 32 ? PixelFormat::Bits32 : PixelFormat::Bits24)) return picture;
  const int bytes = bits == 32 ? 4 : 3;
  for (int y = 0; y < height; ++y) {
    uint8_t* row = picture.ScanLine(y);
    for (int x = 0; x < width; ++x) {
      row[bytes * x] = static_cast<uint8_t>(x * 255 / std::max(1, width));
      row[bytes * x + 1] = static_cast<uint8_t>(y * 255 / std::max(1, height));
      row[bytes * x + 2] = static_cast<uint8_t>((x ^ y) & 0xFF);
    }
  }
  return picture;
}

struct EffectTimes {
  double stepZero = 0, median = 0, worst = 0;
  double ahead = 0;  // the longest work done between two ticks on the engine's helper thread
};

// The start tone as the show's worker makes it: toned, then in the screen's 32-bit layout.
std::shared_ptr<const Bitmap> PreparedTone(const Bitmap& picture, int code) {
  auto toned = std::make_shared<Bitmap>();
  if (!TheImgContainer().ToneConvert(*toned, picture, code)) return toned;
  Bitmap wide;
  if (WidenTonedCopy(*toned, wide)) *toned = std::move(wide);
  return toned;
}

EffectTimes TimeReveal(EffectBenchTarget& target, const Bitmap& picture, int effect, int frames,
                       bool toneInStep) {
  Random random(12345);
  EffectEngine engine(target.Screen(), random, [](Bitmap& toned, const Bitmap& source, int kind) {
    return TheImgContainer().ToneConvert(toned, source, kind);
  });
  engine.SetTiming({frames + 16, frames});
  EffectOptions options;
  options.StartImage = 1;
  options.enabled.fill(true);
  options.LayoutWidth = picture.Width();
  options.LayoutHeight = picture.Height();
  engine.SetOptions(options);
  engine.SetEffectType(effect);
  // Held here as the show holds it, which frees it on its preparing thread, not in step 0.
  std::shared_ptr<const Bitmap> tone;
  if (!toneInStep) {
    const int code = engine.ChooseStartTone();
    if (code >= 0) tone = PreparedTone(picture, code);
    engine.SetPreparedTone(tone);
  }
  const Rect place{0, 0, picture.Width(), picture.Height()};
  EffectTimes times;
  std::vector<double> steps;
  for (int step = 0; step <= frames; ++step) {
    const auto start = Clock::now();
    engine.RunEffectStep(picture, 0, 0, step, place);
    target.Flush();
    const double ms = MillisecondsSince(start);
    if (step == 0)
      times.stepZero = ms;
    else
      steps.push_back(ms);
    // Between two ticks, as in the show: the next step's work on the helper thread.
    const auto between = Clock::now();
    engine.AfterTick();
    engine.Settle();
    times.ahead = std::max(times.ahead, MillisecondsSince(between));
  }
  times.median = Median(steps);
  times.worst = *std::max_element(steps.begin(), steps.end());
  return times;
}

double TimeFullCopy(EffectBenchTarget& target, const Bitmap& picture) {
  std::vector<double> runs;
  for (int i = 0; i < 7; ++i) {
    const auto start = Clock::now();
    target.Screen().CopyPiece(0, 0, picture, {0, 0, picture.Width(), picture.Height()});
    target.Flush();
    runs.push_back(MillisecondsSince(start));
  }
  return Median(runs);
}

bool ParseSize(const std::string& text, int& width, int& height) {
  return std::sscanf(text.c_str(), "%dx%d", &width, &height) == 2 && width > 0 && height > 0;
}

int RunBenchEffects(const Args& args) {
  int width = 0, height = 0;
  if (!ParseSize(Option(args, "--size", "1920x1080"), width, height)) {
    std::fprintf(stderr, "bench effects: --size WIDTHxHEIGHT\n");
    return 2;
  }
  const int frames = std::max(2, std::atoi(Option(args, "--frames", "24").c_str()));
  const int bits = Option(args, "--bits", "24") == "32" ? 32 : 24;
  const std::string only = Option(args, "--target", "");
  const bool asLoaded = Flag(args, "--as-loaded");
  const bool toneInStep = Flag(args, "--tone-in-step");
  char line[256];
  std::snprintf(line, sizeof line, "effects at %dx%d, %d-bit picture%s, N = %d, times in ms\n", width, height,
                bits, asLoaded || bits == 32 ? "" : " held as 32-bit", frames);
  Print(line);

  double summaryWorst = 0, summaryCopy = 0;
  bool any = false;
  for (const auto& [order, entry] : Targets()) {
    if (!only.empty() && entry.name != only) continue;
    std::unique_ptr<EffectBenchTarget> target = entry.maker(width, height);
    if (!target) {
      Print("target " + entry.name + ": not available\n");
      continue;
    }
    // Made after the target, so that a Windows target's bitmap store (a DIB section) is in place,
    // and held as the slideshow holds it (24-bit pictures widened to the screen's 32-bit layout)
    // unless --as-loaded asks for the decoder's format.
    Bitmap picture = MakePicture(width, height, bits);
    if (!asLoaded) WidenToScreenLayout(picture);
    if (picture.Empty()) {
      std::fprintf(stderr, "bench effects: cannot hold a %dx%d picture\n", width, height);
      return 1;
    }
    const double copy = TimeFullCopy(*target, picture);
    std::snprintf(line, sizeof line, "target %s: full copy %.2f\n%-8s %10s %10s %10s %10s\n",
                  entry.name.c_str(), copy, "effect", "step 0", "median", "worst", "between");
    Print(line);
    double worst = 0;
    for (int effect = 1; effect <= kEffectCount; ++effect) {
      const EffectTimes t = TimeReveal(*target, picture, effect, frames, toneInStep);
      std::snprintf(line, sizeof line, "%-8d %10.2f %10.2f %10.2f %10.2f\n", effect, t.stepZero, t.median,
                    t.worst, t.ahead);
      Print(line);
      worst = std::max({worst, t.worst, t.stepZero});
    }
    summaryWorst = worst;
    summaryCopy = copy;
    any = true;
  }
  if (!any) return 1;
  // Step 0 included.
  std::snprintf(line, sizeof line, "worst step ms: %.2f full copy ms: %.2f ratio: %.2f\n", summaryWorst,
                summaryCopy, summaryCopy > 0 ? summaryWorst / summaryCopy : 0.0);
  Print(line);
  return 0;
}

// The portable frame buffer, for comparison with the platform's drawing.
class SoftwareTarget : public EffectBenchTarget {
 public:
  explicit SoftwareTarget(Bitmap frame) : frame_(std::move(frame)), canvas_(frame_) {}
  Canvas& Screen() override { return canvas_; }

 private:
  Bitmap frame_;
  SoftwareCanvas canvas_;
};

std::unique_ptr<EffectBenchTarget> MakeSoftwareTarget(int width, int height) {
  Bitmap frame;
  if (!frame.Create(width, height, PixelFormat::Bits32)) return nullptr;
  return std::make_unique<SoftwareTarget>(std::move(frame));
}

const BenchRegistration reg{
    "effects", "[--size WxH] [--frames N] [--bits 24|32] [--as-loaded] [--target NAME] [--tone-in-step]",
    RunBenchEffects};
const EffectBenchTargetRegistration software{0, "software", MakeSoftwareTarget};

}  // namespace

EffectBenchTargetRegistration::EffectBenchTargetRegistration(int order, const char* name,
                                                             EffectBenchTargetMaker maker) {
  Targets().emplace(order, TargetEntry{name, maker});
}

}  // namespace glimm::tool
