#pragma once

// Move-only owners of GDI handles, each releasing its handle the way it was obtained. Every
// live handle held through them is counted (LiveGdiObjectCount), because the soak test must
// see leaks and Wine's GetGuiResources always answers 0.

#include <windows.h>

#include <utility>

namespace glimm {

// GDI handles (device contexts, bitmaps, fonts, brushes, regions, palettes) held right now.
long LiveGdiObjectCount();

namespace gdi_detail {
void CountHandle(bool acquired);
}

// A window's device context from GetDC, released with ReleaseDC.
class DcHandle {
 public:
  DcHandle() = default;
  explicit DcHandle(HWND window) : window_(window), dc_(GetDC(window)) {
    if (dc_) gdi_detail::CountHandle(true);
  }
  ~DcHandle() { Reset(); }
  DcHandle(DcHandle&& other) noexcept : window_(other.window_), dc_(std::exchange(other.dc_, nullptr)) {}
  DcHandle& operator=(DcHandle&& other) noexcept {
    if (this != &other) {
      Reset();
      window_ = other.window_;
      dc_ = std::exchange(other.dc_, nullptr);
    }
    return *this;
  }
  DcHandle(const DcHandle&) = delete;
  DcHandle& operator=(const DcHandle&) = delete;

  HDC Get() const { return dc_; }
  explicit operator bool() const { return dc_ != nullptr; }

 private:
  HWND window_ = nullptr;
  HDC dc_ = nullptr;

  void Reset() {
    if (dc_) {
      ReleaseDC(window_, dc_);
      gdi_detail::CountHandle(false);
      dc_ = nullptr;
    }
  }
};

// A memory device context from CreateCompatibleDC, deleted with DeleteDC. Whatever was selected
// into it must be deselected first (SelectionGuard does that when it is declared after it).
class MemoryDc {
 public:
  MemoryDc() = default;
  explicit MemoryDc(HDC compatibleWith) : dc_(CreateCompatibleDC(compatibleWith)) {
    if (dc_) gdi_detail::CountHandle(true);
  }
  ~MemoryDc() { Reset(); }
  MemoryDc(MemoryDc&& other) noexcept : dc_(std::exchange(other.dc_, nullptr)) {}
  MemoryDc& operator=(MemoryDc&& other) noexcept {
    if (this != &other) {
      Reset();
      dc_ = std::exchange(other.dc_, nullptr);
    }
    return *this;
  }
  MemoryDc(const MemoryDc&) = delete;
  MemoryDc& operator=(const MemoryDc&) = delete;

  HDC Get() const { return dc_; }
  explicit operator bool() const { return dc_ != nullptr; }
  void Reset() {
    if (dc_) {
      DeleteDC(dc_);
      gdi_detail::CountHandle(false);
      dc_ = nullptr;
    }
  }

 private:
  HDC dc_ = nullptr;
};

// A GDI object (HBITMAP, HFONT, HBRUSH, HRGN, HPALETTE) deleted with DeleteObject.
template <typename T>
class GdiObject {
 public:
  GdiObject() = default;
  explicit GdiObject(T handle) : handle_(handle) {
    if (handle_) gdi_detail::CountHandle(true);
  }
  ~GdiObject() { Reset(); }
  GdiObject(GdiObject&& other) noexcept : handle_(std::exchange(other.handle_, nullptr)) {}
  GdiObject& operator=(GdiObject&& other) noexcept {
    if (this != &other) {
      Reset();
      handle_ = std::exchange(other.handle_, nullptr);
    }
    return *this;
  }
  GdiObject(const GdiObject&) = delete;
  GdiObject& operator=(const GdiObject&) = delete;

  T Get() const { return handle_; }
  explicit operator bool() const { return handle_ != nullptr; }
  void Reset() {
    if (handle_) {
      DeleteObject(handle_);
      gdi_detail::CountHandle(false);
      handle_ = nullptr;
    }
  }

 private:
  T handle_ = nullptr;
};

// Selects an object into a device context and selects the previous one back on destruction.
class SelectionGuard {
 public:
  SelectionGuard() = default;
  SelectionGuard(HDC dc, HGDIOBJ object) : dc_(dc), previous_(SelectObject(dc, object)) {
    if (!previous_ || previous_ == HGDI_ERROR) dc_ = nullptr;
  }
  ~SelectionGuard() { Restore(); }
  SelectionGuard(SelectionGuard&& other) noexcept
      : dc_(std::exchange(other.dc_, nullptr)), previous_(other.previous_) {}
  SelectionGuard& operator=(SelectionGuard&& other) noexcept {
    if (this != &other) {
      Restore();
      dc_ = std::exchange(other.dc_, nullptr);
      previous_ = other.previous_;
    }
    return *this;
  }
  SelectionGuard(const SelectionGuard&) = delete;
  SelectionGuard& operator=(const SelectionGuard&) = delete;

  bool Selected() const { return dc_ != nullptr; }
  void Restore() {
    if (dc_) {
      SelectObject(dc_, previous_);
      dc_ = nullptr;
    }
  }

 private:
  HDC dc_ = nullptr;
  HGDIOBJ previous_ = nullptr;
};

}  // namespace glimm
