#include "shell/about_box_win32.h"

#include <shellapi.h>

#include <memory>
#include <type_traits>
#include <vector>

#include "settings/dialog_layout.h"
#include "core/ui_font_win32.h"
#include "core/wide_win32.h"
#include "core/modal_dialog_win32.h"
#include "settings/settings_platform.h"
#include "shell/version_fields.h"

namespace glimm {

namespace {

constexpr wchar_t kClassName[] = L"GlimmAboutBox";
constexpr Size kClient{292, 184};
constexpr Rect kPanel{0, 0, 292, 136};
constexpr Rect kIcon{8, 8, 73, 65};

enum AboutId : int {
  kIdFileDescription = 200,
  kIdProductName,
  kIdVersion,
  kIdCopyright,
  kIdComments,
  kIdCredit
};

struct LabelSpec {
  int id;
  Rect design;
  bool centred;
};
constexpr LabelSpec kLabels[] = {
    {kIdFileDescription, {87, 10, 255, 22}, false}, {kIdProductName, {88, 28, 288, 40}, false},
    {kIdVersion, {120, 52, 288, 64}, false},        {kIdCopyright, {69, 78, 288, 90}, false},
    {kIdComments, {8, 96, 284, 108}, true},  // centred under the panel: a long URL stays whole
    {kIdCredit, {8, 116, 284, 128}, true},
};
constexpr Rect kOkButton{113, 143, 178, 176};
// The place names of the information line come from the GeoNames cities data, whose licence
// asks for this credit.
constexpr char16_t kCredit[] = u"地名: GeoNames (geonames.org, CC BY 4.0)";

}  // namespace

String GetVersionString(int field) {
  const String program = SystemProgramFileName();
  return program.empty() ? String() : GetVersionStringOf(program, field);
}

String GetVersionStringOf(const String& programFile, int field) {
  String result;
  DWORD handle = 0;
  const DWORD size = GetFileVersionInfoSizeW(WidePtr(programFile), &handle);
  if (size == 0) return result;
  std::vector<unsigned char> buffer(size);
  if (!GetFileVersionInfoW(WidePtr(programFile), 0, size, buffer.data())) return result;
  const String query = VersionQueryPath(field);
  void* value = nullptr;
  UINT valueLength = 0;
  if (VerQueryValueW(buffer.data(), WidePtr(query), &value, &valueLength) && value && valueLength > 0)
    result = FromWide(static_cast<const wchar_t*>(value));
  return result;
}

class AboutBox2 : public ModalDialogBase {
 public:
  bool Create(HWND owner, const String& programFile = String()) {
    programFile_ = programFile.empty() ? SystemProgramFileName() : programFile;
    RegisterWindowClass(kClassName, GetSysColorBrush(COLOR_BTNFACE), nullptr);
    if (!CreateWindowOf(kClassName, WS_EX_DLGMODALFRAME | WS_EX_CONTROLPARENT,
                        WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, u"バージョン情報", owner, 0, 0,
                        100, 100))
      return false;
    for (const LabelSpec& label : kLabels) {
      const DWORD style = WS_CHILD | WS_VISIBLE | SS_NOPREFIX | (label.centred ? SS_CENTER : SS_LEFT) |
                          (label.id == kIdComments ? SS_NOTIFY : 0);
      CreateWindowExW(0, L"STATIC", L"", style, 0, 0, 1, 1, hwnd_,
                      reinterpret_cast<HMENU>(static_cast<INT_PTR>(label.id)), nullptr, nullptr);
    }
    CreateWindowExW(0, L"BUTTON", L"OK", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 0, 0, 1, 1,
                    hwnd_, reinterpret_cast<HMENU>(static_cast<INT_PTR>(IDOK)), nullptr, nullptr);
    FillLabels();
    Layout(DpiOfWindow(hwnd_));
    CentreOnMonitor(hwnd_, nullptr, MonitorArea::Whole);
    return true;
  }

  int ShowModal(HWND owner) {
    SetFocus(GetDlgItem(hwnd_, IDOK));
    return RunModal(owner);
  }

 private:
  void FillLabels() {
    const auto field = [this](int number) {
      return programFile_.empty() ? String() : GetVersionStringOf(programFile_, number);
    };
    comments_ = field(kFieldComments);
    SetDlgItemTextW(hwnd_, kIdFileDescription, WidePtr(field(kFieldFileDescription)));
    SetDlgItemTextW(hwnd_, kIdVersion, WidePtr(VersionLine(field(kFieldFileVersion))));
    SetDlgItemTextW(hwnd_, kIdProductName, WidePtr(field(kFieldProductName)));
    SetDlgItemTextW(hwnd_, kIdCopyright, WidePtr(field(kFieldLegalCopyright)));
    SetDlgItemTextW(hwnd_, kIdComments, WidePtr(comments_));
    SetDlgItemTextW(hwnd_, kIdCredit, WidePtr(kCredit));
  }

