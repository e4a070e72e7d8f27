#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <thread>

#include "command_registry.h"
#include "core/bitmap.h"
#include "core/canvas.h"
#include "imgcont/com_session.h"
#include "imgcont/img_container.h"
#include "render_surface.h"
#include "shell/headless_host.h"
#include "shell/slideshow.h"
#include "shell/picture_preparation.h"
#include "shell/show_adapters.h"
#include "soak_counters.h"

namespace glimm::tool {

namespace {

// Linux: the resident set of the process and its high-water mark.
ProcessCounts ReadProcCounts() {
  ProcessCounts counts;
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmRSS:", 0) == 0)
      counts.workingSetBytes = std::atoll(line.c_str() + 6) * 1024;
    else if (line.rfind("VmHWM:", 0) == 0)
      counts.peakWorkingSetBytes = std::atoll(line.c_str() + 6) * 1024;
  return counts;
}

constinit ProcessCountsReader g_countsReader = nullptr;

constexpr double kMiB = 1024.0 * 1024.0;

// The allocator keeps some freed memory for reuse and the effect state (effect 1's cell map)
// lives until the next picture drawn with it; growth within this much beyond the picture in hand
// is not a leak.
constexpr long long kAllowedSlackBytes = 32LL << 20;

void PrintCounts(const char* when, const ProcessCounts& c) {
  char text[200];
  std::snprintf(text, sizeof text, "%s: working set MB %.1f, gdi objects %ld, com objects %ld\n", when,
                c.workingSetBytes / kMiB, c.gdiObjects, c.comObjects);
  Print(text);
}

// The canvas keeps a font and a source device context once it has drawn text and copied a
// picture; made before the first count, so that the counts compare like with like.
void WarmCanvas(Canvas& screen) {
  Bitmap dot;
  dot.Create(1, 1, PixelFormat::Bits32);
  screen.SetFont(FontSpec{});
  screen.TextExtent(u"x");
  screen.CopyPiece(0, 0, dot, Rect{0, 0, 1, 1});
}

struct RunFigures {
  ProcessCounts running;  // at the last tick, the show still alive
  ProcessCounts peak;     // highest object counts seen at a picture change
  long long inHandBytes = 0;
  long long loaded = 0;
  long long skipped = 0;
  std::string heldSlots;  // loaders whose decoder a failed load left in its slot
};

// The loaders whose slot still holds the decoder of a failed load (kept by the container until
// the next load of the same kind; they go with the container).
std::string HeldDecoderSlots(const ImgContainer& images) {
  static constexpr struct {
    LoaderKind kind;
    const char* name;
  } kLoaders[] = {{LoaderKind::Bitmap, "BMP"},
                  {LoaderKind::Gif, "GIF"},
                  {LoaderKind::Png, "PNG"},
                  {LoaderKind::Jpeg, "JPEG"},
                  {LoaderKind::Wic, "WIC"}};
  std::string names;
  for (const auto& loader : kLoaders)
    if (images.DecoderSlotHeld(loader.kind)) names += (names.empty() ? "" : " ") + std::string(loader.name);
  return names.empty() ? "none" : names;
}

RunFigures RunShow(const SaverSettings& settings, const String& settingsFolder, RenderSurface& surface,
                   Size size, long long seed, long long ticks, int reportEvery, bool onWorker,
                   bool jpegThroughWic) {
  RunFigures figures;
  HeadlessHost host(surface.Screen(), size, seed);
  Random random;
  // The show's own container, so that what its decoder slots hold is counted as left behind only
  // if it outlives the container.
  ImgContainer images;
  images.SetJpegThroughWic(jpegThroughWic);
  EngineEffects effects(surface.Screen(), random, images);
  ContainerLoader loader(images);
  // With --prepare worker the pictures are prepared on a thread of their own, as the screensaver
  // does; ticks that only wait for a picture are not counted.
  std::unique_ptr<WorkerPreparation> worker;
  if (onWorker) worker = std::make_unique<WorkerPreparation>(ContainerToolsFactory(images));
  SlideshowParts parts;
  parts.host = &host;
  parts.loader = &loader;
  parts.effects = &effects;
  parts.random = &random;
  parts.files = RealShowFiles();
  parts.settingsFolder = settingsFolder;
  parts.preparation = worker.get();
  Slideshow show(settings, parts);
  show.PrepareShow();
  for (long long tick = 0; tick < ticks; ++tick) {
    const bool choosing = show.TickIndex() == 0;
    if (choosing) {
      const ProcessCounts now = ReadProcessCounts();
      figures.peak.gdiObjects = std::max(figures.peak.gdiObjects, now.gdiObjects);
      figures.peak.comObjects = std::max(figures.peak.comObjects, now.comObjects);
      figures.peak.workingSetBytes = std::max(figures.peak.workingSetBytes, now.workingSetBytes);
    }
    show.SlideStep();
    if (show.Waiting()) {
      --tick;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
      continue;
    }
    if (choosing) ++(show.CurrentPosition() >= 0 ? figures.loaded : figures.skipped);
    if (reportEvery > 0 && (tick + 1) % reportEvery == 0)
      PrintCounts(("tick " + std::to_string(tick + 1)).c_str(), ReadProcessCounts());
  }
  figures.running = ReadProcessCounts();
  figures.heldSlots = HeldDecoderSlots(images);
  figures.inHandBytes = static_cast<long long>(show.Picture().ByteSize());
  return figures;
}

// Runs the slideshow of an INI file's settings for N ticks on an off-screen surface through the
// platform's canvas (as `render`, without writing frames). The GDI and COM objects are counted
// before the show is made and after it is gone (what a show leaves behind), and the working set
// at the start and at the last tick. Exit status 1 when objects were left behind or memory grew
// beyond the picture in hand.
int RunSoak(const Args& args) {
  const Args positional = Positional(args);
  int width = 0, height = 0;
  if (positional.empty() || !ParseSize(Option(args, "--size", "1920x1080"), &width, &height)) {
    Print(
        "usage: glimmtool soak INIFILE --ticks N --seed S --size WxH --report EVERY [--prepare "
        "inline|worker] [--jpeg own|wic]\n");
    return 2;
  }
  const long long ticks = std::atoll(Option(args, "--ticks", "100000").c_str());
  const bool onWorker = Option(args, "--prepare", "inline") == "worker";
  // --jpeg wic: JPEG files through WIC's full decode, the way before, for a side-by-side measure.
  const bool jpegThroughWic = Option(args, "--jpeg", "own") == "wic";
  const long long seed = std::atoll(Option(args, "--seed", "1").c_str());
  const int reportEvery = std::atoi(Option(args, "--report", "0").c_str());

  ComSession com;
  String settingsFolder;
  const SaverSettings settings = ReadShowSettings(Utf8ToString(positional[0]), &settingsFolder);
  std::unique_ptr<RenderSurface> surface = MakeRenderSurface(width, height);
  WarmCanvas(surface->Screen());
  surface->Screen().FillRect(Rect{0, 0, width, height}, kBlack);

  const ProcessCounts start = ReadProcessCounts();
  PrintCounts("start", start);
  const RunFigures run = RunShow(settings, settingsFolder, *surface, Size{width, height}, seed, ticks,
                                 reportEvery, onWorker, jpegThroughWic);
  PrintCounts("last tick", run.running);
  Print("decoder slots held at the last tick: " + run.heldSlots + "\n");
  const ProcessCounts end = ReadProcessCounts();
  PrintCounts("show gone", end);

  char line[220];
  std::snprintf(line, sizeof line,
                "pictures shown %lld, skipped %lld, picture in hand MB %.1f, peak at a picture change: gdi "
                "%ld com %ld working set MB %.1f; peak working set MB %.1f\n",
                run.loaded, run.skipped, run.inHandBytes / kMiB, run.peak.gdiObjects, run.peak.comObjects,
                run.peak.workingSetBytes / kMiB, run.running.peakWorkingSetBytes / kMiB);
  Print(line);
  std::snprintf(line, sizeof line,
                "soak ticks: %lld gdi: %ld->%ld com: %ld->%ld working set MB: %.1f->%.1f\n", ticks,
                start.gdiObjects, end.gdiObjects, start.comObjects, end.comObjects,
                start.workingSetBytes / kMiB, run.running.workingSetBytes / kMiB);
  Print(line);
  const bool objectsKept = end.gdiObjects == start.gdiObjects && end.comObjects == start.comObjects;
  // With the worker the next picture may be in hand too, prepared ahead.
  const long long inHand = onWorker ? 2 * run.inHandBytes : run.inHandBytes;
  const bool memoryFlat = run.running.workingSetBytes - start.workingSetBytes <= inHand + kAllowedSlackBytes;
  if (!objectsKept) Print("FAIL: GDI or COM objects left behind\n");
  if (!memoryFlat) Print("FAIL: working set grew beyond the picture in hand\n");
  return objectsKept && memoryFlat ? 0 : 1;
}

const Registration reg{
    "soak", "INIFILE --ticks N --seed S --size WxH --report EVERY [--prepare inline|worker]", RunSoak};

}  // namespace

void SetProcessCountsReader(ProcessCountsReader reader) { g_countsReader = reader; }

ProcessCounts ReadProcessCounts() { return (g_countsReader ? g_countsReader : ReadProcCounts)(); }

}  // namespace glimm::tool
