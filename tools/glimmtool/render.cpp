#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>
#include <thread>

#include "command_registry.h"
#include "core/bmp_writer.h"
#include "core/file_system.h"
#include "imgcont/com_session.h"
#include "imgcont/img_container.h"
#include "render_surface.h"
#include "shell/headless_host.h"
#include "shell/show_adapters.h"

namespace glimm::tool {

namespace {

// "TICK:KEY,TICK:KEY,...", KEY one of right, left, pause: the keys pressed before that tick's step.
bool ParseKeys(const std::string& text, std::multimap<int, ShowCommand>* keys) {
  size_t at = 0;
  while (at < text.size()) {
    size_t end = text.find(',', at);
    if (end == std::string::npos) end = text.size();
    const std::string item = text.substr(at, end - at);
    at = end + 1;
    const size_t colon = item.find(':');
    if (colon == std::string::npos || colon == 0) return false;
    const int tick = std::atoi(item.substr(0, colon).c_str());
    const std::string key = item.substr(colon + 1);
    ShowCommand command = ShowCommand::None;
    if (key == "right") command = ShowCommand::Next;
    if (key == "left") command = ShowCommand::Previous;
    if (key == "pause") command = ShowCommand::Pause;
    if (command == ShowCommand::None || tick < 0) return false;
    keys->emplace(tick, command);
  }
  return true;
}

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
  std::multimap<int, ShowCommand> keys;
  if (positional.size() < 2 || !ParseSize(Option(args, "--size", "1920x1080"), &width, &height) ||
      !ParseKeys(Option(args, "--keys", ""), &keys)) {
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
  // With --prepare worker the pictures are prepared on a thread of their own, as the screensaver does;
  // the ticks that only wait for one are not counted, so the frames are comparable one for one.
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
  Slideshow show(settings, parts);
  show.PrepareShow();
  surface->Screen().FillRect(Rect{0, 0, width, height}, kBlack);

  int keysPressedFor = -1;  // the keys of a tick are pressed once, also when the tick only waits
  for (int tick = 0; tick < ticks; ++tick) {
    if (keysPressedFor != tick) {
      keysPressedFor = tick;
      const auto [first, last] = keys.equal_range(tick);
      for (auto it = first; it != last; ++it) show.Command(it->second);
    }
    show.SlideStep();
    if (show.Waiting()) {
      --tick;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
      continue;
    }
    Print("tick " + std::to_string(tick) + " picture " + std::to_string(show.CurrentPosition()) + " effect " +
          std::to_string(show.EffectType()) + "\n");
    if (!WriteFileReplacing(FramePath(outDir, tick), EncodeBmp(surface->Frame()), nullptr)) {
      std::fprintf(stderr, "cannot write frame %d\n", tick);
      return 1;
    }
  }
  Print("pictures started " + std::to_string(show.PictureStarts()) + " pending " +
        std::to_string(show.PendingCommands()) + (show.Paused() ? " paused" : "") + "\n");
  return 0;
}

const Registration reg{"render", "INIFILE OUTDIR --ticks N --seed S --size WxH [--keys TICK:KEY,...]",
                       RunRender};

}  // namespace

}  // namespace glimm::tool
