#!/usr/bin/env bash
# Every Icon= of the desktop entries is drawn as an SVG and as a PNG of each
# hicolor size, and each PNG really has that size.
# Usage: icons-test.sh ICON_DIR ENTRY.desktop...
set -euo pipefail
dir=$1; shift
status=0
for entry in "$@"; do
  name=$(sed -n 's/^Icon=//p' "$entry")
  svg=$dir/hicolor/scalable/apps/$name.svg
  if ! grep -q '<svg' "$svg" 2>/dev/null; then echo "FAILED: $svg"; status=1; fi
  for n in 16 24 32 48 64 128 256; do
    png=$dir/hicolor/${n}x${n}/apps/$name.png
    size=$(identify -format '%wx%h' "$png" 2>/dev/null || echo missing)
    if [ "$size" != "${n}x${n}" ]; then echo "FAILED: $png is $size"; status=1; fi
  done
  echo "checked the icons of $name"
done
exit $status
