#!/usr/bin/env bash
# The shipped .scr file of this build: one file that imports only Windows system DLLs, with the
# version strings of its build.
set -euo pipefail
BUILD_DIR=$1
BITS=$3
scr="$BUILD_DIR/Glimm${BITS}S.scr"
[ -f "$scr" ] || { echo "FAIL: $scr was not built"; exit 1; }
if [ "$BITS" = 64 ]; then triple=x86_64-w64-mingw32; format=pei-x86-64; else triple=i686-w64-mingw32; format=pei-i386; fi

"$triple-objdump" -f "$scr" | grep -q "file format $format" || { echo "FAIL: $scr is not $format"; exit 1; }

allowed='^(kernel32|user32|gdi32|msimg32|advapi32|shell32|ole32|oleaut32|comctl32|comdlg32|shlwapi|winmm|version|imm32|uxtheme|windowscodecs|mscms|msvcrt|api-ms-win-.*|ucrtbase)\.dll$'
imports=$("$triple-objdump" -p "$scr" | awk '/DLL Name:/ {print tolower($3)}' | sort -u)
echo "imports: $(echo $imports)"
for dll in $imports; do
  echo "$dll" | grep -Eq "$allowed" || { echo "FAIL: $scr imports $dll"; exit 1; }
done

# Resource strings are UTF-16LE, zero-terminated.
expect() {
  python3 -c 'import sys; data = open(sys.argv[1], "rb").read(); sys.exit(0 if (sys.argv[2].encode("utf-16-le") + b"\0\0") in data else 1)' \
    "$scr" "$1" || { echo "FAIL: version string '$1' missing"; exit 1; }
}
expect "041103A4"
expect "多機能画像スクリーンセーバー"
expect "3.0.0.0"
expect "Glimm${BITS}S"
expect "Glimm${BITS}"
if [ "$BITS" = 64 ]; then expect "Glimm64S for Windows(64bit版)"; else expect "Glimm32S for Windows（32bit版）"; fi
# The manifest: per-monitor DPI awareness v2, common controls 6, run as the invoker.
grep -aq "PerMonitorV2" "$scr" || { echo "FAIL: manifest without PerMonitorV2"; exit 1; }
grep -aq "Microsoft.Windows.Common-Controls" "$scr" || { echo "FAIL: manifest without common controls"; exit 1; }
grep -aq 'level="asInvoker"' "$scr" || { echo "FAIL: manifest without asInvoker"; exit 1; }
echo "binaries: Glimm${BITS}S.scr ok"
