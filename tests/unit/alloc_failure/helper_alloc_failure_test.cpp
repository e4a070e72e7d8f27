// Memory that runs out on the effects' helper thread. The program handles an allocation failure
// on the window's thread (its message box); the helper's failure must arrive there too, instead of
// ending the program where it happened.
//
// This program replaces the global allocation functions so that a test can make every larger
// allocation of another thread fail.

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <new>
#include <thread>

#include "core/bitmap.h"
#include "core/random.h"
#include "core/software_canvas.h"
#include "effects/effect_engine.h"
#include "effects/small_squares.h"

namespace {

std::atomic<bool> failOtherThreads{false};
std::thread::id testThread;
constexpr std::size_t kFailingSize = 1024;

}  // namespace

void* operator new(std::size_t size) {
  if (size >= kFailingSize && failOtherThreads.load() && std::this_thread::get_id() != testThread)
    throw std::bad_alloc();
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace glimm {
namespace {

TEST(EffectsHelper, MemoryRunningOutInEffectOnesWorkAheadIsThrownOnTheWindowsThread) {
  constexpr int kWidth = 400, kHeight = 300;  // 4800 cells: the helper's copy of the map is large
  Bitmap screen;
  ASSERT_TRUE(screen.Create(kWidth, kHeight, PixelFormat::Bits32));
  SoftwareCanvas canvas(screen);
  Random random(3);
  EffectEngine engine(canvas, random, nullptr);
  engine.SetTiming(EffectTiming{40, 24});
  EffectOptions options;
  options.enabled.fill(true);
  options.LayoutWidth = kWidth;
  options.LayoutHeight = kHeight;
  engine.SetOptions(options);
  engine.SetEffectType(1);
  Bitmap picture;
  ASSERT_TRUE(picture.Create(kWidth, kHeight, PixelFormat::Bits32));
  std::memset(picture.Bits(), 0xFF, picture.ByteSize());
  const Rect all{0, 0, kWidth, kHeight};

  engine.RunEffectStep(picture, 0, 0, 0, all);
  testThread = std::this_thread::get_id();
  failOtherThreads = true;
  engine.AfterTick();  // step 1's cells are drawn on the helper, which runs out of memory
  EXPECT_THROW(engine.RunEffectStep(picture, 0, 0, 1, all), std::bad_alloc);
  failOtherThreads = false;

  // The step is drawn again, now by the window's thread itself, and draws its cells.
  engine.RunEffectStep(picture, 0, 0, 1, all);
  int white = 0;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) white += screen.PixelArgb(x, y) == 0xFFFFFFFFu;
  EXPECT_EQ(white, engine.SmallSquaresState().PerStep() * 25);
}

}  // namespace
}  // namespace glimm
