#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "command_registry.h"
#include "core/bmp_writer.h"
#include "core/file_system.h"
#include "imgcont/com_session.h"
#include "imgcont/img_container.h"
#include "render_surface.h"
#include "shell/headless_host.h"
#include "shell/slideshow.h"
#include "shell/key_script.h"
#include "shell/list_build.h"
#include "shell/show_adapters.h"

namespace glimm::tool {

namespace {

String FramePath(const String& folder, int tick) {
  char name[32];
  std::snprintf(name, sizeof(name), "frame_%05d.bmp", tick);
  return IncludeTrailingBackslash(folder) + Utf8ToString(name);
}

// Runs the slideshow of an INI file's settings for N ticks onto an off-screen surface and
// writes every frame.
int RunRender(const Args& args) {
  const Args positional = Positional(args);
  int width = 0, height = 0;
  KeyScript keys;
  if (positional.size() < 2 || !ParseSize(Option(args, "--size", "1920x1080"), &width, &height) ||
      !ParseKeyScript(Option(args, "--keys", ""), &keys)) {
    Print(
        "usage: glimmtool render INIFILE OUTDIR --ticks N --seed S --size WxH [--prepare inline|worker]\n"
        "       [--keys TICK:KEY,...]   KEY: right, left or pause, pressed before that tick's step\n"
        "       [--jpeg own|wic]        JPEG files through our loader (at the shown size) or WIC\n");
    return 2;
  }
  const int ticks = std::atoi(Option(args, "--ticks", "40").c_str());
  const long long seed = std::atoll(Option(args, "--seed", "1").c_str());
  const String outDir = Utf8ToString(positional[1]);
  if (!ForceDirectories(outDir)) {
    std::fprintf(stderr, "cannot create %s\n", positional[1].c_str());
    return 1;
  }

  ComSession com;  // WIC needs COM on this thread
  String settingsFolder;
  const SaverSettings settings = ReadShowSettings(Utf8ToString(positional[0]), &settingsFolder);
  std::unique_ptr<RenderSurface> surface = MakeRenderSurface(width, height);
  HeadlessHost host(surface->Screen(), Size{width, height}, seed);
  Random random;
  ImgContainer& images = TheImgContainer();
  // --jpeg wic: JPEG files through the system's decoder at full size, as before our own loader
  // (for comparing the two side by side).
  images.SetJpegThroughWic(Option(args, "--jpeg", "own") == "wic");
  EngineEffects effects(surface->Screen(), random, images);
  ContainerLoader loader(images);
  // With --prepare worker the pictures are prepared on a thread of their own, as the screensaver does.
  std::unique_ptr<WorkerPreparation> worker;
  if (Option(args, "--prepare", "inline") == "worker")
    worker = std::make_unique<WorkerPreparation>(ContainerToolsFactory(images));
  SlideshowParts parts;
  parts.host = &host;
  parts.loader = &loader;
  parts.effects = &effects;
  parts.random = &random;
  parts.files = RealShowFiles();
  parts.settingsFolder = settingsFolder;
  parts.preparation = worker.get();
  // Where the show of these settings stopped: the render goes on from there and leaves its own.
  parts.positionFile =
      ShowPositionFile(IndexFileOf(settings, settingsFolder, GLIMM_BITS == 64 ? u"Glimm64S" : u"Glimm32S"));
  Slideshow show(settings, parts);
  show.PrepareShow();
  surface->Screen().FillRect(Rect{0, 0, width, height}, kBlack);

  // On the worker, the ticks that only wait for a picture are not counted, and everything asked of
  // it is finished before each key and tick, so that the frames and a key script replay the same
  // way every time. A picture's first tick ends with its information line as drawn (empty when
  // the line is off).
  uint64_t picturesStarted = show.PictureStarts();
  const bool written = RunKeyScript(show, worker.get(), keys, ticks, [&](int tick) {
    const bool started = show.PictureStarts() != picturesStarted;
    picturesStarted = show.PictureStarts();
    Print("tick " + std::to_string(tick) + " picture " + std::to_string(show.CurrentPosition()) + " effect " +
          std::to_string(show.EffectType()) +
          (started ? " line: " + StringToUtf8(settings.fDispFname != 0 ? show.InfoText() : String()) : "") +
          "\n");
    if (WriteFileReplacing(FramePath(outDir, tick), EncodeBmp(surface->Frame()), nullptr)) return true;
    std::fprintf(stderr, "cannot write frame %d\n", tick);
    return false;
  });
  if (!written) return 1;
  Print("pictures started " + std::to_string(show.PictureStarts()) + " pending " +
        std::to_string(show.PendingCommands()) + (show.Paused() ? " paused" : "") + "\n");
  return 0;
}

const Registration reg{"render", "INIFILE OUTDIR --ticks N --seed S --size WxH [--keys TICK:KEY,...]",
                       RunRender};

}  // namespace

}  // namespace glimm::tool
