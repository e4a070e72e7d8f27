#!/usr/bin/env bash
# Runs a Windows program under 64-bit Wine in the project's own prefix (never the user's):
# one prefix under the build tree, created once and reused, quiet, with a null sound device so
# that MCI can open and "play" wave files on a machine without a sound card.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
export WINEPREFIX=${GLIMM_WINEPREFIX:-$here/build/wineprefix}
export WINEDEBUG=${WINEDEBUG:--all}
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-"mscoree,mshtml,winemenubuilder.exe="}
export WINEARCH=win64
if [ -z "${ALSA_CONFIG_PATH:-}" ]; then
  mkdir -p "$here/build"
  asound="$here/build/asound-null.conf"
  [ -f "$asound" ] || printf 'pcm.!default { type null }\nctl.!default { type hw card 0 }\n' > "$asound"
  export ALSA_CONFIG_PATH=$asound
fi
mkdir -p "$(dirname "$WINEPREFIX")"
(
  flock 9
  if [ ! -f "$WINEPREFIX/.glimm-ready" ]; then
    wineboot -i >/dev/null 2>&1 || true
    iconv -f UTF-8 -t UTF-16 "$here/scripts/wine-fonts.reg" > "$WINEPREFIX/drive_c/glimm-fonts.reg"
    wine regedit /S 'C:\glimm-fonts.reg' >/dev/null 2>&1 || true
    wineserver -w || true
    touch "$WINEPREFIX/.glimm-ready"
  fi
) 9>"$WINEPREFIX.lock"
exec wine "$@"
