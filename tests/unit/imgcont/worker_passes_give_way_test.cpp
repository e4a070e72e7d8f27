// The passes the show's worker makes over whole pictures wait while the show draws a step that
// copies the whole picture (core/tick_gate.h), instead of competing with it for the memory system.

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <thread>

#include "support/tick_gate_wait.h"
#include "core/tick_gate.h"
#include "imgcont/img_container.h"
#include "imgcont/tone.h"
#include "imgcont/upright.h"

namespace glimm {
namespace {

Bitmap Picture(PixelFormat format) {
  Bitmap b;
  EXPECT_TRUE(b.Create(96, 80, format));
  return b;
}

TEST(WorkerPassesGiveWay, EachPassWaitsWhileAWholePictureIsDrawn) {
  const Bitmap picture = Picture(PixelFormat::Bits24);
  Bitmap toned;
  ImgContainer images;
  ASSERT_TRUE(images.ToneConvert(toned, picture, 0));
  const struct {
    const char* name;
    std::function<bool()> pass;
  } passes[] = {
      {"turn upright (rotated)",
       [&] {
         Bitmap target;
         return TurnUprightInto(picture, 6, target);
       }},
      {"turn upright (mirrored)",
       [&] {
         Bitmap target;
         return TurnUprightInto(picture, 3, target);
       }},
      {"start tone",
       [&] {
         ImgContainer worker;
         Bitmap target;
         return worker.ToneConvert(target, picture, 0);
       }},
      {"widened start tone",
       [&] {
         Bitmap wide;
         return WidenTonedCopy(toned, wide);
       }},
  };
  for (const auto& p : passes) {
    SCOPED_TRACE(p.name);
    bool result = false;
    EXPECT_TRUE(test::WaitsWhileAWholePictureIsDrawn([&] { result = p.pass(); }));
    EXPECT_TRUE(result);
  }
}

}  // namespace
}  // namespace glimm
