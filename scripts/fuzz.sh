#!/usr/bin/env bash
# Runs one fuzz target for a number of seconds:  bash scripts/fuzz.sh TARGET SECONDS
#   TARGET: settings_reader, list_file, page_writers, colours or exif_thumbnail
#   (fuzz/TARGET_fuzz.cpp)
# Builds the targets with clang and libFuzzer into build-fuzz/ (FERN_FUZZ_BUILD overrides),
# starts from the seeds in tests/data/fuzz-seeds/TARGET and keeps the working corpus and any
# crash outside the repository, in $FERN_FUZZ_WORK/TARGET (default ~/.cache/fernlightpage-fuzz).
# Exits non-zero when the target crashed, hung or a sanitizer spoke; the input that did it is
# in the crashes folder, and the last line printed names it.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ $# -ne 2 ]; then
  echo "usage: bash scripts/fuzz.sh TARGET SECONDS" >&2
  exit 2
fi
target=$1
seconds=$2
build=${FERN_FUZZ_BUILD:-build-fuzz}
work=${FERN_FUZZ_WORK:-$HOME/.cache/fernlightpage-fuzz}/$target
seeds=tests/data/fuzz-seeds/$target
if [ ! -f "fuzz/${target}_fuzz.cpp" ]; then
  echo "fuzz.sh: no target $target (fuzz/${target}_fuzz.cpp)" >&2
  exit 2
fi

if [ ! -f "$build/build.ninja" ]; then
  CC=clang CXX=clang++ cmake -S fuzz -B "$build" -G Ninja >/dev/null
fi
# The compiler's messages go to standard output: kept back unless the build fails.
if ! built=$(cmake --build "$build" --target "${target}_fuzz" 2>&1); then
  echo "$built" >&2
  echo "fuzz $target: the target does not build" >&2
  exit 1
fi

mkdir -p "$work/corpus" "$work/crashes"
# One log per run, so the executions of all runs of a target can be added up.
log=$work/run-$(date +%Y%m%d-%H%M%S).log
# Qt keeps caches for the life of the process; a leak report at exit would be noise.
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
export QT_QPA_PLATFORM=offscreen
status=0
started=$SECONDS
"$build/${target}_fuzz" "$work/corpus" "$seeds" \
  -max_total_time="$seconds" -timeout=20 -rss_limit_mb=2560 -max_len=16384 \
  -artifact_prefix="$work/crashes/" -print_final_stats=1 >"$log" 2>&1 || status=$?
execs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
tail -n 25 "$log" | grep -v '^stat::' || true
echo "fuzz $target: ${execs:-0} executions in $((SECONDS - started)) s, corpus $(ls "$work/corpus" | wc -l) inputs, exit $status"
if [ "$status" -ne 0 ]; then
  echo "fuzz $target: crash input: $(ls -t "$work/crashes" | head -1 | sed "s|^|$work/crashes/|")" >&2
fi
exit "$status"
