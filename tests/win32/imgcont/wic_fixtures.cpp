/*
 * Builds small picture files in memory: PNG and GIF byte by byte, other pictures through WIC's
 * encoders. The PNG path puts the scan lines into a zlib stream and frames each part as a chunk
 * with length, type and CRC; the GIF path writes colour tables and LZW data behind the frame
 * headers. Both rely on the caller for sizes, bit depths and indices that match. The WIC path
 * needs COM initialised on the calling thread and returns an empty vector when the encoder refuses
 * a step.
 */
#include "wic_fixtures.h"

#include <objidl.h>

#include <algorithm>
#include <atomic>

#include "core/com_ptr_win32.h"

namespace glimm::test {

namespace {

// Bitwise CRC-32 in the reflected form PNG uses. The final inversion is left to the caller, so a
// result can be passed back in as crc to continue over more data.
uint32_t Crc32(const uint8_t* data, size_t size, uint32_t crc = 0xFFFFFFFF) {
  for (size_t i = 0; i < size; ++i) {
    crc ^= data[i];
    // 0 - (crc & 1) is all ones when the low bit is set and zero otherwise, which applies the
    // polynomial without a branch.
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1)));
  }
  return crc;
}

void Be32(Bytes& b, uint32_t v) {
  for (int s = 24; s >= 0; s -= 8) b.push_back(static_cast<uint8_t>(v >> s));
}

void Chunk(Bytes& png, const std::string& type, const Bytes& data) {
  Be32(png, static_cast<uint32_t>(data.size()));
  Bytes body(type.begin(), type.end());
  body.insert(body.end(), data.begin(), data.end());
  png.insert(png.end(), body.begin(), body.end());
  // The CRC covers type and data but not the length, which is why both are gathered in body first.
  // The XOR is the inversion Crc32 leaves out.
  Be32(png, Crc32(body.data(), body.size()) ^ 0xFFFFFFFF);
}

// zlib stream of stored (uncompressed) deflate blocks.
Bytes ZlibStored(const Bytes& raw) {
  Bytes z = {0x78, 0x01};
  size_t pos = 0;
  // Runs at least once, so empty input still gets the final block a deflate stream must have.
  do {
    // A stored block has a 16-bit length: 70000 bytes become blocks of 65535 and 4465.
    size_t n = std::min<size_t>(raw.size() - pos, 65535);
    z.push_back(pos + n == raw.size() ? 1 : 0);
    z.push_back(static_cast<uint8_t>(n));
    z.push_back(static_cast<uint8_t>(n >> 8));
    // The length is repeated as its complement, low byte first: n = 5 gives 05 00 FA FF.
    z.push_back(static_cast<uint8_t>(~n));
    z.push_back(static_cast<uint8_t>(~n >> 8));
    z.insert(z.end(), raw.begin() + static_cast<std::ptrdiff_t>(pos),
             raw.begin() + static_cast<std::ptrdiff_t>(pos + n));
    pos += n;
  } while (pos < raw.size());
  // Adler-32 over the uncompressed bytes. It is stored big-endian, unlike the block lengths above.
  uint32_t a = 1, b = 0;
  for (uint8_t v : raw) {
    a = (a + v) % 65521;
    b = (b + a) % 65521;
  }
  Be32(z, (b << 16) | a);
  return z;
}

void Le16(Bytes& b, int v) {
  b.push_back(static_cast<uint8_t>(v));
  b.push_back(static_cast<uint8_t>(v >> 8));
}

void GifTable(Bytes& b, int bits) {
  for (int i = 0; i < (1 << bits); ++i) {
    if (i == 1) {
      b.insert(b.end(), {255, 0, 0});
    } else {
      // The grey value wraps at entry 7, where 280 becomes 24.
      uint8_t v = static_cast<uint8_t>(i * 40);
      b.insert(b.end(), {v, v, v});
    }
  }
}

// LZW with minimum code size 2: a clear code before every two literals keeps all codes at three
// bits (the table never grows past code 7).
Bytes GifLzw(const std::vector<uint8_t>& indices) {
  std::vector<int> codes;
  // Indices 1, 2, 3 become the codes 4, 1, 2, 4, 3, 5, where 4 clears the table and 5 ends the
  // data.
  for (size_t i = 0; i < indices.size(); ++i) {
    if (i % 2 == 0) codes.push_back(4);
    codes.push_back(indices[i]);
  }
  codes.push_back(5);
  Bytes packed;
  uint32_t acc = 0;
  int bits = 0;
  for (int code : codes) {
    // Codes fill each byte from the low bits up: 4, 1, 2 give 4 + 8 + 128 = 0x8C, with the ninth
    // bit carried into the next byte.
    acc |= static_cast<uint32_t>(code) << bits;
    bits += 3;
    while (bits >= 8) {
      packed.push_back(static_cast<uint8_t>(acc));
      acc >>= 8;
      bits -= 8;
    }
  }
  if (bits > 0) packed.push_back(static_cast<uint8_t>(acc));
  // The minimum code size comes first, then sub-blocks of at most 255 bytes, each behind its
  // length; a zero length ends the data.
  Bytes out = {2};
  for (size_t pos = 0; pos < packed.size(); pos += 255) {
    size_t n = std::min<size_t>(255, packed.size() - pos);
    out.push_back(static_cast<uint8_t>(n));
    out.insert(out.end(), packed.begin() + static_cast<std::ptrdiff_t>(pos),
               packed.begin() + static_cast<std::ptrdiff_t>(pos + n));
  }
  out.push_back(0);
  return out;
}

}  // namespace

