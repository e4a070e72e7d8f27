#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "bench_median.h"
#include "bench_registry.h"
#include "imgcont/grey_rows.h"
#include "imgcont/img_container.h"

namespace glimm::tool {

namespace {

using Clock = std::chrono::steady_clock;

template <typename Work>
std::vector<double> TimeRuns(int runs, Work work) {
  std::vector<double> ms;
  for (int i = 0; i < runs; ++i) {
    auto start = Clock::now();
    work();
    ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
  }
  return ms;
}

// A picture with varied content, so the compiler cannot predict the bytes.
bool MakeSource(Bitmap& source, int width, int height) {
  if (!source.Create(width, height, PixelFormat::Bits24)) return false;
  uint32_t state = 12345;
  for (int y = 0; y < height; ++y) {
    uint8_t* row = source.ScanLine(y);
    for (int i = 0; i < width * 3; ++i) {
      state = state * 1103515245u + 12345u;
      row[i] = static_cast<uint8_t>(state >> 16);
    }
  }
  return true;
}

const char* KernelName(GreyKernel kernel) {
  switch (kernel) {
    case GreyKernel::Plain:
      return "plain";
    case GreyKernel::Sse2:
      return "SSE2";
    case GreyKernel::Ssse3:
      return "SSSE3";
    case GreyKernel::Avx2:
      return "AVX2";
  }
  return "?";
}

int RunBenchTone(const Args& args) {
  Args pos = Positional(args);
  if (pos.size() != 2) {
    Print("usage: glimmtool bench tone WIDTH HEIGHT\n");
    return 2;
  }
  int width = std::atoi(pos[0].c_str()), height = std::atoi(pos[1].c_str());
  Bitmap source;
  if (width <= 0 || height <= 0 || !MakeSource(source, width, height)) {
    Print("cannot create a " + pos[0] + " x " + pos[1] + " picture\n");
    return 1;
  }
  ImgContainer& container = TheImgContainer();
  const int runs = 21;
  std::vector<uint8_t> copy(source.ByteSize());
  uint64_t sink = 0;
  // Like for like: the copy writes into a buffer that exists already, and so does the conversion
  // into a reused target. A new target per conversion adds the allocation, reported beside it.
  Bitmap reused;
  container.ToneConvert(reused, source, 1);
  std::memcpy(copy.data(), source.Bits(), source.ByteSize());
  std::vector<double> toneMs = TimeRuns(runs, [&] {
    container.ToneConvert(reused, source, 1);
    sink += reused.Bits()[0];
  });
  std::vector<double> freshMs = TimeRuns(runs, [&] {
    Bitmap target;
    container.ToneConvert(target, source, 1);
    sink += target.Bits()[0];
  });
  std::vector<double> copyMs = TimeRuns(runs, [&] {
    std::memcpy(copy.data(), source.Bits(), source.ByteSize());
    sink += copy[copy.size() / 2];
  });
  const double tone = Median(toneMs), fresh = Median(freshMs), plain = Median(copyMs);
  char line[200];
  std::snprintf(line, sizeof line,
                "tone %d x %d (24-bit) into the same target: median %.3f ms over %d runs\n", width, height,
                tone, runs);
  Print(line);
  std::snprintf(line, sizeof line, "tone into a new target each time: median %.3f ms (ratio %.2f)\n", fresh,
                plain > 0 ? fresh / plain : 0.0);
  Print(line);
  std::snprintf(line, sizeof line, "plain copy of %zu source bytes: median %.3f ms\n", source.ByteSize(),
                plain);
  Print(line);
  std::snprintf(line, sizeof line, "ratio: %.2f\n", plain > 0 ? tone / plain : 0.0);
  Print(line);
  // The grey rows alone through each way this processor offers (the conversion takes the last).
  std::vector<uint8_t> grey(static_cast<size_t>(width) * static_cast<size_t>(height));
  for (GreyKernel kernel : AvailableGreyKernels()) {
    const double ms = Median(TimeRuns(runs, [&] {
      for (int r = height - 1; r >= 0; --r)
        GreyRow24With(kernel, source.ScanLine(r), grey.data() + static_cast<size_t>(r) * width, width);
      sink += grey[grey.size() / 2];
    }));
    std::snprintf(line, sizeof line, "grey rows %s: median %.3f ms (ratio %.2f)\n", KernelName(kernel), ms,
                  plain > 0 ? ms / plain : 0.0);
    Print(line);
  }
  return sink == 0xFFFFFFFFFFFFFFFFull ? 1 : 0;
}

const Registration reg{"bench-tone", "WIDTH HEIGHT", RunBenchTone};
const BenchRegistration benchReg{"tone", "WIDTH HEIGHT", RunBenchTone};

}  // namespace

}  // namespace glimm::tool
