#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the demo need, when any is missing.
set -euo pipefail
packages=(
  cmake make g++                                # native build of the portable core and its tests
  nasm                                          # libjpeg-turbo's SIMD code (third_party/libjpeg-turbo)
  googletest libgtest-dev libgmock-dev          # GoogleTest: native library and sources for the Windows build
  g++-mingw-w64-x86-64 g++-mingw-w64-i686       # the 64-bit and 32-bit Windows compilers
  binutils-mingw-w64-x86-64 binutils-mingw-w64-i686
  wine wine64                                   # runs the Windows tests and the screensaver
  xvfb xdotool x11-utils imagemagick            # virtual display, input, screenshots, sample pictures
  fonts-ipafont-gothic                          # Japanese text in the dialogs and the overlay
  clang-14 libfuzzer-14-dev libclang-rt-14-dev  # fuzz targets and sanitizers
  clang-format                                  # the formatting check of the test command
  procps util-linux python3                     # ps, flock; reading resource strings in a test
  colord-data libgs-common                      # ICC profiles (sRGB, Adobe RGB, ProPhoto, grey, CMYK) the colour tests read
  liblcms2-utils                                # transicc: the colour test's expected numbers; checking built profiles
  libimage-exiftool-perl                        # writing an Exif colour-space mark into a test photo
  mate-backgrounds                              # real photos the colour test converts between profiles
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  sudo_cmd=()
  [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq "${missing[@]}" >/dev/null
fi
