#!/usr/bin/env bash
# Seeds one corpus folder per fuzz target from the project's own files: the
# question sources, a few hand-made task, table, grade and profile files, and
# the pictures, cursors and tables of a default installation generated into
# the corpus folder (when the normal build in build/ has the content tool).
# No pipefail: `find | head` ends find early on purpose.
set -eu
cd "$(dirname "$0")/.."
root=${1:?corpus folder}
mkdir -p "$root"/{picture,cursor,question_files,task_files,results,profile,cp1250}
seed() { local n=${2##*/}; cp -f "$2" "$root/$1/${n//[^A-Za-z0-9._-]/_}" 2>/dev/null || true; }

for f in content/questions/*.txt; do seed question_files "$f"; seed cp1250 "$f"; done
printf '[ZEM]\r\nCD=C:\\\\TARVENA\\\\\r\nHD="C:\\\\TARVENA\\\\DATA\\\\"\r\n' > "$root/profile/basic.ini"
printf ';x\r\n[zem]\r\nhd = c:\\\\x\\\\\r\n[ZEM]\r\nCD=\r\n' > "$root/profile/odd.ini"
printf '0|29|5\r\n30|49|4\r\n50|69|3\r\n70|89|2\r\n90|100|1\r\n' > "$root/results/grades"
head -c 340 /dev/urandom > "$root/results/table"
printf 'W   3 Klikni na Prahu\r\n 120 200Praha\r\n#130 210Brno\r\n' > "$root/task_files/w"
printf 'P   1 Klikni na kraj\r\n 100 100Kraj@10,10;50,10;50,50;\r\n' > "$root/task_files/p"

# The generated default installation, when the normal build has the content tool.
tool=${BUILD_DIR:-build}/tools/tarvena-content/tarvena-content
installation=""
if [ -x "$tool" ]; then
  installation="$root/.installation"
  "$tool" --media "$installation/media" --install "$installation/install" --content content >/dev/null 2>&1 || true
elif [ -d "$root/.installation" ]; then
  installation="$root/.installation" # made by an earlier seeding
fi
if [ -n "$installation" ]; then
  find "$installation" -iname '*.bmp' -size -300k | head -40 | while read -r f; do
    printf '\0' | cat - "$f" > "$root/picture/$(basename "$f").seed"; done
  find "$installation" -iname '*.jp*g' -size -300k | head -20 | while read -r f; do
    printf '\1' | cat - "$f" > "$root/picture/$(basename "$f").seed"; done
  find "$installation" -iname '*.cur' | head -10 | while read -r f; do seed cursor "$f"; done
  find "$installation" -iname '*.res' | head -5 | while read -r f; do seed results "$f"; done
  # Question and task files as their text (the installation holds them
  # scrambled; the targets scramble what they get), and obr.dat.
  unscramble() { perl -0777 -pe '$_ ^= "\xA7" x length' "$1" > "$2"; }
  find "$installation" -regex '.*/[0-9]+_[a-c]\.dat' | head -12 | while read -r f; do
    unscramble "$f" "$root/question_files/$(basename "$f")"; done
  find "$installation" -regex '.*/[0-9]+_[0-9]+\.dat' | head -20 | while read -r f; do
    unscramble "$f" "$root/task_files/$(basename "$f")"; done
  find "$installation" -name obr.dat | head -1 | while read -r f; do seed task_files "$f"; done
  # The installation has no JPEG; a few small ones made from its pictures.
  if command -v convert >/dev/null 2>&1; then
    find "$installation" -iname '*.bmp' -size -300k | head -3 | while read -r f; do
      b=$(basename "$f" .bmp)
      convert "$f" -resize 48x48 "$root/.$b.jpg" 2>/dev/null &&
        printf '\1' | cat - "$root/.$b.jpg" > "$root/picture/$b.jpg.seed"
      convert "$f" -resize 40x30 -interlace Plane -quality 30 "$root/.$b-p.jpg" 2>/dev/null &&
        printf '\1' | cat - "$root/.$b-p.jpg" > "$root/picture/$b-p.jpg.seed"
      rm -f "$root/.$b.jpg" "$root/.$b-p.jpg"
    done
  fi
fi
for f in tests/fixtures/*.bmp tests/*/fixtures/*.bmp; do
  [ -f "$f" ] && printf '\0' | cat - "$f" > "$root/picture/$(basename "$f").seed"
done
exit 0
