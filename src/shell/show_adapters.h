#pragma once

// The slideshow's interfaces carried out by the real effect engine and image container.

#include <memory>
#include <utility>
#include <vector>

#include "effects/effect_engine.h"
#include "imgcont/com_session.h"
#include "imgcont/img_container.h"
#include "shell/picture_preparation.h"
#include "shell/show_ports.h"
#include "shell/slide_loader.h"

namespace glimm {

class EngineEffects : public ShowEffects {
 public:
  // The start tone is made by the image container's ToneConvert.
  EngineEffects(Canvas& screen, Random& random, ImgContainer& images);

  EffectTiming ComputeTiming(int32_t& jikan, int32_t& speed, int32_t KoukaRitu) override;
  void Configure(const EffectTiming& timing, const EffectOptions& options) override;
  int ChooseEffect() override;
  void RunEffectStep(const Bitmap& picture, int x, int y, int step, const Rect& erase) override;
  bool StepDrawsWholePicture(int step) const override { return engine_.StepDrawsWholePicture(step); }
  int ChooseStartTone() override { return engine_.ChooseStartTone(); }
  void SetPreparedTone(std::shared_ptr<const Bitmap> toned) override {
    engine_.SetPreparedTone(std::move(toned));
  }
  void UsePlainDraw() override { engine_.SetEffectType(0); }
  void ScreenDrawnOver(const Rect& area) override { engine_.ScreenDrawnOver(area); }
  void AfterTick() override { engine_.AfterTick(); }
  void Settle() override { engine_.Settle(); }
  int ForecastStartTone(Random& generator) override { return engine_.ForecastStartTone(generator); }

  EffectEngine& Engine() { return engine_; }

 private:
  EffectEngine engine_;
};

class ContainerLoader : public SlideLoader {
 public:
  explicit ContainerLoader(ImgContainer& images) : images_(images) {}
  // The picture flattened onto black (alpha and transparent colour), so that every effect, which
  // copies rectangles of it, and the start tone show what the plain draw shows.
  bool LoadPicture(const String& path, Bitmap& target, const DisplayColour& display) override;
  bool LoadPictureShown(const String& path, Bitmap& target, const DisplayColour& display,
                        const ShownSizeRule& shown, Size* fullSize) override;
  PictureInfo LastPicture() override;

 private:
  ImgContainer& images_;
};

// The preparing thread's own decoding: COM for that thread (the multithreaded apartment: the
// worker pumps no messages) and an image container whose decoders live there. The message boxes
// its container asks for are kept for the window's thread to show.
class ContainerTools : public PictureTools {
 public:
  ContainerTools(bool progressiveDisplay, bool smoothing, bool jpegThroughWic = false);
  SlideLoader& Loader() override { return loader_; }
  bool ToneConvert(Bitmap& target, const Bitmap& source, int kind) override {
    return images_.ToneConvert(target, source, kind);
  }
  std::vector<ErrorReport> TakeReports() override { return std::exchange(reports_, {}); }

 private:
  ComSession com_{ComSession::Apartment::MultiThreaded};
  std::vector<ErrorReport> reports_;
  ImgContainer images_;
  ContainerLoader loader_{images_};
};

// Makes ContainerTools with the JPEG switches of `images` (and its JPEG decoder, for the benchmarks).
PictureToolsFactory ContainerToolsFactory(const ImgContainer& images);

}  // namespace glimm
