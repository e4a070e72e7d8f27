#pragma once

// The settings of INI section "ImgSaver" (SaverSettings) and of sections "Parm1" and "CapParm"
// (SharedParams). Field names are the INI keys, letter for letter ("postion", "DispPosistion",
// "fBGMRandam" included). Load and save are table driven (settings_store.h).

#include <array>
#include <cstdint>

#include "core/text.h"

namespace glimm {

struct SaverSettings {
  String WorkFolder;
  int32_t order = 0;
  int32_t postion = 1;
  int32_t howtosel = 0;
  int32_t StartImage = 0;
  int32_t jikan = 5;
  std::array<bool, 13> effect{true, true, true, true, true, true, true,
                              true, true, true, true, true, true};  // effect1..effect13
  int32_t sorted = 0;
  int32_t fDispFname = 0;
  int32_t FontSize = 10;
  int32_t FontColor = 65535;
  String FontName = u"ＭＳ ゴシック";
  int32_t FontStyle = 1;  // the main form's default; the dialog reads 0
  int32_t DispPosistion = 0;
  int32_t fDispSize = 0;
  int32_t fDispFullPath = 0;
  int32_t fNowTime = 1;
  int32_t ChgMode = 1;
  bool fUseBGM = false;
  int32_t fBGMRandam = 0;
  int32_t fMouseCheck = 0;
  int32_t KoukaRitu = 66;
  int32_t fUseRandTbl = 1;
  int32_t fKeyCheck = 0;
  int32_t fKoujyun = 0;
  int32_t SortType = 0;
  int32_t speed = 125;
  // Read by the dialog only.
  String LastFolder;
  int32_t DispImgSize = 0;
};

struct SharedParams {
  // Parm1
  int32_t DispSize = 0;
  int32_t JpgQuality = 90;
  bool fRbprogJpg = false;
  bool fProgressiveDisplay = false;
  bool fSmoothing = false;
  int32_t finterlacePNG = 0;
  int32_t PNGfTransparent = 0;
  int32_t PNGTransparentColor = 16777215;
  int32_t fUseToolBar = 1;
  int32_t fUseStatusBar = 1;
  int32_t fAutoDisp = 0;
  int32_t fFilerUse = 1;
  int32_t DispBairitu = 100;
  int32_t jikan1 = 5;
  bool fAllScreen = false;
  int32_t ScreenNum = 0;
  bool fRotateSave = true;
  bool fDelOrgFile = true;
  // CapParm
  int32_t fDirection = 0;
  int32_t SaveTotal = 100;
  int32_t SelColor2 = 0;
  int32_t fSendKey = 1;
  int32_t StartX = 0;
  int32_t StartY = 0;
  int32_t SaveWidth = 0;   // default: the screen width
  int32_t SaveHeight = 0;  // default: the screen height
  int32_t CalcMode = 0;
  int32_t x_offset = 0;
  int32_t y_offset = 0;
  int32_t SaveNum = 1;
  String SaveFolder;
  String SaveBaseFile = u"img";
  int32_t SaveKeta = 4;
  int32_t WaitTime1 = 400;
  int32_t WaitTime2 = 600;
  int32_t WaitTime3 = 600;
  int32_t CaptWaitTime1 = 1;
  bool fHideMouse2 = false;
};

// List file names, shared by the dialog and the slideshow.
inline constexpr char16_t kPictureFileList[] = u"ImgSlst1.lst";
inline constexpr char16_t kPictureFolderList[] = u"ImgSlst2.lst";
inline constexpr char16_t kMusicFileList[] = u"ImgSlst3.lst";

}  // namespace glimm
