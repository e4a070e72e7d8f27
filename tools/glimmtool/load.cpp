#include <string>

#include "command_registry.h"
#include "imgcont/com_session.h"
#include "imgcont/img_container.h"

namespace glimm::tool {

namespace {

int RunLoad(const Args& args) {
  Args pos = Positional(args);
  if (pos.size() != 1) {
    Print("usage: glimmtool load PATH\n");
    return 2;
  }
  ComSession com;
  Bitmap picture;
  ImgContainer& images = TheImgContainer();
  if (!images.LoadPicture(Utf8ToString(pos[0]), picture)) {
    Print("fail " + StringToUtf8(images.LastLoadFailure()) + "\n");
    return 0;
  }
  Print("ok " + std::to_string(LastPicture.Width) + " " + std::to_string(LastPicture.Height) + " " +
        std::to_string(LastPicture.BitCount) + " " + std::to_string(ImgContainer::BitsPerPixel(picture)) +
        "\n");
  return 0;
}

const Registration reg{"load", "PATH", RunLoad};

}  // namespace

}  // namespace glimm::tool
