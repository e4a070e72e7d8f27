#include "core/dib_store_win32.h"

#include <algorithm>
#include <cstring>

#include "core/gdi_canvas_win32.h"
#include "core/software_canvas.h"

namespace glimm {

namespace {

void FillHeader(DibInfo& info, int width, int height, int bitCount, bool rgb555,
                const std::vector<PaletteEntry>* palette) {
  info = DibInfo{};
  BITMAPINFOHEADER& h = info.header;
  h.biSize = sizeof(BITMAPINFOHEADER);
  h.biWidth = width;
  h.biHeight = height;  // positive: bottom-up rows, as the Bitmap stores them
  h.biPlanes = 1;
  h.biBitCount = static_cast<WORD>(bitCount);
  h.biCompression = BI_RGB;
  if (bitCount == 16 && !rgb555) {
    h.biCompression = BI_BITFIELDS;
    const DWORD masks[3] = {0xF800, 0x07E0, 0x001F};
    std::memcpy(info.colors, masks, sizeof masks);
  }
  if (bitCount <= 8 && palette) {
    size_t count = std::min<size_t>(palette->size(), size_t{1} << bitCount);
    h.biClrUsed = static_cast<DWORD>(count);
    std::memcpy(info.colors, palette->data(), count * sizeof(RGBQUAD));
  }
}

class DibPixelStore : public PixelStore {
 public:
  explicit DibPixelStore(const PixelStoreRequest& req) {
    DibInfo info;
    FillHeader(info, req.width, req.height, req.bitCount, req.rgb555, req.palette);
    // GDI refuses a DIB section of width or height 0; such bitmaps keep one dummy pixel row.
    info.header.biWidth = std::max(info.header.biWidth, LONG{1});
    info.header.biHeight = std::max(info.header.biHeight, LONG{1});
    void* bits = nullptr;
    section_ = GdiObject<HBITMAP>(CreateDIBSection(nullptr, info.Info(), DIB_RGB_COLORS, &bits, nullptr, 0));
    if (section_) bits_ = static_cast<uint8_t*>(bits);
  }
  // Canvases select a section only for the length of a call (gdi_canvas_win32.h), so nothing
  // holds it selected here, on whichever thread it is freed.

  uint8_t* Data() override { return bits_; }
  void* NativeHandle() override { return section_.Get(); }

  void PaletteChanged(const std::vector<PaletteEntry>& palette) override {
    if (!section_ || palette.empty()) return;
    // SetDIBColorTable needs the section selected here.
    MemoryDc dc(nullptr);
    if (!dc) return;
    SelectionGuard selected(dc.Get(), section_.Get());
    if (!selected.Selected()) return;
    UINT count = static_cast<UINT>(std::min<size_t>(palette.size(), 256));
    SetDIBColorTable(dc.Get(), 0, count, reinterpret_cast<const RGBQUAD*>(palette.data()));
  }

 private:
  GdiObject<HBITMAP> section_;
  uint8_t* bits_ = nullptr;
};

// Writes into a bitmap through GDI on a memory DC holding its DIB section. GDI batches calls,
// so each drawing call is flushed before the caller can look at the pixels.
class DibBitmapCanvas : public Canvas {
 public:
  explicit DibBitmapCanvas(HBITMAP section)
      : dc_(nullptr), selected_(dc_.Get(), section), canvas_(dc_.Get()) {}
  bool Ok() const { return dc_ && selected_.Selected(); }

  void FillRect(const Rect& rect, ColorRef color) override {
    Flushed([&] { canvas_.FillRect(rect, color); });
  }
  void CopyPiece(int x, int y, const Bitmap& bitmap, const Rect& source) override {
    Flushed([&] { canvas_.CopyPiece(x, y, bitmap, source); });
  }
  void CopyPieces(int x, int y, const Bitmap& bitmap, const std::vector<Rect>& pieces) override {
    Flushed([&] { canvas_.CopyPieces(x, y, bitmap, pieces); });
  }
  void CopyLastPieces(int x, int y, const Bitmap& bitmap, const std::vector<Rect>& pieces) override {
    Flushed([&] { canvas_.CopyLastPieces(x, y, bitmap, pieces); });
  }
  void DrawBitmap(int x, int y, const Bitmap& bitmap) override {
    Flushed([&] { canvas_.DrawBitmap(x, y, bitmap); });
  }
  void DrawBitmapBlended(int x, int y, const Bitmap& bitmap, int alpha) override {
    Flushed([&] { canvas_.DrawBitmapBlended(x, y, bitmap, alpha); });
  }
  void SetClip(const ClipRegion* region) override { canvas_.SetClip(region); }
  void SetFont(const FontSpec& font) override { canvas_.SetFont(font); }
  void WriteText(int x, int y, const String& text, bool opaqueBackground) override {
    Flushed([&] { canvas_.WriteText(x, y, text, opaqueBackground); });
  }
  Size TextExtent(const String& text) override { return canvas_.TextExtent(text); }
  int FontHeight() override { return canvas_.FontHeight(); }
  void RealizePalette(const Bitmap& bitmap) override { canvas_.RealizePalette(bitmap); }

 private:
  MemoryDc dc_;
  SelectionGuard selected_;
  GdiCanvas canvas_;  // declared last: restores its font and palette before the DC goes

  template <typename Draw>
  void Flushed(Draw draw) {
    draw();
    GdiFlush();
  }
};

std::unique_ptr<Canvas> MakeDibBitmapCanvas(Bitmap& target) {
  if (HBITMAP section = static_cast<HBITMAP>(target.NativeHandle())) {
    auto canvas = std::make_unique<DibBitmapCanvas>(section);
    if (canvas->Ok()) return canvas;
  }
  // Bitmaps made before the installation keep their pixels in ordinary memory.
  if (SoftwareCanvas::CanDrawInto(target)) return std::make_unique<SoftwareCanvas>(target);
  return nullptr;
}

}  // namespace

bool DescribeBitmap(const Bitmap& bitmap, DibInfo& info) {
  int bits = bitmap.StorageBits();
  if (bits == 0 || bitmap.Empty()) return false;
  FillHeader(info, bitmap.Width(), bitmap.Height(), bits, bitmap.Format() == PixelFormat::Bits15,
             &bitmap.Palette());
  return true;
}

std::unique_ptr<PixelStore> MakeDibPixelStore(const PixelStoreRequest& request) {
  auto store = std::make_unique<DibPixelStore>(request);
  if (!store->Data()) return nullptr;
  return store;
}

void InstallWin32Bitmaps() {
  SetPixelStoreFactory(MakeDibPixelStore);
  SetBitmapCanvasMaker(MakeDibBitmapCanvas);
}

}  // namespace glimm
