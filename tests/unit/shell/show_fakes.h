#pragma once

// In-memory stand-ins for the file system, the window, the decoder, the effect engine and the
// media player, for the slideshow tests.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/canvas.h"
#include "shell/slideshow.h"

namespace glimm::test {

// The path of the test's picture number `i`.
inline String PicturePath(int i) { return u"C:\\p\\" + IntToString(i) + u".jpg"; }

// A tree of folders and files; paths use '\\'. Folders list their entries in insertion order.
class FakeFiles {
 public:
  void AddFile(const String& path, int64_t age = 1000) {
    files_[path] = age;
    AddEntry(path, false);
  }
  void AddFolder(const String& path) {
    if (folders_.count(path)) return;
    folders_[path] = {};
    if (path.find(u'\\') != String::npos) AddEntry(path, true);
  }
  void SetLines(const String& path, std::vector<String> lines) {
    lines_[path] = std::move(lines);
    files_[path] = 1;
  }
  int listCalls = 0;
  // Whether a folder's time changes with its entries, as on NTFS (each added entry moves it on).
  bool folderTimesFollow = true;

  ShowFiles Files() {
    ShowFiles files;
    files.readLines = [this](const String& p) { return lines_.count(p) ? lines_[p] : std::vector<String>{}; };
    files.fileExists = [this](const String& p) { return files_.count(p) != 0; };
    files.fileAge = [this](const String& p) { return files_.count(p) ? files_[p] : int64_t{-1}; };
    files.listDirectory = [this](const String& folder, const std::function<void(const DirEntry&)>& visit) {
      ++listCalls;
      String key = folder;
      if (!key.empty() && key.back() == u'\\') key.pop_back();
      auto it = folders_.find(key);
      if (it == folders_.end()) return false;
      for (const DirEntry& e : it->second) visit(e);
      return true;
    };
    files.folderTimesFollowEntries = [this](const String&) { return folderTimesFollow; };
    return files;
  }

 private:
  void AddEntry(const String& path, bool dir) {
    size_t cut = path.rfind(u'\\');
    String parent = path.substr(0, cut);
    AddFolder(parent);
    folders_[parent].push_back(DirEntry{path.substr(cut + 1), dir});
    // The parent's own entry in its parent's listing shows the change.
    const size_t up = parent.rfind(u'\\');
    if (up == String::npos) return;
    for (DirEntry& e : folders_[parent.substr(0, up)])
      if (e.isDirectory && e.name == parent.substr(up + 1)) e.writeTime = ++clock_;
  }
  int64_t clock_ = 0;
  std::map<String, int64_t> files_;  // path -> FileAgeOrder key
  std::map<String, std::vector<DirEntry>> folders_;
  std::map<String, std::vector<String>> lines_;
};

// Logs the calls that matter to the slideshow: text, fonts and fills.
class LogCanvas : public Canvas {
 public:
  std::vector<std::string> log;
  FontSpec font;
  int fontHeight = 16;
  int charWidth = 8;
  // The height a line measures in the font as drawn, when it differs from the font's nominal
  // height (a substituted font reaches lower); 0: the same.
  int lineHeight = 0;

  void FillRect(const Rect& r, ColorRef) override { log.push_back("fill"); }
  void CopyPiece(int, int, const Bitmap&, const Rect&) override { log.push_back("copy"); }
  void DrawBitmap(int x, int y, const Bitmap&) override {
    log.push_back("draw " + std::to_string(x) + " " + std::to_string(y));
  }
  void DrawBitmapBlended(int, int, const Bitmap&, int) override { log.push_back("blend"); }
  void SetClip(const ClipRegion*) override {}
  void SetFont(const FontSpec& f) override { font = f; }
  void WriteText(int x, int y, const String& text, bool opaque) override {
    log.push_back("text " + std::to_string(x) + " " + std::to_string(y) + " " + StringToUtf8(text) +
                  (opaque ? " opaque" : " clear") + (font.bold ? " bold" : "") +
                  (font.italic ? " italic" : ""));
  }
  Size TextExtent(const String& text) override {
    return Size{charWidth * static_cast<int>(text.size()), lineHeight != 0 ? lineHeight : fontHeight};
  }
  int FontHeight() override { return fontHeight; }
  void RealizePalette(const Bitmap&) override { log.push_back("palette"); }
};

class FakeHost : public SlideshowHost {
 public:
  Rect area{0, 0, 1366, 728};
  int bits = 32;
  std::vector<std::string> events;
  int pointerShown = 1;
  LogCanvas screen;
  LocalTime now{2024, 5, 1, 13, 45, 7};
  int64_t seconds = 1700000000;

