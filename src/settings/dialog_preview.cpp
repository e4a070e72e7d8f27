#include "settings/dialog_preview.h"

namespace glimm {

Size PreviewClientSize(Size picture, int halvings) {
  for (int i = 0; i < halvings && (picture.width > 0 || picture.height > 0); ++i) {
    picture.width /= 2;
    picture.height /= 2;
  }
  return picture;
}

}  // namespace glimm
