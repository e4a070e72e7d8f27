#pragma once

// Small pieces shared by the program's dialogs: wide-string views of String, move-only GDI
// handles, a window base class with a trampoline window procedure, and a modal loop.

#include <windows.h>

#include <memory>
#include <type_traits>

#include "core/text.h"

namespace glimm {

inline const wchar_t* WidePtr(const String& text) { return reinterpret_cast<const wchar_t*>(text.c_str()); }
inline const wchar_t* WidePtr(const char16_t* text) { return reinterpret_cast<const wchar_t*>(text); }
inline String FromWide(const wchar_t* text) { return text ? String(reinterpret_cast<const char16_t*>(text)) : String(); }
String WindowTextOf(HWND window);

struct GdiObjectDeleter {
  void operator()(void* object) const {
    if (object) DeleteObject(static_cast<HGDIOBJ>(object));
  }
};
using FontHandle = std::unique_ptr<std::remove_pointer_t<HFONT>, GdiObjectDeleter>;

// The face itself when the system has it; for the Japanese Gothic faces the program's design
// names, the nearest installed relative (a Western system may lack them); else the system's
// message font face.
String AvailableFontFace(const String& face);

// A font of `pixelHeight` pixels (character height) at 96 DPI, scaled to `dpi`.
FontHandle CreateUiFont(const wchar_t* face, int pixelHeight, int dpi, BYTE charset);

// The window DPI, 96 when the platform cannot tell.
int DpiOfWindow(HWND window);

// Sizes the window so that its client area is exactly width x height, without moving it. The
// frame is computed for the window's DPI and then corrected by what the client area really got
// (the frame may follow another DPI than the layout while a window changes monitors).
void SetClientSize(HWND window, int width, int height, int dpi);

// Base of the program's own windows. The static procedure finds the object at WM_NCCREATE
// (passed as the creation parameter) and forwards every message to HandleMessage.
class WindowBase {
 public:
  WindowBase() = default;
  WindowBase(const WindowBase&) = delete;
  WindowBase& operator=(const WindowBase&) = delete;
  virtual ~WindowBase();

  HWND Hwnd() const { return hwnd_; }

 protected:
  // Registers the class once per process.
  static void RegisterWindowClass(const wchar_t* className, HBRUSH background, HICON icon);
  bool CreateWindowOf(const wchar_t* className, DWORD exStyle, DWORD style, const String& caption, HWND owner,
                      int x, int y, int width, int height);
  virtual LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);

  // Runs a modal loop until EndModal: the owner is disabled meanwhile and Tab, Enter and Esc
  // work as in any dialog. Returns the EndModal code (IDCANCEL when the loop ends otherwise).
  int RunModal(HWND owner);
  void EndModal(int result);
  // A keyboard message the dialog handles itself before the dialog manager (false: not handled).
  virtual bool PreTranslate(MSG& message) { return false; }

  HWND hwnd_ = nullptr;

 private:
  static LRESULT CALLBACK StaticProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  bool modalDone_ = false;
  int modalResult_ = IDCANCEL;
};

}  // namespace glimm
