#pragma once

// The modeless preview window of the settings dialog: one picture of the picture file list at
// its own size, or halved DispImgSize times and stretched to the window; a picture whose window
// would not fit into the work area of the dialog's monitor is halved further.

#include <cstdint>
#include <vector>

#include "core/geometry.h"
#include "core/ui_font_win32.h"
#include "core/wide_win32.h"
#include "core/window_base_win32.h"

namespace glimm {

class ImgContainer;

class PreviewWindow : public WindowBase {
 public:
  explicit PreviewWindow(ImgContainer& images) : images_(images) {}
  // Creates the window hidden, owned by `owner`.
  bool Create(HWND owner);
  // Loads and shows the picture; a file that cannot be loaded leaves the window as it is.
  void ShowPreview(const String& path, int dispImgSize);
  // Closes (hides) the window if it is visible.
  void Close();

  bool Stretched() const { return stretch_; }

 private:
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
  void OnPaint();
  void SetClientSize(Size client);
  // The largest client area whose window fits into the work area of the owner's monitor.
  Size RoomForClient() const;
  void KeepInsideWorkArea();

  ImgContainer& images_;
  std::vector<uint32_t> pixels_;  // the picture as 32-bit BGRA rows, top-down
  Size picture_{};
  bool stretch_ = false;
};

}  // namespace glimm
