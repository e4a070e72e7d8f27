// The settings-dialog model driven by random sequences of its events over a settings folder made
// per input: no index out of range (the fuzz build checks every container access); the lists keep
// every entry that no delete removed; after a successful OK, a dialog opened anew on the same
// files shows the same controls and lists.

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/ini_file.h"
#include "core/text.h"
#include "fuzz_support.h"
#include "settings/dialog_services.h"
#include "support/fake_dialog_services.h"
#include "settings/settings_dialog_model.h"

namespace {

using glimm::EntryList;
using glimm::SettingsDialogModel;
using glimm::String;
using glimm::fuzz::Input;

std::string Scratch(const std::string& relative) { return glimm::fuzz::ScratchFolder() + "/" + relative; }
String Path(const std::string& relative) { return glimm::Utf8ToString(Scratch(relative)); }

// Names the pickers return and the shell drops: files and folders that exist, a name that
// differs only in letter case, a missing file, non-ASCII names.
const char* const kPool[] = {"pics/a.jpg",    "pics/B.PNG",    "pics/a.JPG", "pics/c.txt",
                             "pics/song.mp3", "pics/tune.MID", "pics/sub",   "pics/\xe3\x82\xb4.gif",
                             "none.bmp",      "work2"};
const char* const kFonts[] = {
    "Arial", "\xef\xbc\xad\xef\xbc\xb3 \xe3\x82\xb4\xe3\x82\xb7\xe3\x83\x83\xe3\x82\xaf", "Segoe UI"};

// The pictures and folders are made once; before each input the files that a dialog writes (INI,
// lists, anything temporary) are removed from every folder it can write to.
void MakeFiles() {
  static const bool made = [] {
    glimm::fuzz::ClearScratchFolder();
    for (const char* folder : {"settings", "pics/sub", "work2", "prog"})
      std::filesystem::create_directories(Scratch(folder));
    for (const char* file : {"pics/a.jpg", "pics/B.PNG", "pics/c.txt", "pics/song.mp3", "pics/tune.MID",
                             "pics/\xe3\x82\xb4.gif"})
      std::ofstream(Scratch(file)) << "x";
    return true;
  }();
  (void)made;
  static const char* const kKept[] = {"a.jpg", "B.PNG", "c.txt", "song.mp3", "tune.MID", "\xe3\x82\xb4.gif",
                                      "sub"};
  std::error_code ec;
  for (const char* folder : {"settings", "pics", "pics/sub", "work2", "prog"}) {
    std::filesystem::create_directories(Scratch(folder), ec);
    for (const auto& entry : std::filesystem::directory_iterator(Scratch(folder), ec)) {
      const std::string name = entry.path().filename().string();
      if (std::find(std::begin(kKept), std::end(kKept), name) == std::end(kKept))
        std::filesystem::remove_all(entry.path(), ec);
    }
  }
}

String PoolName(Input& in) { return Path(kPool[in.Byte() % (sizeof kPool / sizeof kPool[0])]); }

std::vector<String> PoolNames(Input& in) {
  std::vector<String> names;
  for (int i = 0, n = in.Byte() % 4; i < n; ++i) names.push_back(PoolName(in));
  return names;
}

// The shared fake's boxes and folders, with the devices and the pickers' answers drawn from the
// input.
struct ScriptedServices : glimm::test::FakeDialogServices {
  explicit ScriptedServices(Input& in) : in(in) {
    settingsFolder = Path("settings");
    programFolder = Path("prog");
  }
  Input& in;
  glimm::SoundDeviceCounts SoundDevices() override {
    return {static_cast<unsigned>(in.Byte() % 2), static_cast<unsigned>(in.Byte() % 2)};
  }
  bool SelectPictureFolder(const String&, const String&, String& folder) override {
    static const char* const kFolders[] = {"settings", "work2", "pics/sub", "prog"};
    folder = in.Flag() ? Path(kFolders[in.Byte() % 4]) : String();
    return !folder.empty();
  }
  bool SelectPictureFiles(const String&, std::vector<String>& chosen) override {
    chosen = PoolNames(in);
    return in.Flag();
  }
  bool SelectMusicFiles(const String&, std::vector<String>& chosen) override {
    chosen = PoolNames(in);
    return in.Flag();
  }
  bool ChooseOverlayFont(glimm::FontSpec& font) override {
    if (!in.Flag()) return false;
    font.name = glimm::Utf8ToString(kFonts[in.Byte() % 3]);
    font.sizePoints = static_cast<int>(in.Between(1, 72));
    font.color = in.U32() & 0xFFFFFF;
    font.bold = in.Flag();
    font.italic = in.Flag();
    font.underline = in.Flag();
    return true;
  }
};

std::vector<String> Sorted(std::vector<String> items) {
  std::sort(items.begin(), items.end());
  return items;
}

// The entries of all three lists, each as a sorted multiset.
struct Snapshot {
  std::vector<String> lists[3];
  std::vector<String> selectedInTarget;
  int target = -1;
};

EntryList* ListAt(SettingsDialogModel& m, int i) {
  return i == 0 ? &m.LBImageList : i == 1 ? &m.LBFolderList : &m.LBBGM;
}

Snapshot Take(SettingsDialogModel& m) {
  Snapshot s;
  for (int i = 0; i < 3; ++i) {
    s.lists[i] = Sorted(ListAt(m, i)->Items());
    if (ListAt(m, i) == m.TargetList()) s.target = i;
  }
  if (EntryList* list = m.TargetList()) {
    for (int i = 0; i < list->Count(); ++i)
      if (list->IsSelected(i)) s.selectedInTarget.push_back(list->Items()[static_cast<size_t>(i)]);
  }
  return s;
}

std::vector<String> Without(const std::vector<String>& all, const std::vector<String>& removed) {
  std::vector<String> rest;
  std::set_difference(all.begin(), all.end(), removed.begin(), removed.end(), std::back_inserter(rest));
  return rest;
}

enum Event : uint8_t {
  kOrder,
  kSortType,
  kKoujyun,
  kKoukaRitu,
  kAllSelect,
  kToggleEffect,
  kHowtosel,
  kImgSort,
  kBgmSort,
  kUseBgm,
  kRef,
  kBgmRef,
  kDelete,
  kAllDelete,
  kUp,
  kDown,
  kToggleSelection,
  kSelectOnly,
  kPage,
  kDoubleClick,
  kDrop,
  kFont,
  kTime,
  kSelectFolder,
  kOk,
  kEventCount
};

void CheckListsAfter(SettingsDialogModel& m, const Snapshot& before, uint8_t event) {
  const Snapshot after = Take(m);
  for (int i = 0; i < 3; ++i) {
    const bool target = i == before.target;
    if (event == kDelete && target) {
      FUZZ_CHECK(after.lists[i] == Without(before.lists[i], Sorted(before.selectedInTarget)));
    } else if (event == kAllDelete && target) {
      FUZZ_CHECK(after.lists[i].empty());
    } else {
      FUZZ_CHECK(std::includes(after.lists[i].begin(), after.lists[i].end(), before.lists[i].begin(),
                               before.lists[i].end()));
    }
  }
}

// A dialog opened on the files that OK wrote shows what the confirmed one showed.
void CheckReopened(const SettingsDialogModel& m, ScriptedServices& services) {
  SettingsDialogModel again(m.IniFileName(), services);
  again.Open();
  FUZZ_CHECK(again.EdFolder == m.EdFolder);
  FUZZ_CHECK(again.RGOrder == m.RGOrder && again.RGPostion == m.RGPostion &&
             again.RGhHowtosel == m.RGhHowtosel);
  FUZZ_CHECK(again.RGStartImage == m.RGStartImage && again.RBSort == m.RBSort);
  FUZZ_CHECK(again.EdTime1 == glimm::StoredJikan(m.EdTime1));
  FUZZ_CHECK(again.effects == m.effects);
  FUZZ_CHECK(again.CBImgSort == m.CBImgSort && again.CBDispFname == m.CBDispFname &&
             again.CBUseBGM == m.CBUseBGM);
  FUZZ_CHECK(again.CBBgmRandam == m.CBBgmRandam && again.CBMouseCheck == m.CBMouseCheck);
  FUZZ_CHECK(again.CBKeyCheck == m.CBKeyCheck && again.CBKoujyun == m.CBKoujyun);
  FUZZ_CHECK(again.CB_DispSize == m.CB_DispSize && again.CB_FullPath == m.CB_FullPath &&
             again.CB_NowTime == m.CB_NowTime);
  FUZZ_CHECK(again.CB_Taken == m.CB_Taken && again.CB_Camera == m.CB_Camera && again.CB_Place == m.CB_Place &&
             again.CBResume == m.CBResume);
  FUZZ_CHECK(again.TBKoukaRitu == glimm::ClampKoukaRitu(m.TBKoukaRitu));
  FUZZ_CHECK(again.sampleFont.name == m.sampleFont.name &&
             again.sampleFont.sizePoints == m.sampleFont.sizePoints);
  FUZZ_CHECK(again.sampleFont.color == m.sampleFont.color);
  FUZZ_CHECK(again.sampleFont.bold == m.sampleFont.bold && again.sampleFont.italic == m.sampleFont.italic);
  FUZZ_CHECK(again.LastFolder == m.LastFolder && again.DispImgSize == m.DispImgSize);
  FUZZ_CHECK(again.fUseRandTbl == m.fUseRandTbl && again.speed == m.speed);
  FUZZ_CHECK(again.LBImageList.Items() == m.LBImageList.Items());
  FUZZ_CHECK(again.LBFolderList.Items() == m.LBFolderList.Items());
  FUZZ_CHECK(again.LBBGM.Items() == m.LBBGM.Items());
}

bool MoveButtonsEnabled(const SettingsDialogModel& m) {
  return m.Target() == glimm::ListTarget::BgmList ? m.BtBGMUpDownEnabled : m.BtUpDownEnabled;
}

void Run(SettingsDialogModel& m, ScriptedServices& services, Input& in, uint8_t event) {
  EntryList* target = m.TargetList();
  switch (event) {
    case kOrder:
      m.SetOrder(static_cast<int>(in.Between(0, 1)));
      break;
    case kSortType:
      m.SetSortType(static_cast<int>(in.Between(0, 2)));
      break;
    case kKoujyun:
      m.CBKoujyun = !m.CBKoujyun;
      m.CBKoujyunClick();
      break;
    case kKoukaRitu:
      m.SetKoukaRitu(static_cast<int>(in.Between(0, 100)));
      break;
    case kAllSelect:
      m.BTAllSelectClick(in.Flag());
      break;
    case kToggleEffect: {
      bool& e = m.effects[in.Byte() % glimm::kEffectCount];
      e = !e;
      break;
    }
    case kHowtosel:
      m.SetHowtosel(static_cast<int>(in.Between(0, 1)));
      break;
    case kImgSort:
      m.CBImgSortClick(in.Flag());
      break;
    case kBgmSort:
      m.CheckBox12Click(in.Flag());
      break;
    case kUseBgm:
      m.CBUseBGMClick(in.Flag());
      break;
    case kRef:
      m.BTRefClick();
      break;
    case kBgmRef:
      m.BtBGMRefClick();
      break;
    case kDelete:
      m.BTDeleteClick();
      break;
    case kAllDelete:
      m.BtAllDelClick();
      break;
    // The move buttons are pressed only while the view has them enabled (never on a sorted
    // picture list).
    case kUp:
      if (MoveButtonsEnabled(m)) m.BtUpClick();
      break;
    case kDown:
      if (MoveButtonsEnabled(m)) m.BtDounClick();
      break;
    case kToggleSelection:
      if (target && target->Count() > 0) {
        const int i = static_cast<int>(in.Between(0, target->Count() - 1));
        target->SetSelected(i, !target->IsSelected(i));
        target->SetCurrentIndex(i);
      }
      break;
    case kSelectOnly:
      if (target && target->Count() > 0) {
        const int i = static_cast<int>(in.Between(0, target->Count() - 1));
        target->SelectOnly(i);
        target->SetCurrentIndex(i);
      }
      break;
    case kPage:
      m.outerPage = static_cast<glimm::OuterPage>(in.Between(0, 2));
      break;
    case kDoubleClick:
      m.LBImageListDblClick();
      break;
    case kDrop: {
      const glimm::Point point{static_cast<int>(in.Between(0, 40)), static_cast<int>(in.Between(0, 40))};
      m.WMDropFiles(PoolNames(in), point, glimm::Rect{10, 10, 20, 20});
      break;
    }
    case kFont:
      m.SB_SetFontClick();
      break;
    case kTime:
      m.EdTime1 = static_cast<int>(in.Between(-5, 150));
      break;
    case kSelectFolder:
      m.SBSelFolderClick();
      break;
    case kOk:
      if (m.OkClick()) CheckReopened(m, services);
      break;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Input in(data, size);
  MakeFiles();
  const String iniPath = Path("settings/Glimm64S.ini");
  {
    // The INI file starts as bytes from the fuzzer, but its work folder always lies in the
    // scratch folder, so that OK never writes list files anywhere else.
    std::vector<uint8_t> bytes;
    for (size_t i = 0, n = static_cast<size_t>(in.Between(0, 400)); i < n && !in.Empty(); ++i)
      bytes.push_back(in.Byte());
    glimm::IniFile ini = glimm::IniFile::FromBytes(bytes);
    ini.WriteString(u"ImgSaver", u"WorkFolder", in.Flag() ? Path("settings") : Path("work2"));
    const auto out = ini.ToBytes();
    std::ofstream(Scratch("settings/Glimm64S.ini"), std::ios::binary)
        .write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()));
  }
  ScriptedServices services(in);
  SettingsDialogModel model(iniPath, services);
  model.Open();
  for (int events = 0; !in.Empty() && events < 64; ++events) {
    const uint8_t event = in.Byte() % kEventCount;
    const Snapshot before = Take(model);
    Run(model, services, in, event);
    if (event != kSelectFolder) CheckListsAfter(model, before, event);
  }
  return 0;
}
