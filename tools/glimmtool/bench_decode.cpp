// glimmtool bench decode PHOTO --size WxH [--runs N]: what a JPEG photo fitted to a screen of
// W x H costs, the same file through each way in one run (medians of N runs):
//   wic     WIC's full decode (the JPEG loader before it had its own decoder) + turn + fit
//   full    our JPEG loader at full size + turn + fit
//   shown   our JPEG loader at the shown size: the scale JpegScaleFor chooses, reduced to the
//           fitted size as the rows come (the fit after it has nothing left to do) + turn
//   floor   libjpeg-turbo decoding the bytes in memory at that scale, nothing else
// and how far the shown-size picture is from the WIC path's (mean absolute difference in 1/255
// steps over blue, green and red, and PSNR). Without WIC (the native build) the full-size path
// stands in for it. Then the quality of each scale from libjpeg's smallest covering one to full
// size: the file decoded at M/8 and reduced to the fitted size by our area average, against the
// full decode with the same area average, with the time of that decode and reduction; the scale
// the loader chooses is marked. A line then times what the information line reads beside the
// decode (the Exif date, camera and position from the header, the file's last write, the place
// of the position) against the shown-size decode. The last line: "shown-size ratio: R floor
// ratio: F" (R = shown / wic, F = shown / floor).

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench_median.h"
#include "bench_registry.h"
#include "core/area_reduce.h"
#include "core/dos_time.h"
#include "core/file_system.h"
#include "imgcont/com_session.h"
#include "imgcont/img_container.h"
#include "imgcont/jpeg_decode.h"
#include "imgcont/picture_colour.h"
#include "imgcont/picture_decoder.h"
#include "imgcont/upright.h"
#include "shell/place_names.h"
#include "shell/placement.h"

