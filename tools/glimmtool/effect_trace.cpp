// glimmtool effect-trace EFFECT WIDTH HEIGHT N [--ticks T] [--seed S] [--start-image K]
// Runs step 0 and steps 1 to N of one effect for a picture of WIDTH x HEIGHT at (0, 0) on the
// recording canvas and prints each canvas call, one per line.

#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>

#include "command_registry.h"
#include "core/bitmap.h"
#include "core/random.h"
#include "effects/effect_engine.h"
#include "effects/recording_canvas.h"

namespace glimm::tool {

namespace {

bool ParseInt(const std::string& text, long long low, long long high, int& out) {
  char* end = nullptr;
  const long long v = std::strtoll(text.c_str(), &end, 10);
  if (text.empty() || *end != '\0' || v < low || v > high) return false;
  out = static_cast<int>(v);
  return true;
}

int Fail(const char* what) {
  std::fprintf(stderr, "effect-trace: %s\n", what);
  return 2;
}

int RunEffectTrace(const Args& args) {
  const Args pos = Positional(args);
  if (pos.size() != 4) return Fail("usage: EFFECT WIDTH HEIGHT N [--ticks T] [--seed S] [--start-image K]");
  int effect = 0, width = 0, height = 0, frames = 0;
  if (!ParseInt(pos[0], 0, kEffectCount, effect))
    return Fail(("EFFECT must be 0 to " + std::to_string(kEffectCount)).c_str());
  if (!ParseInt(pos[1], 0, 65535, width) || !ParseInt(pos[2], 0, 65535, height))
    return Fail("WIDTH and HEIGHT must be 0 to 65535");
  if (!ParseInt(pos[3], 1, 1000000, frames)) return Fail("N must be at least 1");
  // By default the picture lives long enough that effect 1 never reaches its release step.
  int ticks = std::numeric_limits<int32_t>::max();
  int seed = 1, startImage = 1;
  if (!ParseInt(Option(args, "--ticks", std::to_string(ticks)), 0, ticks, ticks)) return Fail("bad --ticks");
  if (!ParseInt(Option(args, "--seed", "1"), 0, std::numeric_limits<int32_t>::max(), seed))
    return Fail("bad --seed");
  if (!ParseInt(Option(args, "--start-image", "1"), 0, 5, startImage)) return Fail("bad --start-image");

  // Only the size of the picture matters to the trace: a 1-bit bitmap keeps large sizes cheap.
  Bitmap picture;
  if (!picture.Create(width, height, PixelFormat::Bits1) && width > 0 && height > 0)
    return Fail("cannot hold a picture of that size");

  RecordingCanvas canvas;
  Random random(static_cast<uint64_t>(seed));
  EffectEngine engine(canvas, random, [](Bitmap&, const Bitmap&, int) { return true; });
  engine.SetTrace(&canvas);
  engine.SetTiming(EffectTiming{ticks, frames});
  EffectOptions options;
  options.StartImage = startImage;
  options.ScreenBits = 32;
  engine.SetOptions(options);
  engine.SetEffectType(effect);
  const Rect erase{0, 0, width, height};
  for (int step = 0; step <= frames; ++step) {
    engine.RunEffectStep(picture, 0, 0, step, erase);
    Print(canvas.Text());
    canvas.Clear();
  }
  return 0;
}

const Registration reg{"effect-trace", "EFFECT WIDTH HEIGHT N [--ticks T] [--seed S] [--start-image K]",
                       RunEffectTrace};

}  // namespace

}  // namespace glimm::tool
