#pragma once

// Where `glimmtool bench effects` draws: each target is a screen canvas of the picture's size.
// The portable build has the software canvas; the Windows build adds GDI on an off-screen bitmap
// and on a window.

#include <memory>
#include <string>

#include "core/canvas.h"

namespace glimm::tool {

class EffectBenchTarget {
 public:
  virtual ~EffectBenchTarget() = default;
  virtual Canvas& Screen() = 0;
  // Waits until everything drawn so far has reached the target (GDI batches calls).
  virtual void Flush() {}
};

using EffectBenchTargetMaker = std::unique_ptr<EffectBenchTarget> (*)(int width, int height);

struct EffectBenchTargetRegistration {
  // `order` sorts the targets in the table; the last one is the one the summary line is about.
  EffectBenchTargetRegistration(int order, const char* name, EffectBenchTargetMaker maker);
};

}  // namespace glimm::tool
