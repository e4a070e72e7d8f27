#pragma once

// The settings of the little preview that Windows' screen saver settings draw in their monitor
// picture ("/p HWND"): the user's show at a size of about 152 x 112 pixels.

#include "settings/saver_settings.h"

namespace glimm {

// The user's settings as the preview shows them: every picture fitted to the preview whatever the
// placement (a picture centred or placed at random at its own size would show a few of its pixels),
// effects, start tones, order and timing as set; no music; no information line (at its set size,
// 10 points by default, one line takes an eighth of the preview's height and holds about twenty
// characters, too few to read anything by); the preview's own window only, no further monitors.
SaverSettings PreviewSettings(const SaverSettings& user);

}  // namespace glimm
