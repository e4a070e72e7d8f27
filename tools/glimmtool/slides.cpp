#include <cstdlib>
#include <string>

#include "command_registry.h"
#include "core/random.h"
#include "imgcont/com_session.h"
#include "imgcont/img_container.h"
#include "shell/headless_host.h"
#include "shell/slideshow.h"
#include "shell/monitor_plan.h"
#include "shell/show_lists.h"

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
  // The lists and their orders as a show that starts at second `seed` builds them.
  const ShowFiles files = RealShowFiles();
  ShowLists lists;
  lists.Build(settings, files, settingsFolder);
  if (lists.SlideCount() < 1) return 1;
  Random random;
  random.Seed(SeedOf(static_cast<uint64_t>(seed), 0));
  lists.Shuffle(random);
  ImgContainer& images = TheImgContainer();
  for (int i = 0; i < count; ++i) {
    const QueueEntry entry = lists.ChooseNext(random);
    Bitmap picture;
    const bool loads = files.fileExists(entry.path) && images.LoadPicture(entry.path, picture);
    Print(std::to_string(loads ? entry.position : -1) + " " + StringToUtf8(entry.path) + "\n");
  }
  return 0;
}

const Registration reg{"slides", "WORKDIR_OR_INI --count N --seed S", RunSlides};

}  // namespace

}  // namespace glimm::tool
