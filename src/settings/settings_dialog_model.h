#pragma once

// Everything the settings dialog decides, without a window: which boxes are checked and
// enabled, which list shows, the lists themselves, the work folder, and what reaches the INI
// file and the list files. The Win32 view shows this state and forwards the user's actions.

#include <array>

#include "core/canvas.h"
#include "core/effect_count.h"
#include "core/geometry.h"
#include "core/text.h"
#include "settings/dialog_services.h"
#include "settings/list_page_model.h"
#include "settings/saver_settings.h"

namespace glimm {

enum class OuterPage { ImgSet = 0, SelImg = 1, SelBGM = 2 };
enum class InnerPage { Display = 0, Effects = 1 };

// Which list the shared list buttons act on.
enum class ListTarget { None, ImageList, FolderList, BgmList };

class SettingsDialogModel {
 public:
  SettingsDialogModel(String iniFileName, DialogServices& services);

  // The creation sequence: work folder, settings, list controls and lists.
  void Open();

  // Settings <-> controls through section "ImgSaver" of the INI file.
  void ReadSettingsToControls();
  // False when the INI file could not be written (the error box has been shown).
  bool WriteControlsToSettings();

  // "了解": true when the dialog may close.
  bool OkClick();

  // Work folder.
  void ReadWorkFolder();
  String GetWorkFolder();
  bool WriteWorkFolder();
  void UpdateListControls(const String& workFolder);
  void LoadListFiles(const String& folder);
  // False when nothing was written (missing folder or a write error, both reported).
  bool SaveListFiles();
  void SBSelFolderClick();

  // Controls of "画像表示設定".
  void SetOrder(int index);  // RGOrderClick
  void SetSortType(int index);
  void CBKoujyunClick();                // after the box toggled
  void CBKoujyunToggled(bool checked);  // the box toggles to `checked`, then CBKoujyunClick
  void SetKoukaRitu(int position);      // TBKoukaRituChange
  String KoukaLabel() const;            // LbKouka1
  void BTAllSelectClick(bool select);
  void SB_SetFontClick();
  String FontSampleText() const;  // ST_Font

  // Controls of the list pages.
  void SetHowtosel(int index);  // RGhHowtoselClick
  void CBImgSortClick(bool checked);
  void CheckBox12Click(bool checked);
  void CBUseBGMClick(bool checked);
  void BTRefClick();
  void BtBGMRefClick();
  void BTDeleteClick();
  void BtAllDelClick();
  void BtUpClick();
  void BtDounClick();
  void LBImageListDblClick();
  void BtAboutClick() { services_.ShowVersionDialog(); }

  // Files dropped from the shell at `point` (dialog client coordinates); `workFolderBox` is the
  // rectangle of EdFolder in the same coordinates (edges count as inside).
  void WMDropFiles(const std::vector<String>& names, Point point, Rect workFolderBox);

  ListTarget Target() const;
  EntryList* TargetList();

  // Control state, public for the view to show and to write back user input.
  OuterPage outerPage = OuterPage::SelImg;
  InnerPage innerPage = InnerPage::Effects;

  int RGOrder = 0;
  int RGPostion = 1;
  int RGhHowtosel = 0;
  int RGStartImage = 0;
  int RGMonitorMode = 1;
  int RBSort = 0;
  int EdTime1 = 5;  // the integer the spin box holds (typed text can leave 1 to 99)
  std::array<bool, kEffectCount> effects{};
  bool CBImgSort = false;
  bool CBResume = false;
  bool CBDispFname = false;
  bool CBUseBGM = false;
  bool CBBgmRandam = false;
  bool CBMouseCheck = false;
  bool CBKeyCheck = false;
  bool CBKoujyun = false;
  bool CB_DispSize = false;
  bool CB_FullPath = false;
  bool CB_NowTime = true;
  bool CB_Taken = false;
  bool CB_Camera = false;
  bool CB_Place = false;
  bool CBPairs = false;
  bool CBBlurFill = false;
  bool CheckBox12 = false;
  int TBKoukaRitu = 66;
  FontSpec sampleFont;
  String EdFolder;

  // Enabling.
  bool RBSortEnabled = true;
  bool CBKoujyunEnabled = false;
  bool BtUpDownEnabled = true;      // BtUp, BtDoun
  bool BgmControlsEnabled = false;  // LBBGM, BtBGMRef, BtBGMDel, CheckBox12, CBBgmRandam
  bool BtBGMUpDownEnabled = false;  // BtBGMUp, BtBGMDoun: also off while the music list is sorted

  EntryList LBImageList;
  EntryList LBFolderList;
  EntryList LBBGM;

  // Members without a control.
  String LastFolder;
  int DispImgSize = 0;
  int fUseRandTbl = 1;
  int speed = 125;
  String lastPickedPicture;
  Point dropPoint{};

  const String& IniFileName() const { return iniFileName_; }

 private:
  // What the controls hold, in the fields of the INI keys they stand for.
  SaverSettings ControlsAsSettings() const;
  void AppendNew(EntryList& list, const std::vector<String>& names,
                 bool (*accept)(const String&, const SoundDeviceCounts&), const SoundDeviceCounts& devices);

  String iniFileName_;
  DialogServices& services_;
  // Per list file (picture files, folders, music): the file that existed but could not be read
  // when the lists were loaded, with the read error. OK refuses to replace that file with the
  // list it showed, which lacks the file's entries.
  struct UnreadableList {
    String path;
    String error;
  };
  std::array<UnreadableList, 3> unreadableLists_;
};

// FontStyle of the INI file <-> the sample font's bold and italic.
void ApplyFontStyle(int32_t style, FontSpec& font);
int32_t FontStyleBits(const FontSpec& font);
// jikan as stored: the spin box value, or the dialog's default when it lies outside the range
// the dialog accepts.
int32_t StoredJikan(int value);
// KoukaRitu as shown and stored, within its clamp.
int ClampKoukaRitu(int position);

}  // namespace glimm
