#pragma once

// The settings dialog window: shows SettingsDialogModel and forwards the user's actions to it.

#include <functional>
#include <memory>
#include <vector>

#include "settings/dialog_layout.h"
#include "settings/dialog_services_win32.h"
#include "core/ui_font_win32.h"
#include "core/wide_win32.h"
#include "core/modal_dialog_win32.h"
#include "settings/preview_window_win32.h"
#include "settings/settings_dialog_model.h"

namespace glimm {

class ImgContainer;

// Entry point of the configuration mode: the dialog "スライドショーの設定" on the program's INI
// file, modal over `owner`; returns when it is closed. The version button calls
// showVersionDialog with the dialog as owner.
void ShowSettingsDialog(HWND owner, ImgContainer& images,
                        const std::function<void(HWND owner)>& showVersionDialog);

class SettingsDialogWindow : public ModalDialogBase {
 public:
  SettingsDialogWindow(ImgContainer& images, String iniFile, String settingsFolder,
                       std::function<void(HWND owner)> showVersionDialog);
  ~SettingsDialogWindow() override;

  // Creates the dialog hidden, centred on the owner's monitor, with the INI file and lists read.
  bool Create(HWND owner, const String& caption);
  // Shows it modally; IDOK or IDCANCEL.
  int ShowModal(HWND owner);

  SettingsDialogModel& Model() { return model_; }
  HWND Control(int id) const;
  void ShowPage(OuterPage outer, InnerPage inner);
  // Lays the dialog out again for another DPI (as a move to another monitor does).
  void ApplyDpi(int dpi);
  int Dpi() const { return dpi_; }
  // Shows the model's state in the controls.
  void Refresh();
  // The control that Tab (or Shift+Tab) moves the focus to from `from`: the tab strips, the
  // showing page's controls in their visual order (the layout table's), then the bottom buttons.
  HWND NextTabStop(HWND from, bool backwards) const;

 private:
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
  void OnDpiChanged(int dpi) override { ApplyDpi(dpi); }
  bool PreTranslate(MSG& message) override;

  void CreateContainers();
  void CreateControls();
  HWND CreateControl(const ControlSpec& entry, HWND parent);
  void AddHint(HWND control, const char16_t* hint);
  void Layout();
  void LayoutControl(const ControlSpec& entry);
  HWND ContainerWindow(Container container) const;
  void UpdateFonts();
  int TextWidthNeeded(HWND control, bool checkMark) const;
  void WidenToText(HWND control, bool checkMark);
  int LineHeight(HWND control) const;
  void KeepCaptionsInsidePages();

  void OnCommand(int id, int code, HWND control);
  void OnNotify(const NMHDR& header);
  void OnDrawItem(const DRAWITEMSTRUCT& item);
  void OnDropFiles(HDROP drop);
  void OnTrackBar();
  void OnOk();
  void OnSpinDelta(int delta);
  void PullEdTime(bool clamp);
  void PullSelection(EntryList& list, int id);
  void ShowList(const EntryList& list, int id, unsigned& revision);
  void SetCheck(int id, bool checked);
  void SetRadio(int groupId, int count, int selected);
  void Enable(int id, bool enabled);
  void SetText(int id, const String& text);
  void DrawIconButton(const DRAWITEMSTRUCT& item);
  void DrawFontSample(const DRAWITEMSTRUCT& item);
  void PaintBottomPanel();

  ImgContainer& images_;
  PreviewWindow preview_;
  Win32DialogServices services_;
  SettingsDialogModel model_;
  int dpi_ = 96;
  std::vector<HWND> controls_;
  HWND pages_[5] = {};
  HWND upDown_ = nullptr;
  HWND tooltip_ = nullptr;
  FontHandle dialogFont_;
  FontHandle gothicFont_;
  FontHandle sampleFont_;
  FontSpec sampleSpec_;
  int sampleDpi_ = 0;
  unsigned imageRevision_ = ~0u, folderRevision_ = ~0u, bgmRevision_ = ~0u;
  bool refreshing_ = false;
  bool edTimeEdited_ = false;
};

}  // namespace glimm
