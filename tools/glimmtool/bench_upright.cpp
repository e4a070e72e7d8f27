// glimmtool bench upright [WIDTH HEIGHT] [--bits 24|32|8]: the cost of turning a decoded picture
// upright (each of the orientations 2 to 8) against one copy of the same picture.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "bench_median.h"
#include "bench_registry.h"
#include "imgcont/upright.h"

namespace glimm::tool {

namespace {

using Clock = std::chrono::steady_clock;

template <typename Work>
double MedianMs(int runs, Work work) {
  std::vector<double> ms;
  for (int i = 0; i < runs; ++i) {
    auto start = Clock::now();
    work();
    ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
  }
  return Median(ms);
}

// Varied bytes, so no pass can be predicted.
bool MakePicture(Bitmap& picture, int width, int height, PixelFormat format) {
  if (!picture.Create(width, height, format)) return false;
  uint32_t state = 12345;
  uint8_t* bits = picture.Bits();
  for (size_t i = 0; i < picture.ByteSize(); ++i) {
    state = state * 1103515245u + 12345u;
    bits[i] = static_cast<uint8_t>(state >> 16);
  }
  return true;
}

void PrintLine(const char* format, double a, double b, double c = 0) {
  char line[200];
  std::snprintf(line, sizeof line, format, a, b, c);
  Print(line);
}

int RunBenchUpright(const Args& args) {
  const int bits = std::atoi(Option(args, "--bits", "24").c_str());
  Args pos = Positional(args);
  if (pos.size() != 0 && pos.size() != 2) {
    Print("usage: glimmtool bench upright [WIDTH HEIGHT] [--bits 24|32|8]\n");
    return 2;
  }
  const int width = pos.empty() ? 6000 : std::atoi(pos[0].c_str());
  const int height = pos.empty() ? 4000 : std::atoi(pos[1].c_str());
  const PixelFormat format = FormatFromStorageBits(bits);
  Bitmap source;
  if (width <= 0 || height <= 0 || format == PixelFormat::Device ||
      !MakePicture(source, width, height, format)) {
    Print("cannot create a " + std::to_string(width) + " x " + std::to_string(height) + " picture\n");
    return 1;
  }
  const int runs = 9;
  uint64_t sink = 0;
  Print("picture " + std::to_string(width) + " x " + std::to_string(height) + " at " + std::to_string(bits) +
        " bits, " + std::to_string(source.ByteSize()) + " bytes; medians of " + std::to_string(runs) +
        " runs\n");

  // What the program does: a new bitmap for the upright picture, against a new bitmap copy.
  const double copyMs = MedianMs(runs, [&] {
    Bitmap copy = source;
    sink += copy.Bits()[copy.ByteSize() / 2];
  });
  // Like for like without the allocation: both write into memory that exists already.
  std::vector<uint8_t> buffer(source.ByteSize());
  const double memcpyMs = MedianMs(runs, [&] {
    std::memcpy(buffer.data(), source.Bits(), source.ByteSize());
    sink += buffer[buffer.size() / 2];
  });
  PrintLine("copy into a new bitmap: %.2f ms; memcpy into an existing buffer: %.2f ms\n", copyMs, memcpyMs);

  double worst = 0, worstReused = 0;
  for (int orientation = 2; orientation <= 8; ++orientation) {
    const double freshMs = MedianMs(runs, [&] {
      Bitmap upright;
      TurnUprightInto(source, orientation, upright);
      sink += upright.Bits()[upright.ByteSize() / 2];
    });
    Bitmap reused;
    TurnUprightInto(source, orientation, reused);
    const double reusedMs = MedianMs(runs, [&] {
      TurnUprightInto(source, orientation, reused);
      sink += reused.Bits()[reused.ByteSize() / 3];
    });
    char line[200];
    std::snprintf(
        line, sizeof line,
        "orientation %d: new bitmap %.2f ms (%.2f x copy); existing target %.2f ms (%.2f x memcpy)\n",
        orientation, freshMs, freshMs / copyMs, reusedMs, reusedMs / memcpyMs);
    Print(line);
    worst = std::max(worst, freshMs / copyMs);
    worstReused = std::max(worstReused, reusedMs / memcpyMs);
  }
  PrintLine("worst ratio: %.2f x copy (new bitmaps), %.2f x memcpy (existing memory)\n", worst, worstReused);
  return sink == 0xFFFFFFFFFFFFFFFFull ? 1 : 0;
}

const BenchRegistration benchReg{"upright", "[WIDTH HEIGHT] [--bits 24|32|8]", RunBenchUpright};

}  // namespace

}  // namespace glimm::tool