  Rect LayoutArea() override { return area; }
  int ScreenBits() override { return bits; }
  void ShowPointer(bool show) override {
    pointerShown += show ? 1 : -1;
    events.push_back(show ? "pointer on" : "pointer off");
  }
  void ShowWarning(const String& text, const String& caption) override {
    events.push_back("warning " + StringToUtf8(caption) + " " + StringToUtf8(text));
  }
  void ShowError(const String& text, const String& caption) override {
    events.push_back("error " + StringToUtf8(caption) + " " + StringToUtf8(text));
  }
  void StartTimer(int32_t ms) override { events.push_back("timer " + std::to_string(ms)); }
  Canvas& Screen() override { return screen; }
  LocalTime Now() override { return now; }
  int64_t SecondsSinceEpoch() override { return seconds; }
  void Beep() override { events.push_back("beep"); }
};

// Pictures by path: a 24-bit bitmap of the given size; paths not registered fail to load.
class FakeLoader : public SlideLoader {
 public:
  std::map<String, Size> sizes;
  std::vector<String> loads;
  PictureInfo last;
  bool LoadPicture(const String& path, Bitmap& target, const DisplayColour&) override {
    loads.push_back(path);
    auto it = sizes.find(path);
    if (it == sizes.end()) return false;
    if (!target.Create(it->second.width, it->second.height, PixelFormat::Bits24)) return false;
    last = PictureInfo{it->second.width, it->second.height, 24};
    return true;
  }
  PictureInfo LastPicture() override { return last; }
  // The header tells the size the picture decodes to.
  std::optional<Size> UprightSizeOf(const String& path) override {
    auto it = sizes.find(path);
    if (it == sizes.end()) return std::nullopt;
    return it->second;
  }
};

// Records the engine calls; timing follows the fields set by the test.
class FakeEffects : public ShowEffects {
 public:
  EffectTiming timing{40, 24};
  int effect = 3;
  std::vector<std::string> log;
  EffectTiming ComputeTiming(int32_t& jikan, int32_t& speed, int32_t) override {
    if (speed == 0) speed = 125;
    if (jikan > 90) jikan = 90;
    return timing;
  }
  void Configure(const EffectTiming&, const EffectOptions&) override {}
  int ChooseEffect() override {
    log.push_back("choose");
    return effect;
  }
  void RunEffectStep(const Bitmap& picture, int x, int y, int step, const Rect& erase) override {
    log.push_back("step " + std::to_string(step) + " at " + std::to_string(x) + " " + std::to_string(y) +
                  " erase " + std::to_string(erase.left) + " " + std::to_string(erase.top) + " " +
                  std::to_string(erase.right) + " " + std::to_string(erase.bottom));
  }
  void UsePlainDraw() override { log.push_back("plain"); }
};

// A show over the fakes above: its pictures listed in C:\\work\\ImgSlst1.lst, shown in turn, centred,
// without the clock line. Tests change the settings and the fakes before Make.
struct FakeShow {
  FakeHost host;
  FakeLoader loader;
  FakeEffects effects;
  FakeFiles files;
  Random random;
  SaverSettings settings;
  String settingsFolder;  // where the settings live when WorkFolder is empty

  FakeShow() {
    settings.WorkFolder = u"C:\\work";
    settings.order = 0;
    settings.postion = 0;
    settings.fNowTime = 0;
  }
  // A picture file that the loader decodes to `size`.
  void AddPicture(const String& path, Size size) {
    files.AddFile(path);
    loader.sizes[path] = size;
  }
  // The lines of the picture list file.
  void ListFiles(std::vector<String> lines) { files.SetLines(u"C:\\work\\ImgSlst1.lst", std::move(lines)); }
  // The show's parts, for a test that changes one of them (the player, the monitor it is on).
  SlideshowParts Parts(PicturePreparation* preparation = nullptr) {
    SlideshowParts parts;
    parts.host = &host;
    parts.loader = &loader;
    parts.effects = &effects;
    parts.random = &random;
    parts.files = files.Files();
    parts.settingsFolder = settingsFolder;
    parts.preparation = preparation;
    return parts;
  }
  // The show; with `preparation` its pictures are prepared there instead of inside the tick.
  Slideshow Make(PicturePreparation* preparation = nullptr) {
    return Slideshow(settings, Parts(preparation));
  }
};

}  // namespace glimm::test
