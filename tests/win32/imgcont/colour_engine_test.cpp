// The platform's colour engine and the display's profile, for real: Wine's ICM (LittleCMS) or the
// Windows colour system.

#include <windows.h>
// icm.h needs windows.h first.
#include <gtest/gtest.h>
#include <icm.h>

#include <fstream>
#include <string>

#include "imgcont/colour_engine.h"
#include "imgcont/colour_lut.h"
#include "imgcont/display_colour_win32.h"
#include "imgcont/profile_builder.h"
#include "core/wide_win32.h"

namespace glimm {
namespace {

// sRGB to Adobe RGB through the engine and through the table sampled from it: the numbers must be
// the colour science's, in B, G, R order (a swapped order turns red into blue).
TEST(ColourEngine, TranslatesBgrTripletsBetweenTwoProfilesInTheirChannelOrder) {
  auto engine = MakeColourEngine();
  String why;
  auto transform = engine->Open(SrgbProfileBytes(), AdobeRgbProfileBytes(), ColourInput::Bgr, &why);
  ASSERT_TRUE(transform) << StringToUtf8(why);
  // B, G, R in memory: sRGB red, green, blue, a mid grey.
  const uint8_t in[12] = {0, 0, 255, 0, 255, 0, 255, 0, 0, 128, 128, 128};
  uint8_t direct[12];
  ASSERT_TRUE(transform->Translate(in, direct, 4));
  RgbColourTable table;
  ASSERT_TRUE(table.Build(*transform));
  uint8_t tabled[12];
  std::copy(in, in + 12, tabled);
  table.ApplyRow(tabled, 4, 3);
  // What LittleCMS's transicc gives for these colours (R, G, B in Adobe RGB): red 219, 2, 0; green
  // 144, 255, 60; blue 0, 2, 250; grey 127. Memory order is B, G, R.
  const int want[12] = {0, 2, 219, 60, 255, 144, 250, 2, 0, 127, 127, 127};
  for (const uint8_t* out : {direct, tabled})
    for (int i = 0; i < 12; ++i) EXPECT_NEAR(out[i], want[i], 2) << "byte " << i;
  for (int i = 0; i < 12; ++i) EXPECT_NEAR(direct[i], tabled[i], 1) << "byte " << i;
}

TEST(ColourEngine, RefusesBytesThatAreNoProfile) {
  auto engine = MakeColourEngine();
  const std::vector<uint8_t> junk(300, 0x41);
  String why;
  EXPECT_FALSE(engine->Open(junk, SrgbProfileBytes(), ColourInput::Bgr, &why));
  EXPECT_FALSE(why.empty());
}

// The monitor's profile, as Windows (and Wine) associate one with the display: the first value
// under the ICM key's "mntr" names a file of the colour folder.
class MonitorProfileTest : public ::testing::Test {
 protected:
  static constexpr const wchar_t* kKey = L"Software\\Microsoft\\Windows NT\\CurrentVersion\\ICM\\mntr";
  void TearDown() override {
    RegDeleteKeyW(HKEY_LOCAL_MACHINE, kKey);
    if (!written_.empty()) DeleteFileW(written_.c_str());
  }
  // Puts the bytes into the colour folder as `name` and makes it the monitors' profile.
  bool Associate(const std::vector<uint8_t>& bytes, const std::wstring& name) {
    wchar_t folder[MAX_PATH] = {};
    DWORD size = sizeof folder;
    if (!GetColorDirectoryW(nullptr, folder, &size)) return false;
    written_ = std::wstring(folder) + L"\\" + name;
    std::ofstream(written_.c_str(), std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    HKEY key = nullptr;
    if (RegCreateKeyExW(HKEY_LOCAL_MACHINE, kKey, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key, nullptr))
      return false;
    const BYTE zero = 0;
    const bool set = RegSetValueExW(key, name.c_str(), 0, REG_BINARY, &zero, 1) == ERROR_SUCCESS;
    RegCloseKey(key);
    return set;
  }
  static HMONITOR Primary() { return MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY); }
  std::wstring written_;
};

TEST_F(MonitorProfileTest, AMonitorWithoutAProfileOfItsOwnIsSrgb) {
  auto display = DisplayColourOfMonitor(Primary());
  EXPECT_TRUE(display->IsSrgb());
  EXPECT_TRUE(display->problem.empty()) << StringToUtf8(display->problem);
}

TEST_F(MonitorProfileTest, AWideGamutMonitorGivesItsProfile) {
  ASSERT_TRUE(Associate(AdobeRgbProfileBytes(), L"glimm-test-wide.icc"));
  auto display = DisplayColourOfMonitor(Primary());
  EXPECT_FALSE(display->IsSrgb());
  EXPECT_EQ(display->profile, AdobeRgbProfileBytes());
  EXPECT_FALSE(display->name.empty());
}

TEST_F(MonitorProfileTest, AnUnreadableMonitorProfileCountsAsSrgbWithTheReason) {
  std::vector<uint8_t> cut = AdobeRgbProfileBytes();
  cut.resize(90);
  ASSERT_TRUE(Associate(cut, L"glimm-test-cut.icc"));
  auto display = DisplayColourOfMonitor(Primary());
  EXPECT_TRUE(display->IsSrgb());
  EXPECT_NE(display->problem.find(u"glimm-test-cut.icc"), String::npos) << StringToUtf8(display->problem);
}

}  // namespace
}  // namespace glimm
