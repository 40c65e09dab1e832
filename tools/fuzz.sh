#!/usr/bin/env bash
# Builds the libFuzzer harnesses (clang, ASan + UBSan, own build directory) and runs each for
# a given time with its dictionary, starting from the shipped seeds.
# Usage: tools/fuzz.sh [SECONDS_PER_HARNESS] [HARNESS...]
#   harnesses (default: all): svg_document level_svg album_picture catalogue_json
#                             catalogue_entries remote_config stored_value image_decode
#                             audio_header svg_render
# Environment:
#   FUZZ_JOBS      parallel fuzzing processes per harness (default: half the cores)
#   FUZZ_TOGETHER  1: run the harnesses at the same time instead of one after the other
#                  (the CI smoke run; with FUZZ_JOBS=1 that is one process per harness)
#   FUZZ_BUILD_DIR build directory (default build-fuzz)
#   FUZZ_OUT       findings and grown corpora (default $FUZZ_BUILD_DIR/out)
#   FUZZ_NO_BUILD  1: run the harnesses as they are built (another build is using the directory)
#   FUZZ_TIMEOUT   seconds one input may take before it counts as a hang (default: per harness).
#                  Long runs at nice 19 on a busy machine raise it: a starved job sees an input
#                  of a few tens of milliseconds pass 10 s and, stopping at that "finding", is lost.
#   FUZZ_SEED      libFuzzer's random seed (default: a new one per run). CI fixes it so that a
#                  red smoke run is one anybody can repeat; long runs explore with fresh seeds.
# The shipped seeds in fuzz/corpus/<harness>/ are read, never written. Each harness's grown
# corpus ($FUZZ_OUT/<harness>/corpus) is merged (minimised, seeds included) after the run, so
# the next run starts from it. Findings land in $FUZZ_OUT/<harness>/ as crash-*/leak-*/
# timeout-*/oom-* files to turn into test cases; the exit status is non-zero when there is one.
set -euo pipefail
cd "$(dirname "$0")/.."
SECONDS_EACH="${1:-60}"
shift || true
ALL=(svg_document level_svg album_picture catalogue_json catalogue_entries remote_config
  stored_value image_decode audio_header svg_render)
HARNESSES=("$@")
[ ${#HARNESSES[@]} -eq 0 ] && HARNESSES=("${ALL[@]}")
ROOT="$(pwd)"
BUILD="$(realpath -m "${FUZZ_BUILD_DIR:-build-fuzz}")"
OUT="$(realpath -m "${FUZZ_OUT:-$BUILD/out}")"
cores="$(nproc)"
JOBS="${FUZZ_JOBS:-$(((cores + 1) / 2))}"
TOGETHER="${FUZZ_TOGETHER:-0}"

dict_of() {
  case "$1" in
    svg_document | level_svg | album_picture | svg_render) echo svg ;;
    catalogue_json) echo json ;;
    catalogue_entries) echo catalogue ;;
    image_decode) echo image ;;
    audio_header) echo audio ;;
    *) echo "$1" ;;
  esac
}

CC="${CC:-clang-14}"
CXX="${CXX:-clang++-14}"
if ! command -v "$CXX" >/dev/null; then
  echo "fuzz.sh: $CXX not found (apt-get install clang-14 libclang-rt-14-dev)" >&2
  exit 2
fi
if [ "${FUZZ_NO_BUILD:-0}" != 1 ]; then
  FLAGS="-g -O1 -fno-omit-frame-pointer -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined"
  cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_COMPILER="$CC" -DCMAKE_CXX_COMPILER="$CXX" \
    -DCMAKE_C_FLAGS="$FLAGS" -DCMAKE_CXX_FLAGS="$FLAGS" \
    -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" \
    -DCOLORGAME_FUZZ=ON -DCOLORGAME_BENCH=OFF >/dev/null
  targets=()
  for h in "${HARNESSES[@]}"; do targets+=("fuzz_$h"); done
  cmake --build "$BUILD" -j"${FUZZ_BUILD_JOBS:-4}" --target "${targets[@]}"