  void Layout(int dpi) {
    dpi_ = dpi;
    labelFont_ = CreateUiFont(L"ＭＳ ゴシック", 12, dpi, SHIFTJIS_CHARSET);
    buttonFont_ = CreateUiFont(L"ＭＳ Ｐゴシック", 12, dpi, SHIFTJIS_CHARSET);
    for (const LabelSpec& label : kLabels) Place(label.id, label.design, labelFont_.Get());
    Place(IDOK, kOkButton, buttonFont_.Get());
    const int iconSize = ScaleForDpi(32, dpi);
    // The program's icon; for another program file (a tool picturing the dialog), that file's.
    HMODULE module = GetModuleHandleW(nullptr);
    HMODULE other = nullptr;
    if (!programFile_.empty() && programFile_ != SystemProgramFileName()) {
      other = LoadLibraryExW(WidePtr(programFile_), nullptr,
                             LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
      if (other) module = other;
    }
    icon_.reset(static_cast<HICON>(
        LoadImageW(module, MAKEINTRESOURCEW(1), IMAGE_ICON, iconSize, iconSize, LR_DEFAULTCOLOR)));
    if (other) FreeLibrary(other);
    SetClientSize(hwnd_, ScaleForDpi(kClient.width, dpi), ScaleForDpi(kClient.height, dpi), dpi);
    InvalidateRect(hwnd_, nullptr, TRUE);
  }

  void Place(int id, const Rect& design, HFONT font) {
    HWND control = GetDlgItem(hwnd_, id);
    const Rect r = ScaleForDpi(design, dpi_);
    SetWindowPos(control, nullptr, r.left, r.top, r.Width(), r.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
    SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
  }

  void OnPaint() {
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(hwnd_, &paint);
    RECT panel{0, 0, ScaleForDpi(kPanel.right, dpi_), ScaleForDpi(kPanel.bottom, dpi_)};
    DrawEdge(dc, &panel, BDR_SUNKENOUTER, BF_RECT);
    if (icon_)
      DrawIconEx(dc, ScaleForDpi(kIcon.left, dpi_), ScaleForDpi(kIcon.top, dpi_), icon_.get(), 0, 0, 0,
                 nullptr, DI_NORMAL);
    EndPaint(hwnd_, &paint);
  }

  // Only a double click on the comment line opens the home page; the result is not checked.
  void OnCommand(int id, int code) {
    if (id == IDOK || id == IDCANCEL)
      EndModal(id);
    else if (id == kIdComments && code == STN_DBLCLK && !comments_.empty())
      ShellExecuteW(nullptr, L"open", WidePtr(comments_), nullptr, nullptr, SW_SHOWNORMAL);
  }

  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override {
    switch (message) {
      case WM_COMMAND:
        OnCommand(LOWORD(wParam), HIWORD(wParam));
        return 0;
      case WM_CTLCOLORSTATIC: {
        const int id = GetDlgCtrlID(reinterpret_cast<HWND>(lParam));
        HDC dc = reinterpret_cast<HDC>(wParam);
        SetTextColor(dc, id == kIdComments ? RGB(0, 0, 128) : RGB(0, 0, 255));
        SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
        return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
      }
      case WM_PAINT:
        OnPaint();
        return 0;
    }
    return ModalDialogBase::HandleMessage(message, wParam, lParam);
  }

  void OnDpiChanged(int dpi) override { Layout(dpi); }

  struct IconDeleter {
    void operator()(HICON icon) const { DestroyIcon(icon); }
  };
  int dpi_ = 96;
  String programFile_;
  String comments_;
  FontHandle labelFont_;
  FontHandle buttonFont_;
  std::unique_ptr<std::remove_pointer_t<HICON>, IconDeleter> icon_;
};

void ShowAboutBox(HWND owner) {
  AboutBox2 box;
  if (box.Create(owner)) box.ShowModal(owner);
}

AboutBox2* CreateAboutBox(HWND owner, const String& programFile) {
  auto box = std::make_unique<AboutBox2>();
  if (!box->Create(owner, programFile)) return nullptr;
  return box.release();
}

HWND AboutBoxWindow(AboutBox2* box) { return box ? box->Hwnd() : nullptr; }

void DestroyAboutBox(AboutBox2* box) { delete box; }

}  // namespace glimm
