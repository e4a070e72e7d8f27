#include "imgcont/colour_engine.h"

namespace glimm {

namespace {

// Without a platform colour engine pictures keep their numbers.
class NoColourEngine : public ColourEngine {
 public:
  std::unique_ptr<ColourTransform> Open(ProfileBytes, ProfileBytes, ColourInput, String* why) override {
    if (why) *why = u"no colour engine on this platform";
    return nullptr;
  }
};

}  // namespace

std::unique_ptr<ColourEngine> MakeColourEngine() { return std::make_unique<NoColourEngine>(); }

}  // namespace glimm
