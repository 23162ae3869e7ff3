#!/usr/bin/env bash
# Proves that scripts/install-deps.sh lists everything: makes a minimal Debian 12
# root with mmdebstrap from this machine's own apt sources, copies a clean
# checkout of this repository into it, and runs the README's test command
# (scripts/test.sh) there, with nothing else installed. Run by hand, as root; it
# downloads the packages and builds everything, so it takes a while. Not for CI.
#
# Usage: scripts/fresh-root-test.sh [--keep] [REF]
#   REF   what to check out (default HEAD: the last commit, not the work tree)
#   --keep  leave the root behind for a look (it is removed otherwise)
# The log of the run inside is kept either way, and its last lines are shown.
set -euo pipefail

KEEP=0
REF=HEAD
for arg in "$@"; do
  case "$arg" in
    --keep) KEEP=1 ;;
    -h|--help) sed -n '2,11p' "$0"; exit 0 ;;
    *) REF=$arg ;;
  esac
done

say() { echo "fresh-root: $*"; }
die() { echo "fresh-root: $*" >&2; exit 2; }

[ "$(id -u)" -eq 0 ] || die "run as root (a root file system is made and entered)"
command -v mmdebstrap >/dev/null || die "mmdebstrap is missing (apt-get install mmdebstrap)"
REPO=$(cd "$(dirname "$0")/.." && git rev-parse --show-toplevel)
COMMIT=$(git -C "$REPO" rev-parse --verify "$REF^{commit}") || die "no commit $REF"

# The root is made and mounted as scripts/deb-test.sh makes its own.
. "$REPO/scripts/debian-root.sh"
# This machine's apt sources, as apt itself reads them (enabled files only).
debian_root_sources

WORK=$(mktemp -d /var/tmp/tarvena-fresh-root.XXXXXX)
ROOT=$WORK/root
LOG=$WORK/test.log
cleanup() {
  debian_root_unmount
  if [ "$KEEP" -eq 0 ]; then rm -rf --one-file-system "$ROOT"; fi
}
trap cleanup EXIT

say "making a minimal Debian 12 root in $ROOT from ${DEBIAN_ROOT_SOURCES[*]}"
started=$(date +%s)
# minbase: essential packages and apt only. Nothing else is added here: what the
# project needs must come from scripts/install-deps.sh.
debian_root_make "$ROOT" "$WORK/mmdebstrap.log"

say "copying a clean checkout of ${COMMIT:0:12} into /tarvena"
mkdir -p "$ROOT/tarvena"
git -C "$REPO" archive --format=tar "$COMMIT" | tar -xf - -C "$ROOT/tarvena"

debian_root_mount "$ROOT"

say "running scripts/test.sh inside (log: $LOG)"
set +e
# A bare environment, as after logging in on a fresh machine: no display, no
# runtime folder, no locale of this machine's.
chroot "$ROOT" /usr/bin/env -i HOME=/root PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
  TERM=dumb /bin/bash -c 'cd /tarvena && scripts/test.sh' >"$LOG" 2>&1
status=$?
set -e
minutes=$(( ($(date +%s) - started + 59) / 60 ))

echo "----- last lines of $LOG"
tail -n 25 "$LOG"
echo "-----"
summary=$(grep -E '^[0-9]+% tests passed' "$LOG" | tail -n 1 || true)
if [ "$status" -eq 0 ]; then
  say "PASSED on a fresh Debian 12 root in about $minutes min: ${summary:-see the log}"
else
  failed=$(grep -E '^[[:space:]]+[0-9]+ - ' "$LOG" || true)
  say "FAILED (status $status) after about $minutes min: ${summary:-the build or the installation failed}"
  [ -n "$failed" ] && printf '%s\n' "$failed"
fi
[ "$KEEP" -eq 1 ] && say "the root is kept in $ROOT"
exit "$status"
