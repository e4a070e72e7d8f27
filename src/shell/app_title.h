#pragma once

// The application title: the caption of the program's own message boxes.
namespace glimm {
#if GLIMM_BITS == 64
inline constexpr char16_t kAppTitle[] = u"Glimm64S";
#else
inline constexpr char16_t kAppTitle[] = u"Glimm32S";
#endif
}  // namespace glimm