namespace glimm::tool {

namespace {

using Clock = std::chrono::steady_clock;
constexpr int32_t kFit = 2;  // postion: fit

double MsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Stretches the picture to the size the show fits a picture of `full` into W x H, as the show's
// preparation does.
bool Fit(Bitmap& picture, Size full, int W, int H) {
  return FitBitmap(picture, full,
                   ScaledSize(full.width, full.height, FitPercent(W, H, full.width, full.height)));
}

// WIC's decode as the JPEG loader had it, with the steps the image container adds.
bool WicPath(const String& path, int W, int H, Bitmap& out) {
  auto decoder = MakePictureDecoder();
  PictureInfo info;
  int orientation = 0;
  PictureColourSource colour;
  if (!decoder->Load(LoaderKind::Jpeg, path, JpegOptions{}, out, info, orientation, colour)) return false;
  PictureColours colours;
  colours.Convert(out, colour, *SrgbDisplay());
  TurnUpright(out, orientation);
  return Fit(out, Size{out.Width(), out.Height()}, W, H);
}

// *fitMs receives the time of the fit stretch alone.
bool LoaderPath(const String& path, bool shownSize, int W, int H, Bitmap& out, int* eighths, double* fitMs) {
  ImgContainer images;
  const ShownSizeRule rule = [&](Size upright) {
    return shownSize ? ShrunkFitSize(kFit, W, H, upright.width, upright.height) : std::nullopt;
  };
  Size full;
  if (!images.LoadPictureShown(path, out, *SrgbDisplay(), rule, &full)) return false;
  *eighths = images.LastJpegScaleEighths();
  const auto start = Clock::now();
  const bool fitted = Fit(out, full, W, H);
  *fitMs = MsSince(start);
  return fitted;
}

bool FloorPath(const std::vector<uint8_t>& bytes, int eighths, Bitmap& out) {
  JpegDecodeOptions options;
  options.eighths = eighths;
  JpegDecodeResult result;
  return DecodeJpeg(bytes, options, out, result, nullptr);
}

// What the image container and the worker add to a decode for the information line, in
// microseconds a picture (the mean of many rounds, since one takes microseconds).
double PhotoFactsMicroseconds(const String& path, const std::vector<uint8_t>& bytes, PhotoFacts* facts) {
  constexpr int kRounds = 2000;
  const auto start = Clock::now();
  for (int i = 0; i < kRounds; ++i) {
    *facts = ReadContainerPhotoFacts(bytes);
    if (!facts->taken) facts->fileWritten = UnpackDosDateTime(FileAgeDos(path));
    if (facts->position) facts->place = NearestPlaceName(*facts->position);
  }
  return MsSince(start) * 1000 / kRounds;
}

// The file decoded at `eighths` (whole) and reduced to `fitted` by the area average.
bool ScaledAndReduced(const std::vector<uint8_t>& bytes, int eighths, Size fitted, Bitmap& out) {
  Bitmap decoded;
  if (!FloorPath(bytes, eighths, decoded)) return false;
  return out.Create(fitted.width, fitted.height, PixelFormat::Bits32) && ReduceByAreaAverage(decoded, out);
}

struct Difference {
  double meanAbsolute = 0;
  double psnr = 0;
};

// Over blue, green and red of two pictures of the same size (any 24- or 32-bit layout).
Difference Compare(const Bitmap& a, const Bitmap& b) {
  double sum = 0, squares = 0;
  long long count = 0;
  for (int y = 0; y < a.Height(); ++y)
    for (int x = 0; x < a.Width(); ++x) {
      const uint32_t p = a.PixelArgb(x, y), q = b.PixelArgb(x, y);
      for (int shift = 0; shift < 24; shift += 8) {
        const int d = static_cast<int>((p >> shift) & 0xFF) - static_cast<int>((q >> shift) & 0xFF);
        sum += std::abs(d);
        squares += static_cast<double>(d) * d;
        ++count;
      }
    }
  Difference result;
  if (count == 0) return result;
  result.meanAbsolute = sum / static_cast<double>(count);
  const double mse = squares / static_cast<double>(count);
  result.psnr = mse == 0 ? 99.0 : 10.0 * std::log10(255.0 * 255.0 / mse);
  return result;
}

// One line per scale from libjpeg's smallest covering one to full size: the time of decoding at
// that scale and reducing to the fitted size (median of `runs`), and its difference from the full
// decode with the same area average. `shown` is the loader's shown-size picture (upright).
void PrintScaleQuality(const std::vector<uint8_t>& bytes, const Bitmap& shown, int shownEighths, int runs) {
  Bitmap full;
  JpegDecodeResult header;
  if (!DecodeJpeg(bytes, JpegDecodeOptions{}, full, header, nullptr) || header.cmyk) return;
  // The fitted size as stored: the shown picture is upright, the decode is not.
  Size fitted{shown.Width(), shown.Height()};
  if ((fitted.width > fitted.height) != (header.stored.width > header.stored.height))
    std::swap(fitted.width, fitted.height);
  if (fitted.width >= header.stored.width || fitted.height >= header.stored.height) return;
  Bitmap reference;
  if (!reference.Create(fitted.width, fitted.height, PixelFormat::Bits32) ||
      !ReduceByAreaAverage(full, reference))
    return;
  char line[200];
  std::snprintf(line, sizeof line, "quality against the full decode + area average to %d x %d:\n",
                fitted.width, fitted.height);
  Print(line);
  for (int eighths = JpegSmallestCoveringScale(header.stored, fitted); eighths <= 8; ++eighths) {
    std::vector<double> ms;
    Bitmap reduced;
    for (int run = 0; run < runs; ++run) {
      const auto start = Clock::now();
      if (!ScaledAndReduced(bytes, eighths, fitted, reduced)) return;
      ms.push_back(MsSince(start));
    }
    const Difference diff = Compare(reduced, reference);
    std::snprintf(line, sizeof line, "  %d/8 (%d x %d): mean difference %.3f/255, PSNR %.1f dB, %.1f ms%s\n",
                  eighths, JpegScaledSide(header.stored.width, eighths),
                  JpegScaledSide(header.stored.height, eighths), diff.meanAbsolute, diff.psnr, Median(ms),
                  eighths == shownEighths ? "  <- the loader's scale" : "");
    Print(line);
  }
}

int RunBenchDecode(const Args& args) {
  Args pos = Positional(args);
  int W = 0, H = 0;
  if (pos.size() != 1 || std::sscanf(Option(args, "--size", "").c_str(), "%dx%d", &W, &H) != 2 || W <= 0 ||
      H <= 0) {
    Print("usage: glimmtool bench decode PHOTO --size WxH [--runs N]\n");
    return 2;
  }
  const String path = Utf8ToString(pos[0]);
  const int runs = std::max(1, std::atoi(Option(args, "--runs", "5").c_str()));
  ComSession com;
  auto bytes = ReadFileBytes(path, nullptr, MaxBitmapBytes());
  if (!bytes) {
    Print("cannot read " + pos[0] + "\n");
    return 1;
  }
  std::vector<double> wicMs, fullMs, shownMs, floorMs, shownFitMs;
  Bitmap wic, full, shown, floorPicture;
  bool haveWic = true;
  int fullEighths = 8, shownEighths = 8;
  for (int run = 0; run < runs; ++run) {
    auto start = Clock::now();
    if (haveWic && !(haveWic = WicPath(path, W, H, wic))) wic.Clear();
    if (haveWic) wicMs.push_back(MsSince(start));
    start = Clock::now();
    double fitMs = 0;
    if (!LoaderPath(path, false, W, H, full, &fullEighths, &fitMs)) {
      Print("cannot decode " + pos[0] + "\n");
      return 1;
    }
    fullMs.push_back(MsSince(start));
    start = Clock::now();
    LoaderPath(path, true, W, H, shown, &shownEighths, &fitMs);
    shownMs.push_back(MsSince(start));
    shownFitMs.push_back(fitMs);
    start = Clock::now();
    FloorPath(*bytes, shownEighths, floorPicture);
    floorMs.push_back(MsSince(start));
  }
  const Bitmap& reference = haveWic ? wic : full;
  const double today = haveWic ? Median(wicMs) : Median(fullMs);
  const Difference diff = Compare(shown, reference);
  char wicText[64] = "not available here (no WIC)";
  if (haveWic) std::snprintf(wicText, sizeof wicText, "%.1f", Median(wicMs));
  char line[400];
  std::snprintf(
      line, sizeof line,
      "photo %s: fitted to %d x %d for a %d x %d screen; medians of %d runs\n"
      "wic full + fit ms: %s\nloader full + fit ms: %.1f\nloader shown size (%d/8: %d x %d) + fit ms: %.1f "
      "(the fit alone: %.1f)\n"
      "libjpeg-turbo at %d/8 alone ms: %.1f\n",
      pos[0].c_str(), shown.Width(), shown.Height(), W, H, runs, wicText, Median(fullMs), shownEighths,
      floorPicture.Width(), floorPicture.Height(), Median(shownMs), Median(shownFitMs), shownEighths,
      Median(floorMs));
  Print(line);
  std::snprintf(line, sizeof line, "shown size against %s: mean difference %.3f/255, PSNR %.1f dB\n",
                haveWic ? "wic" : "loader full", diff.meanAbsolute, diff.psnr);
  Print(line);
  PrintScaleQuality(*bytes, shown, shownEighths, runs);
  PhotoFacts facts;
  const double factsUs = PhotoFactsMicroseconds(path, *bytes, &facts);
  std::snprintf(line, sizeof line,
                "photo facts (date%s, camera%s, position%s) us: %.1f, %.4f%% of the shown-size decode\n",
                facts.taken ? "" : " none", facts.camera.empty() ? " none" : "",
                facts.position ? "" : " none", factsUs, factsUs / 10 / Median(shownMs));
  Print(line);
  std::snprintf(line, sizeof line, "shown-size ratio: %.3f floor ratio: %.3f\n", Median(shownMs) / today,
                Median(shownMs) / Median(floorMs));
  Print(line);
  return 0;
}

const BenchRegistration reg{"decode", "PHOTO --size WxH [--runs N]", RunBenchDecode};

}  // namespace

}  // namespace glimm::tool
