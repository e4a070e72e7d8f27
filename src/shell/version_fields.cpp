#include "shell/version_fields.h"

namespace glimm {

StringView VersionFieldKey(int field) {
  switch (field) {
    case 0:
      return u"CompanyName";
    case 1:
      return u"FileDescription";
    case 2:
      return u"FileVersion";
    case 3:
      return u"InternalName";
    case 4:
      return u"LegalCopyright";
    case 5:
      return u"OriginalFilename";
    case 7:
      return u"ProductName";
    case 8:
      return u"Comments";
    case 9:
      return u"LegalTrademarks";
    case 10:
      return u"PrivateBuild";
    case 11:
      return u"SpecialBuild";
    default:
      return u"ProductVersion";
  }
}

String VersionQueryPath(int field) {
  return String(u"\\StringFileInfo\\041103a4\\") + String(VersionFieldKey(field));
}

String VersionLine(StringView fileVersion) { return String(u"     Version ") + String(fileVersion); }

}  // namespace glimm
