# Shared settings of the two MinGW-w64 toolchains. Included by the per-architecture files,
# which set GLIMM_MINGW_TRIPLE first.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_C_COMPILER ${GLIMM_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${GLIMM_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${GLIMM_MINGW_TRIPLE}-windres)
set(CMAKE_FIND_ROOT_PATH /usr/${GLIMM_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)

# Unicode Win32 API, no min/max macros, Windows 10 API level (per-monitor DPI v2, common item dialog).
add_compile_definitions(UNICODE _UNICODE NOMINMAX _WIN32_WINNT=0x0A00 WINVER=0x0A00)
# -municode (wide entry points) is set per program, not here: GoogleTest's main is narrow.
# One file to copy: no libstdc++, libgcc or winpthread DLL beside the program.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
# Resource scripts are UTF-8 (Japanese strings in the version resource).
set(CMAKE_RC_FLAGS_INIT "--codepage=65001")
