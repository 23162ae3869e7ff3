#!/usr/bin/env bash
# Builds the fuzz targets with clang and runs one of them, or all, on a corpus
# seeded from the default installation's sources and the test fixtures.
#   fuzz/run.sh TARGET SECONDS     one target (picture, cursor, question_files,
#                                  task_files, results, profile, cp1250)
#   fuzz/run.sh all SECONDS        each target in turn (CI's smoke run: a few seconds each)
# With FUZZ_CPU=1, SECONDS are the fuzzer's own CPU seconds rather than wall
# time, for long runs on a shared machine (say FUZZ_CPU=1 nice -n 10 fuzz/run.sh
# picture 600); the figures it reached are printed at the end.
# A single input that runs longer than FUZZ_TIMEOUT seconds (10) of wall time is
# a finding; on a starved machine give more (FUZZ_TIMEOUT=120), or a slow turn
# of the scheduler is taken for a hang.
# Findings (crash-*, leak-*, timeout-*) are written to build-fuzz/findings/.
set -euo pipefail
cd "$(dirname "$0")/.."
target=${1:?target or all}
seconds=${2:?seconds}
BUILD=${FUZZ_BUILD_DIR:-build-fuzz}
TARGETS=(picture cursor question_files task_files results profile cp1250)

if [ ! -f "$BUILD/build.ninja" ]; then
  launcher=()
  if command -v ccache >/dev/null 2>&1; then
    launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
  fi
  CC=clang CXX=clang++ cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DTARVENA_FUZZ=ON -DTARVENA_BUILD_TESTS=OFF "${launcher[@]}" >/dev/null
fi
if [ "$target" = all ]; then list=("${TARGETS[@]}"); else list=("$target"); fi
cmake --build "$BUILD" -j "$(nproc)" --target "${list[@]/%/_fuzz}"

corpus_root="$BUILD/corpus"
fuzz/seed-corpus.sh "$corpus_root"
mkdir -p "$BUILD/findings"
export ASAN_OPTIONS=detect_leaks=1:allocator_may_return_null=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
for t in "${list[@]}"; do
  echo "fuzz: $t for ${seconds}s"
  mkdir -p "$corpus_root/$t.work"
  wall=$seconds
  [ "${FUZZ_CPU:-0}" = 1 ] && wall=$((seconds * 50)) # the watcher below ends it
  "$BUILD/fuzz/${t}_fuzz" -max_total_time="$wall" -max_len=262144 -rss_limit_mb=2048 \
    -timeout="${FUZZ_TIMEOUT:-10}" -artifact_prefix="$BUILD/findings/$t-" -print_final_stats=1 \
    "$corpus_root/$t.work" "$corpus_root/$t" > "$BUILD/$t.log" 2>&1 &
  pid=$!
  if [ "${FUZZ_CPU:-0}" = 1 ]; then
    # utime + stime of the fuzzer, in clock ticks; interrupted (final figures
    # printed) once it had its CPU seconds.
    ticks=$(getconf CLK_TCK)
    while kill -0 "$pid" 2>/dev/null; do
      used=$(awk '{print $14 + $15}' "/proc/$pid/stat" 2>/dev/null || echo 0)
      if [ "$used" -ge $((seconds * ticks)) ]; then kill -INT "$pid"; break; fi
      sleep 5
    done
    echo "fuzz: $t had $((used / ticks)) CPU seconds"
  fi
  rc=0
  wait "$pid" || rc=$?
  grep -E '^(stat::|==[0-9]+==|SUMMARY|fuzz check)' "$BUILD/$t.log" || true
  grep -E '^#[0-9]+[[:space:]]' "$BUILD/$t.log" | tail -1 || true
  # A unit reported slow (over 10 s, under the limit) is run again alone: on a
  # loaded machine that is mostly the fuzzer waiting for a core. One that is
  # quick alone is set aside and named; one that is still slow is a finding.
  for unit in "$BUILD/findings/$t-slow-unit-"*; do
    [ -f "$unit" ] || continue
    start=$(date +%s%N)
    if timeout 60 "$BUILD/fuzz/${t}_fuzz" -timeout=10 -runs=1 "$unit" >/dev/null 2>&1; then
      mkdir -p "$BUILD/findings/slow-under-load"
      mv "$unit" "$BUILD/findings/slow-under-load/"
      echo "fuzz: $t: ${unit##*/} was slow during the run, alone it takes" \
        "$(( ($(date +%s%N) - start) / 1000000 )) ms (kept in $BUILD/findings/slow-under-load)"
    fi
  done
  if ls "$BUILD/findings/$t-"* >/dev/null 2>&1; then
    echo "fuzz: $t found a fault: $(ls "$BUILD/findings/$t-"*)" >&2
    exit 1
  fi
  # 72: interrupted by the watcher, the normal end of a run by CPU time.
  if [ "$rc" -ne 0 ] && ! { [ "${FUZZ_CPU:-0}" = 1 ] && [ "$rc" -eq 72 ]; }; then
    echo "fuzz: $t ended with code $rc; see $BUILD/$t.log" >&2
    exit 1
  fi
done
echo "fuzz: no findings"
