#!/usr/bin/env bash
# Builds the libFuzzer harnesses (clang, ASan + UBSan, own build directory) and runs each for
# a given time. Usage: tools/fuzz.sh [SECONDS_PER_HARNESS] [HARNESS...]
#   harnesses: stored_value, level_svg (default: both, one after the other)
# Environment: FUZZ_BUILD_DIR (default build-fuzz), FUZZ_JOBS (parallel fuzzing processes per
# harness, default 1), FUZZ_OUT (findings and the grown corpus, default $FUZZ_BUILD_DIR/out).
# The shipped seeds in fuzz/corpus/<harness>/ are read, never written; crashes land in
# $FUZZ_OUT/<harness>/ as crash-*/leak-*/timeout-* files to turn into test cases.
set -euo pipefail
cd "$(dirname "$0")/.."
SECONDS_EACH="${1:-60}"
shift || true
HARNESSES=("$@")
[ ${#HARNESSES[@]} -eq 0 ] && HARNESSES=(stored_value level_svg)
ROOT="$(pwd)"
BUILD="$(realpath -m "${FUZZ_BUILD_DIR:-build-fuzz}")"
OUT="$(realpath -m "${FUZZ_OUT:-$BUILD/out}")"
JOBS="${FUZZ_JOBS:-1}"
parallel=()
[ "$JOBS" -gt 1 ] && parallel=(-jobs="$JOBS" -workers="$JOBS")

CC="${CC:-clang-14}"
CXX="${CXX:-clang++-14}"
if ! command -v "$CXX" >/dev/null; then
  echo "fuzz.sh: $CXX not found (apt-get install clang-14 libclang-rt-14-dev)" >&2
  exit 2
fi
FLAGS="-g -O1 -fno-omit-frame-pointer -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined"
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER="$CC" -DCMAKE_CXX_COMPILER="$CXX" \
  -DCMAKE_C_FLAGS="$FLAGS" -DCMAKE_CXX_FLAGS="$FLAGS" \
  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" \
  -DCOLORGAME_FUZZ=ON -DCOLORGAME_BENCH=OFF >/dev/null
targets=()
for h in "${HARNESSES[@]}"; do targets+=("fuzz_$h"); done
cmake --build "$BUILD" --target "${targets[@]}"

status=0
for h in "${HARNESSES[@]}"; do
  work="$OUT/$h"
  mkdir -p "$work/corpus"
  echo "== fuzz_$h for ${SECONDS_EACH}s (findings in $work)"
  # The first directory is the one libFuzzer adds new inputs to; the seeds stay untouched.
  ( cd "$work" && ASAN_OPTIONS=detect_leaks=1:allocator_may_return_null=1 \
      UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
      "$BUILD/fuzz/fuzz_$h" -max_total_time="$SECONDS_EACH" -max_len=65536 \
      -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 "${parallel[@]}" \
      corpus "$ROOT/fuzz/corpus/$h" ) || status=$?
done
exit $status
