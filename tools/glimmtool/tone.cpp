/*
 * Loads a picture, converts its tone by a numeric kind and writes the result as a BMP, printing ok
 * or fail.
 */
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "command_registry.h"
#include "imgcont/bmp_file.h"
#include "imgcont/com_session.h"
#include "imgcont/img_container.h"

namespace glimm::tool {

namespace {

bool WriteBytes(const std::string& utf8Path, const std::vector<uint8_t>& bytes) {
  // The char8_t string makes the path decode as UTF-8; a plain char string would be read in the
  // system code page on Windows.
  std::ofstream out(std::filesystem::path(std::u8string(utf8Path.begin(), utf8Path.end())), std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

int RunTone(const Args& args) {
  Args pos = Positional(args);
  if (pos.size() != 3) {
    Print("usage: glimmtool tone SRC KIND OUT.bmp\n");
    return 2;
  }
  ComSession com;
  ImgContainer& container = TheImgContainer();
  Bitmap source, toned;
  int kind = std::atoi(pos[1].c_str());
  // The steps are chained: a failed load skips the conversion, and a failed conversion leaves
  // bytes empty, so no output file is opened.
  bool ok = container.LoadPicture(Utf8ToString(pos[0]), source) && container.ToneConvert(toned, source, kind);
  std::vector<uint8_t> bytes = ok ? EncodeBmpStream(container, toned) : std::vector<uint8_t>{};
  ok = ok && !bytes.empty() && WriteBytes(pos[2], bytes);
  Print(ok ? "ok\n" : "fail\n");
  return 0;
}

const Registration reg{"tone", "SRC KIND OUT.bmp", RunTone};

}  // namespace

}  // namespace glimm::tool
