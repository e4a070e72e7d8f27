/*
 * Connects the slideshow's interfaces to the effect engine and the image container, mostly by
 * passing calls on. Loading adds one step, flattening a loaded picture onto black, and
 * ContainerTools collects error messages until TakeReports fetches them.
 */
#include "shell/show_adapters.h"

#include "imgcont/flatten.h"

namespace glimm {

// The engine keeps a callback that refers to images, so the container must outlive this object.
EngineEffects::EngineEffects(Canvas& screen, Random& random, ImgContainer& images)
    : engine_(screen, random, [&images](Bitmap& target, const Bitmap& source, int kind) {
        return images.ToneConvert(target, source, kind);
      }) {}

// Leaves engine_ alone; the result takes effect when it is passed to Configure.
EffectTiming EngineEffects::ComputeTiming(int32_t& jikan, int32_t& speed, int32_t KoukaRitu) {
  return ComputeEffectTiming(jikan, speed, KoukaRitu);
}

void EngineEffects::Configure(const EffectTiming& timing, const EffectOptions& options) {
  engine_.SetTiming(timing);
  engine_.SetOptions(options);
}

int EngineEffects::ChooseEffect() { return engine_.ChooseEffect(); }

void EngineEffects::RunEffectStep(const Bitmap& picture, int x, int y, int step, const Rect& erase) {
  engine_.RunEffectStep(picture, x, y, step, erase);
}

bool ContainerLoader::LoadPicture(const String& path, Bitmap& target, const DisplayColour& display) {
  // Flattening happens only after a successful load, since a failed one leaves no picture to work
  // on.
  if (!images_.LoadPicture(path, target, display)) return false;
  FlattenOntoBlack(target);
  return true;
}

bool ContainerLoader::LoadPictureShown(const String& path, Bitmap& target, const DisplayColour& display,
                                       const ShownSizeRule& shown, Size* fullSize) {
  if (!images_.LoadPictureShown(path, target, display, shown, fullSize)) return false;
  FlattenOntoBlack(target);
  return true;
}

PictureInfo ContainerLoader::LastPicture() { return images_.LastPicture(); }

ContainerTools::ContainerTools(bool progressiveDisplay, bool smoothing, bool jpegThroughWic) {
  images_.SetJpegOptions(progressiveDisplay, smoothing);
  images_.SetJpegThroughWic(jpegThroughWic);
  // The callback holds this, so the object must stay at its address; the factory below builds it
  // in place on the heap.
  images_.SetErrorReporter([this](const String& text, const String& caption) {
    reports_.push_back(ErrorReport{text, caption});
  });
}

PictureToolsFactory ContainerToolsFactory(const ImgContainer& images) {
  bool progressiveDisplay = false, smoothing = false;
  images.GetJpegOptions(&progressiveDisplay, &smoothing);
  const bool jpegThroughWic = images.JpegThroughWic();
  // The switches are captured by value, so the factory can run later, on another thread, without
  // touching images; changes made there afterwards do not reach it.
  return [progressiveDisplay, smoothing, jpegThroughWic]() -> std::unique_ptr<PictureTools> {
    return std::make_unique<ContainerTools>(progressiveDisplay, smoothing, jpegThroughWic);
  };
}

}  // namespace glimm
