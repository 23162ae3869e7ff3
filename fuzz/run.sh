#!/usr/bin/env bash
# Builds the fuzz targets with clang and runs one of them, or all, on a corpus
# seeded from the default installation's sources and the test fixtures.
#   fuzz/run.sh TARGET SECONDS     one target (picture, cursor, question_files,
#                                  task_files, results, profile, cp1250)
#   fuzz/run.sh all SECONDS        each target in turn (CI's smoke run: a few seconds each)
# Findings (crash-*, leak-*, timeout-*) are written to build-fuzz/findings/.
set -euo pipefail
cd "$(dirname "$0")/.."
target=${1:?target or all}
seconds=${2:?seconds}
BUILD=${FUZZ_BUILD_DIR:-build-fuzz}
TARGETS=(picture cursor question_files task_files results profile cp1250)

if [ ! -f "$BUILD/build.ninja" ]; then
  CC=clang CXX=clang++ cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DTARVENA_FUZZ=ON -DTARVENA_BUILD_TESTS=OFF >/dev/null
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
  "$BUILD/fuzz/${t}_fuzz" -max_total_time="$seconds" -max_len=262144 -rss_limit_mb=2048 \
    -timeout=10 -artifact_prefix="$BUILD/findings/$t-" -print_final_stats=1 \
    "$corpus_root/$t.work" "$corpus_root/$t" 2>&1 | grep -E '^(#[0-9]+ +DONE|stat::number_of_executed_units|==|SUMMARY|fuzz check)' || true
  if ls "$BUILD/findings/$t-"* >/dev/null 2>&1; then
    echo "fuzz: $t found a fault: $(ls "$BUILD/findings/$t-"*)" >&2
    exit 1
  fi
done
echo "fuzz: no findings"
