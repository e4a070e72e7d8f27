#pragma once

// The settings of INI section "ImgSaver" (SaverSettings) and of sections "Parm1" and "CapParm"
// (SharedParams). Field names are the INI keys, letter for letter ("postion", "DispPosistion",
// "fBGMRandam" included). Load and save are table driven (settings_table.h), and so are the
// defaults: a default-constructed struct holds what the main form reads from an empty file
// (WorkFolder and the screen-sized SaveWidth/SaveHeight stay empty, as they depend on the
// machine).

#include <array>
#include <cstdint>

#include "core/effect_count.h"
#include "core/text.h"

namespace glimm {

struct SaverSettings {
  SaverSettings();

  String WorkFolder{};
  int32_t order{};
  int32_t postion{};
  int32_t howtosel{};
  int32_t StartImage{};
  int32_t jikan{};
  std::array<bool, kEffectCount> effect{};  // effect1..effect13
  int32_t sorted{};
  int32_t fDispFname{};
  int32_t FontSize{};
  int32_t FontColor{};
  String FontName{};
  int32_t FontStyle{};
  int32_t DispPosistion{};
  int32_t fDispSize{};
  int32_t fDispFullPath{};
  int32_t fNowTime{};
  int32_t ChgMode{};
  bool fUseBGM{};
  int32_t fBGMRandam{};
  int32_t fMouseCheck{};
  int32_t KoukaRitu{};
  int32_t fUseRandTbl{};
  int32_t fKeyCheck{};
  int32_t fKoujyun{};
  int32_t SortType{};
  int32_t speed{};
  // How the show uses several monitors (shell/monitor_plan.h): 0 the main one only, 1 its own
  // pictures on each, 2 the same picture on all.
  int32_t MonitorMode{};
  // Items of the information line: the date taken, the camera, the place (0 or 1).
  int32_t fDispTaken{};
  int32_t fDispCamera{};
  int32_t fDispPlace{};
  // Fitted pictures (shell/pair_plan.h, shell/blur_fill.h): two portrait photos side by side on a
  // landscape monitor (two landscape ones stacked on a portrait monitor), and the bands beside a
  // picture filled with its own colours, blurred and darkened.
  int32_t fPairs{};
  int32_t fBlurFill{};
  // The show goes on where the last one stopped (0 or 1): the position in turn and the random
  // table are kept across shows (shell/show_position.h).
  int32_t fResume{};
  // Read by the dialog only.
  String LastFolder{};
  int32_t DispImgSize{};
};

struct SharedParams {
  SharedParams();

  // Parm1
  int32_t DispSize{};
  int32_t JpgQuality{};
  bool fRbprogJpg{};
  bool fProgressiveDisplay{};
  bool fSmoothing{};
  int32_t finterlacePNG{};
  int32_t PNGfTransparent{};
  int32_t PNGTransparentColor{};
  int32_t fUseToolBar{};
  int32_t fUseStatusBar{};
  int32_t fAutoDisp{};
  int32_t fFilerUse{};
  int32_t DispBairitu{};
  int32_t jikan1{};
  bool fAllScreen{};
  int32_t ScreenNum{};
  bool fRotateSave{};
  bool fDelOrgFile{};
  // CapParm
  int32_t fDirection{};
  int32_t SaveTotal{};
  int32_t SelColor2{};
  int32_t fSendKey{};
  int32_t StartX{};
  int32_t StartY{};
  int32_t SaveWidth{};
  int32_t SaveHeight{};
  int32_t CalcMode{};
  int32_t x_offset{};
  int32_t y_offset{};
  int32_t SaveNum{};
  String SaveFolder{};
  String SaveBaseFile{};
  int32_t SaveKeta{};
  int32_t WaitTime1{};
  int32_t WaitTime2{};
  int32_t WaitTime3{};
  int32_t CaptWaitTime1{};
  bool fHideMouse2{};
};

// List file names, shared by the dialog and the slideshow.
inline constexpr char16_t kPictureFileList[] = u"ImgSlst1.lst";
inline constexpr char16_t kPictureFolderList[] = u"ImgSlst2.lst";
inline constexpr char16_t kMusicFileList[] = u"ImgSlst3.lst";

}  // namespace glimm
