#!/usr/bin/env bash
# Makes the place table (src/shell/place_table_data.cpp) again from Debian's libgeonames0 and
# libgeonames-common: downloads the two binary packages (apt-get download, no install), takes the
# cities resource out of the library with gresource (libglib2.0-bin) and runs tools/place_table.py.
#   tools/place_table.sh [MIN_POPULATION]     (15000 by default)
set -euo pipefail
cd "$(dirname "$0")/.."
min=${1:-15000}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
(cd "$work" && apt-get download libgeonames0 libgeonames-common >/dev/null)
for deb in "$work"/*.deb; do dpkg-deb -x "$deb" "$work/root"; done
library=$(find "$work/root" -name 'libgeonames.so.*' -type f | head -n 1)
gresource extract "$library" /com/lomiri/geonames/cities.compiled >"$work/cities.compiled"
python3 tools/place_table.py "$work/cities.compiled" "$work/root/usr/share/locale/ja/LC_MESSAGES/geonames.mo" "$min" \
  >src/shell/place_table_data.cpp
ls "$work"/*.deb | xargs -n1 basename
echo "wrote src/shell/place_table_data.cpp ($(wc -c <src/shell/place_table_data.cpp) bytes)"
