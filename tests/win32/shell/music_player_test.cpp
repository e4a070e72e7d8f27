#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <vector>

#include "shell/music_player_win32.h"

namespace glimm {
namespace {

// A short 8 kHz, 8-bit mono PCM wave file of `samples` samples.
std::vector<char> WaveBytes(uint32_t samples) {
  std::vector<char> bytes;
  auto u32 = [&](uint32_t v) {
    for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
  };
  auto u16 = [&](uint16_t v) {
    bytes.push_back(static_cast<char>(v & 0xFF));
    bytes.push_back(static_cast<char>(v >> 8));
  };
  auto tag = [&](const char* t) { bytes.insert(bytes.end(), t, t + 4); };
  tag("RIFF");
  u32(36 + samples);
  tag("WAVE");
  tag("fmt ");
  u32(16);
  u16(1);
  u16(1);
  u32(8000);
  u32(8000);
  u16(1);
  u16(8);
  tag("data");
  u32(samples);
  for (uint32_t i = 0; i < samples; ++i) bytes.push_back(static_cast<char>(128 + ((i / 8) % 2 ? 40 : -40)));
  return bytes;
}

String TempFile(const wchar_t* name) {
  wchar_t folder[MAX_PATH];
  GetTempPathW(MAX_PATH, folder);
  std::wstring path = std::wstring(folder) + name;
  return String(reinterpret_cast<const char16_t*>(path.c_str()));
}

void WriteFile(const String& path, const std::vector<char>& bytes) {
  std::ofstream out(reinterpret_cast<const wchar_t*>(path.c_str()), std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

bool HaveWaveDevice() { return waveOutGetNumDevs() > 0; }

TEST(MciPlayer, OpensAndPlaysAWaveFileAndReportsItsLength) {
  if (!HaveWaveDevice()) GTEST_SKIP() << "no wave output device";
  const String path = TempFile(L"glimm_music_test.wav");
  WriteFile(path, WaveBytes(8000));
  {
    MciPlayer player;
    player.SetFileName(path);
    player.Open();
    ASSERT_EQ(player.Error(), 0);
    EXPECT_GT(player.Length(), 0);
    EXPECT_LE(player.Position(), player.Length());
    player.Play();
    EXPECT_EQ(player.Error(), 0);
    player.Close();
    EXPECT_EQ(player.Position(), 0);
    EXPECT_EQ(player.Length(), 0);
  }
  DeleteFileW(reinterpret_cast<LPCWSTR>(path.c_str()));
}

TEST(MciPlayer, UnplayableFilesReportAnErrorAndReadAsClosed) {
  const String garbage = TempFile(L"glimm_music_test.wav");
  WriteFile(garbage, std::vector<char>(100, 'x'));
  const String cases[] = {TempFile(L"glimm_no_such_file.wav"), garbage};
  for (const String& path : cases) {
    SCOPED_TRACE(std::string(path.begin(), path.end()));
    MciPlayer player;
    player.SetFileName(path);
    player.Open();
    EXPECT_NE(player.Error(), 0);
    EXPECT_EQ(player.Length(), 0);
    player.Play();
    player.Close();
  }
  DeleteFileW(reinterpret_cast<LPCWSTR>(garbage.c_str()));
}

TEST(MciPlayer, AdvanceMusicMovesOnPastAFileThatCannotBeOpened) {
  if (!HaveWaveDevice()) GTEST_SKIP() << "no wave output device";
  const String bad = TempFile(L"glimm_music_bad.wav");
  const String good = TempFile(L"glimm_music_good.wav");
  WriteFile(bad, std::vector<char>(100, 'x'));
  WriteFile(good, WaveBytes(800));
  MusicState music;
  PrepareMusicList(music, MusicOptions{true, 0, 0}, {bad, good});
  MciPlayer player;
  Random random(1);
  auto exists = [](const String& p) {
    return GetFileAttributesW(reinterpret_cast<LPCWSTR>(p.c_str())) != INVALID_FILE_ATTRIBUTES;
  };
  AdvanceMusic(music, player, 0, random, exists);
  EXPECT_EQ(music.MusicOpen, 0);
  AdvanceMusic(music, player, 0, random, exists);
  EXPECT_EQ(music.MusicOpen, 1);
  EXPECT_EQ(music.TrackIndex, 2);
  player.Close();
  DeleteFileW(reinterpret_cast<LPCWSTR>(bad.c_str()));
  DeleteFileW(reinterpret_cast<LPCWSTR>(good.c_str()));
}

// The PC slept and the device went away under the open file (here: every device of the program
// closed behind the player's back). Its status fails and says so, so that the wake opens the file
// again instead of reading it as ended and moving on to the next one.
TEST(MciPlayer, ADeviceThatWentAwayReportsAnErrorAndTheWakeOpensTheFileAgain) {
  if (!HaveWaveDevice()) GTEST_SKIP() << "no wave output device";
  const String first = TempFile(L"glimm_music_first.wav");
  const String second = TempFile(L"glimm_music_second.wav");
  WriteFile(first, WaveBytes(80000));
  WriteFile(second, WaveBytes(800));
  MusicState music;
  PrepareMusicList(music, MusicOptions{true, 0, 0}, {first, second});
  MciPlayer player;
  Random random(1);
  AdvanceMusic(music, player, 0, random, [](const String&) { return true; });
  ASSERT_EQ(music.MusicOpen, 1);
  ASSERT_EQ(music.TrackIndex, 1);

  MCI_GENERIC_PARMS close{};
  mciSendCommandW(MCI_ALL_DEVICE_ID, MCI_CLOSE, MCI_WAIT, reinterpret_cast<DWORD_PTR>(&close));
  EXPECT_EQ(player.Position(), 0);
  EXPECT_NE(player.Error(), 0);

  ResumeMusic(music, player);
  EXPECT_EQ(music.MusicOpen, 1);
  EXPECT_EQ(music.TrackIndex, 1);  // the same file, not the next one
  EXPECT_GT(player.Length(), 0);
  EXPECT_EQ(player.Error(), 0);
  player.Close();
  DeleteFileW(reinterpret_cast<LPCWSTR>(first.c_str()));
  DeleteFileW(reinterpret_cast<LPCWSTR>(second.c_str()));
}

}  // namespace
}  // namespace glimm
