#pragma once

// The slideshow's interfaces carried out by the real effect engine and image container.

#include <memory>

#include "effects/effect_engine.h"
#include "imgcont/img_container.h"
#include "shell/slideshow.h"

namespace glimm {

class EngineEffects : public ShowEffects {
 public:
  // The start tone is made by the image container's ToneConvert.
  EngineEffects(Canvas& screen, Random& random, ImgContainer& images);

  EffectTiming ComputeTiming(int32_t& jikan, int32_t& speed, int32_t KoukaRitu) override;
  void Configure(const EffectTiming& timing, const EffectOptions& options) override;
  int ChooseEffect() override;
  void RunEffectStep(const Bitmap& picture, int x, int y, int step, const Rect& erase) override;
  void RealizeSlidePalette(const Bitmap& picture) override;

  EffectEngine& Engine() { return engine_; }

 private:
  EffectEngine engine_;
};

class ContainerLoader : public SlideLoader {
 public:
  explicit ContainerLoader(ImgContainer& images) : images_(images) {}
  // The picture flattened onto black (alpha and transparent colour), so that every effect, which
  // copies rectangles of it, and the start tone show what the plain draw shows.
  bool LoadPicture(const String& path, Bitmap& target) override;
  DecodedSize LastPicture() override;

 private:
  ImgContainer& images_;
};

}  // namespace glimm