fi

export ASAN_OPTIONS="detect_leaks=1:allocator_may_return_null=1:quarantine_size_mb=64"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
# System libraries' process-lifetime caches (fontconfig, libxml2 under librsvg), as in the tests.
export LSAN_OPTIONS="suppressions=$ROOT/tools/lsan.supp:print_suppressions=0"

# A whole level costs up to ~6 s under the sanitizers (its collider split: a shipped level's
# largest region alone); on a loaded machine that passed 10 s and then 30 s and, as each job
# stops at its first finding, cost jobs. In a Release build the same split is milliseconds.
timeout_of() {
  [ -n "${FUZZ_TIMEOUT:-}" ] && echo "$FUZZ_TIMEOUT" && return
  case "$1" in
    level_svg) echo 90 ;;
    *) echo 10 ;;
  esac
}

# Rasterising is slow; the render harness gets documents of icon size.
max_len_of() {
  case "$1" in
    svg_render) echo 16384 ;;
    *) echo 65536 ;;
  esac
}

run_one() {
  local h="$1" work="$OUT/$1" bin="$BUILD/fuzz/fuzz_$1"
  local parallel=()
  [ "$JOBS" -gt 1 ] && parallel=(-jobs="$JOBS" -workers="$JOBS")
  [ -n "${FUZZ_SEED:-}" ] && parallel+=(-seed="$FUZZ_SEED")
  mkdir -p "$work/corpus"
  echo "== fuzz_$h: ${SECONDS_EACH}s x $JOBS job(s) (findings in $work)"
  # The first directory is the one libFuzzer adds new inputs to; the seeds stay untouched.
  (cd "$work" && "$bin" -max_total_time="$SECONDS_EACH" -max_len="$(max_len_of "$h")" \
    -timeout="$(timeout_of "$h")" \
    -rss_limit_mb=2048 -print_final_stats=1 -dict="$ROOT/fuzz/dict/$(dict_of "$h").dict" \
    "${parallel[@]}" corpus "$ROOT/fuzz/corpus/$h" >"$work/run.log" 2>&1) || true
  # Several jobs grow one corpus; keep the inputs that add coverage, seeds included.
  rm -rf "$work/corpus.merged" && mkdir -p "$work/corpus.merged"
  (cd "$work" && "$bin" -merge=1 -timeout="$(timeout_of "$h")" corpus.merged corpus "$ROOT/fuzz/corpus/$h" \
    >"$work/merge.log" 2>&1) &&
    rm -rf "$work/corpus" && mv "$work/corpus.merged" "$work/corpus"
  local stats
  stats="$(cat "$work/run.log" "$work"/fuzz-*.log 2>/dev/null |
    grep -E '^#[0-9]+.*(DONE|pulse|NEW|REDUCE)' | tail -1 || true)"
  echo "   fuzz_$h: ${stats:-no progress line}; corpus $(ls "$work/corpus" | wc -l) files"
  if compgen -G "$work/crash-*" >/dev/null || compgen -G "$work/leak-*" >/dev/null ||
    compgen -G "$work/timeout-*" >/dev/null || compgen -G "$work/oom-*" >/dev/null ||
    grep -qE 'ERROR: (AddressSanitizer|LeakSanitizer|libFuzzer)|runtime error:' \
      "$work/run.log" "$work"/fuzz-*.log 2>/dev/null; then
    echo "!! fuzz_$h found a problem:" && ls "$work" | grep -E '^(crash|leak|timeout|oom)-' || true
    grep -hE -A12 'ERROR: |runtime error:| fuzz: ' "$work/run.log" "$work"/fuzz-*.log 2>/dev/null |
      head -40
    return 1
  fi
}

status=0
if [ "$TOGETHER" = 1 ]; then
  pids=()
  for h in "${HARNESSES[@]}"; do
    run_one "$h" &
    pids+=($!)
  done
  for p in "${pids[@]}"; do wait "$p" || status=1; done
else
  for h in "${HARNESSES[@]}"; do run_one "$h" || status=1; done
fi
exit $status
