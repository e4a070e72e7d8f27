/*
 * Loads one picture for a chosen display and prints the outcome as lines of text. The display is
 * settled first, since the load converts for it; after a successful load come the picture's
 * figures, any problem with the profile, the colour report and, on request, a BMP of the result.
 */
#include <string>

#include "imgcont/display_colour.h"
#include "command_registry.h"
#include "core/bmp_writer.h"
#include "core/file_system.h"
#include "imgcont/com_session.h"
#include "imgcont/img_container.h"
#include "imgcont/picture_colour.h"

namespace glimm::tool {

namespace {

// The display the picture is converted for: sRGB, or the profile named by --display-profile.
std::shared_ptr<const DisplayColour> ChosenDisplay(const Args& args, std::string* error) {
  const std::string file = Option(args, "--display-profile", "");
  if (file.empty()) return SrgbDisplay();
  String why;
  auto bytes = ReadFileBytes(Utf8ToString(file), &why, 16u << 20);
  if (!bytes) {
    *error = "display profile: " + StringToUtf8(why);
    return nullptr;
  }
  return DisplayWithProfile(std::move(*bytes), ExtractFileName(Utf8ToString(file)));
}

int RunLoad(const Args& args) {
  Args pos = Positional(args);
  if (pos.size() != 1) {
    Print("usage: glimmtool load PATH [--display-profile ICC] [--out BMP]\n");
    return 2;
  }
  std::string error;
  auto display = ChosenDisplay(args, &error);
  // Null here means the profile file could not be read. A problem found in a profile that was read
  // travels in the display object and is printed after the load.
  if (!display) {
    Print(error + "\n");
    return 2;
  }
  // Declared before the bitmap, so it is destroyed after it.
  ComSession com;
  Bitmap picture;
  ImgContainer& images = TheImgContainer();
  if (!images.LoadPicture(Utf8ToString(pos[0]), picture, *display)) {
    Print("fail " + StringToUtf8(images.LastLoadFailure()) + "\n");
    // A picture that does not load is a result, not an error of the command: callers must read
    // "fail" or "ok" from the output.
    return 0;
  }
  Print("ok " + std::to_string(images.LastPicture().Width) + " " +
        std::to_string(images.LastPicture().Height) + " " + std::to_string(images.LastPicture().BitCount) +
        " " + std::to_string(ImgContainer::BitsPerPixel(picture)) + "\n");
  if (!display->problem.empty()) Print("display: " + StringToUtf8(display->problem) + "; sRGB taken\n");
  Print("colour: " + StringToUtf8(images.LastColourReport().Describe()) + "\n");
  const std::string out = Option(args, "--out", "");
  if (!out.empty() && !WriteBmpFile(Utf8ToString(out), picture)) {
    Print("cannot write " + out + "\n");
    return 1;
  }
  return 0;
}

const Registration reg{"load", "PATH [--display-profile ICC] [--out BMP]", RunLoad};

}  // namespace

}  // namespace glimm::tool
