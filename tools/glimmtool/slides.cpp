#include <cstdlib>
#include <string>

#include "command_registry.h"
#include "core/canvas.h"
#include "core/software_canvas.h"
#include "imgcont/com_session.h"
#include "imgcont/img_container.h"
#include "shell/headless_host.h"
#include "shell/show_adapters.h"

namespace glimm::tool {

namespace {

// Builds the slide list as the screensaver does and prints, for each picture start, the
// position chosen and its path ("-1 path" for an entry that does not load).
int RunSlides(const Args& args) {
  const Args positional = Positional(args);
  if (positional.empty()) {
    Print("usage: glimmtool slides WORKDIR_OR_INI --count N --seed S\n");
    return 2;
  }
  const int count = std::atoi(Option(args, "--count", "10").c_str());
  const long long seed = std::atoll(Option(args, "--seed", "1").c_str());

  ComSession com;  // WIC needs COM on this thread
  String settingsFolder;
  const SaverSettings settings = ReadShowSettings(Utf8ToString(positional[0]), &settingsFolder);
  Bitmap screenPixels;
  screenPixels.Create(1, 1, PixelFormat::Bits32);
  SoftwareCanvas screen(screenPixels);
  HeadlessHost host(screen, Size{1920, 1080}, seed);
  Random random;
  ImgContainer& images = TheImgContainer();
  EngineEffects effects(screen, random, images);
  ContainerLoader loader(images);
  SlideshowParts parts{&host, &loader, &effects, nullptr, &random, RealShowFiles(), settingsFolder};
  Slideshow show(settings, parts);
  show.PrepareShow();
  if (show.SlideCount() < 1) return 1;
  for (int i = 0; i < count; ++i) {
    const int32_t r = show.NextSlideIndex();
    Print(std::to_string(r) + " " + StringToUtf8(show.ChosenPath()) + "\n");
  }
  return 0;
}

const Registration reg{"slides", "WORKDIR_OR_INI --count N --seed S", RunSlides};

}  // namespace

}  // namespace glimm::tool
