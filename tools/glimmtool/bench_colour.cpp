// glimmtool bench colour PATH [--display-profile ICC] [--runs N]: what converting a photo's
// colours costs against decoding it. The decode and the conversion are the ones the worker runs
// for the show (the conversion to the display's profile, sRGB unless a profile is named); the
// first conversion also samples the colour table of the pair of profiles, later ones reuse it.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench_median.h"
#include "bench_registry.h"
#include "imgcont/display_colour.h"
#include "core/file_system.h"
#include "imgcont/com_session.h"
#include "imgcont/jpeg_loader.h"
#include "imgcont/picture_colour.h"
#include "imgcont/picture_decoder.h"
#include "imgcont/picture_kind.h"

namespace glimm::tool {

namespace {

using Clock = std::chrono::steady_clock;

double MsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

int RunBenchColour(const Args& args) {
  Args pos = Positional(args);
  if (pos.size() != 1) {
    Print("usage: glimmtool bench colour PATH [--display-profile ICC] [--runs N]\n");
    return 2;
  }
  const String path = Utf8ToString(pos[0]);
  const int runs = std::max(1, std::atoi(Option(args, "--runs", "5").c_str()));
  std::shared_ptr<const DisplayColour> display = SrgbDisplay();
  if (const std::string file = Option(args, "--display-profile", ""); !file.empty()) {
    auto bytes = ReadFileBytes(Utf8ToString(file), nullptr, 16u << 20);
    if (!bytes) {
      Print("cannot read " + file + "\n");
      return 2;
    }
    display = DisplayWithProfile(std::move(*bytes), Utf8ToString(file));
  }
  ComSession com;
  auto decoder = MakePictureDecoder();
  JpegLoader jpegLoader;  // JPEG files decode as the program decodes them
  PictureColours colours;
  const LoaderKind kind = ChooseLoader(UpperExtension(path));
  std::vector<double> decodeMs, convertMs;
  double firstMs = 0;
  ColourReport report;
  int width = 0, height = 0;
  for (int run = 0; run < runs; ++run) {
    Bitmap picture;
    PictureInfo info;
    int orientation = 0;
    PictureColourSource source;
    auto start = Clock::now();
    const bool decoded =
        kind == LoaderKind::Jpeg
            ? jpegLoader.Load(path, JpegOptions{}, nullptr, picture, info, orientation, source)
            : kind != LoaderKind::None &&
                  decoder->Load(kind, path, JpegOptions{}, picture, info, orientation, source);
    if (!decoded) {
      const String& why = kind == LoaderKind::Jpeg ? jpegLoader.LastFailure() : decoder->LastFailure();
      Print("cannot decode " + pos[0] + ": " + StringToUtf8(why) + "\n");
      return 1;
    }
    decodeMs.push_back(MsSince(start));
    width = picture.Width(), height = picture.Height();
    start = Clock::now();
    report = colours.Convert(picture, source, *display);
    if (run == 0)
      firstMs = MsSince(start);
    else
      convertMs.push_back(MsSince(start));
  }
  if (convertMs.empty()) convertMs.push_back(firstMs);
  const double decode = Median(decodeMs), convert = Median(convertMs);
  char line[300];
  std::snprintf(line, sizeof line,
                "picture %d x %d (%.1f MP); medians of %d runs\ncolour: %s\ndecode ms: %.1f convert ms: %.1f "
                "(first, with the table: %.1f) convert/decode: %.2f\n",
                width, height, width * static_cast<double>(height) / 1e6, runs,
                StringToUtf8(report.Describe()).c_str(), decode, convert, firstMs, convert / decode);
  Print(line);
  return 0;
}

const BenchRegistration reg{"colour", "PATH [--display-profile ICC] [--runs N]", RunBenchColour};

}  // namespace

}  // namespace glimm::tool