Bytes GifFile(int width, int height, int globalBits, const std::vector<GifFrame>& frames) {
  Bytes b = {'G', 'I', 'F', '8', '9', 'a'};
  Le16(b, width);
  Le16(b, height);
  // The top bit announces a table and the low three bits hold its size less one, so 2 bits (four
  // entries) give 0x81. Usable values are 1 to 8, or 0 for no table.
  b.push_back(globalBits > 0 ? static_cast<uint8_t>(0x80 | (globalBits - 1)) : 0);
  b.push_back(0);
  b.push_back(0);
  if (globalBits > 0) GifTable(b, globalBits);
  for (const GifFrame& f : frames) {
    // Graphic control extension: no transparency, and a delay of 10 hundredths of a second.
    b.insert(b.end(), {0x21, 0xF9, 4, 0, 10, 0, 0, 0});
    b.push_back(0x2C);
    Le16(b, f.left);
    Le16(b, f.top);
    Le16(b, f.width);
    Le16(b, f.height);
    b.push_back(f.localTableBits > 0 ? static_cast<uint8_t>(0x80 | (f.localTableBits - 1)) : 0);
    if (f.localTableBits > 0) GifTable(b, f.localTableBits);
    Bytes data = GifLzw(f.indices);
    b.insert(b.end(), data.begin(), data.end());
  }
  b.push_back(0x3B);
  return b;
}

Bytes PngFile(uint32_t width, uint32_t height, int bitDepth, int colorType, const std::vector<Bytes>& rows,
              const std::vector<std::pair<std::string, Bytes>>& chunks) {
  Bytes png = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
  Bytes ihdr;
  Be32(ihdr, width);
  Be32(ihdr, height);
  ihdr.insert(ihdr.end(), {static_cast<uint8_t>(bitDepth), static_cast<uint8_t>(colorType), 0, 0, 0});
  Chunk(png, "IHDR", ihdr);
  for (const auto& [type, data] : chunks) Chunk(png, type, data);
  Bytes raw;
  for (const Bytes& row : rows) {
    raw.push_back(0);  // filter: none
    raw.insert(raw.end(), row.begin(), row.end());
  }
  Chunk(png, "IDAT", ZlibStored(raw));
  Chunk(png, "IEND", {});
  return png;
}

Bytes WicEncode(const GUID& container, const GUID& pixelFormat, UINT width, UINT height, UINT stride,
                const Bytes& pixels, const std::vector<WICColor>& palette) {
  ComPtr<IWICImagingFactory> factory;
  ComPtr<IStream> stream;
  ComPtr<IWICBitmapEncoder> encoder;
  ComPtr<IWICBitmapFrameEncode> frame;
  ComPtr<IPropertyBag2> options;
  // Each call uses objects made by the ones before it; the chain stops at the first failure, so no
  // null pointer is used.
  if (FAILED(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER, IID_IWICImagingFactory,
                              factory.Put())) ||
      FAILED(CreateStreamOnHGlobal(nullptr, TRUE, stream.Put())) ||
      FAILED(factory->CreateEncoder(container, nullptr, encoder.Put())) ||
      FAILED(encoder->Initialize(stream.Get(), WICBitmapEncoderNoCache)) ||
      FAILED(encoder->CreateNewFrame(frame.Put(), options.Put())) ||
      FAILED(frame->Initialize(options.Get())) || FAILED(frame->SetSize(width, height)))
    return {};
  WICPixelFormatGUID format = pixelFormat;
  // SetPixelFormat writes back the nearest format the encoder supports. A changed value would mean
  // the pixels no longer match, so it counts as a refusal.
  if (FAILED(frame->SetPixelFormat(&format)) || format != pixelFormat) return {};
  if (!palette.empty()) {
    ComPtr<IWICPalette> wicPalette;
    if (FAILED(factory->CreatePalette(wicPalette.Put())) ||
        FAILED(wicPalette->InitializeCustom(const_cast<WICColor*>(palette.data()),
                                            static_cast<UINT>(palette.size()))) ||
        FAILED(frame->SetPalette(wicPalette.Get())))
      return {};
  }
  // The frame must be committed before the encoder, and the stream holds a complete file only
  // after both.
  if (FAILED(frame->WritePixels(height, stride, static_cast<UINT>(pixels.size()),
                                const_cast<BYTE*>(pixels.data()))) ||
      FAILED(frame->Commit()) || FAILED(encoder->Commit()))
    return {};
  HGLOBAL memory = nullptr;
  STATSTG stat{};
  // The memory block can be larger than the data written, so the length comes from the stream. The
  // stream still owns the block, and the bytes are copied out before it is released.
  if (FAILED(GetHGlobalFromStream(stream.Get(), &memory)) || FAILED(stream->Stat(&stat, STATFLAG_NONAME)))
    return {};
  const uint8_t* data = static_cast<const uint8_t*>(GlobalLock(memory));
  Bytes out(data, data + stat.cbSize.QuadPart);
  GlobalUnlock(memory);
  return out;
}

}  // namespace glimm::test
