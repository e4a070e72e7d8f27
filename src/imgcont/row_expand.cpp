#include "imgcont/row_expand.h"

namespace glimm {

void ExpandTwoBitRow(const uint8_t* s, uint8_t* d, int width) {
  for (int x = 0; x < width; x += 2) {
    int first = (s[x / 4] >> (6 - 2 * (x % 4))) & 3;
    int second = x + 1 < width ? (s[(x + 1) / 4] >> (6 - 2 * ((x + 1) % 4))) & 3 : 0;
    d[x / 2] = static_cast<uint8_t>((first << 4) | second);
  }
}

void GreyToBgrRow(const uint8_t* s, uint8_t* d, int width) {
  for (int x = 0; x < width; ++x, d += 3) d[0] = d[1] = d[2] = s[x];
}

void BgraToBgrRow(const uint8_t* s, uint8_t* d, int width) {
  for (int x = 0; x < width; ++x, s += 4, d += 3) {
    d[0] = s[0];
    d[1] = s[1];
    d[2] = s[2];
  }
}

void Rgb48ToBgrRow(const uint8_t* s, uint8_t* d, int width) {
  for (int x = 0; x < width; ++x, s += 6, d += 3) {
    d[0] = s[5];
    d[1] = s[3];
    d[2] = s[1];
  }
}

void Rgba64ToBgraRow(const uint8_t* s, uint8_t* d, int width) {
  for (int x = 0; x < width; ++x, s += 8, d += 4) {
    d[0] = s[5];
    d[1] = s[3];
    d[2] = s[1];
    d[3] = s[7];
  }
}

void Rgba64ToBgrRow(const uint8_t* s, uint8_t* d, int width) {
  for (int x = 0; x < width; ++x, s += 8, d += 3) {
    d[0] = s[5];
    d[1] = s[3];
    d[2] = s[1];
  }
}

void Grey16ToBgrRow(const uint8_t* s, uint8_t* d, int width) {
  for (int x = 0; x < width; ++x, s += 2, d += 3) d[0] = d[1] = d[2] = s[1];
}

std::vector<PaletteEntry> GreyRamp(int bits) {
  int levels = 1 << bits;
  std::vector<PaletteEntry> ramp(static_cast<size_t>(levels));
  for (int i = 0; i < levels; ++i) {
    uint8_t v = static_cast<uint8_t>(i * 255 / (levels - 1));
    ramp[static_cast<size_t>(i)] = PaletteEntry{v, v, v, 0};
  }
  return ramp;
}

}  // namespace glimm
