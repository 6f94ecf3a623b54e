#!/usr/bin/env bash
# Explores one fuzz target for a number of seconds from a fresh random seed, to find new inputs:
#   bash scripts/fuzz.sh TARGET SECONDS
#   TARGET: settings_reader, list_file, page_writers, colours, exif_thumbnail or decode_path
#   (fuzz/TARGET_fuzz.cpp)
# What the test command runs instead is scripts/fuzz-check.sh: the same inputs and a fixed seed.
# Builds the targets with clang and libFuzzer into build-fuzz/ (FERN_FUZZ_BUILD overrides),
# starts from the seeds in tests/data/fuzz-seeds/TARGET and the inputs kept from earlier findings
# in tests/data/fuzz-regressions/TARGET, and keeps the working corpus and any crash outside the
# repository, in $FERN_FUZZ_WORK/TARGET (default ~/.cache/fernlightpage-fuzz), so that the
# corpus grows from run to run.
# Exits non-zero when the target crashed, hung or a sanitizer spoke; the input that did it is
# in the crashes folder, and the last line printed names it.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/fuzz-common.sh
if [ $# -ne 2 ]; then
  echo "usage: bash scripts/fuzz.sh TARGET SECONDS" >&2
  exit 2
fi
target=$1
seconds=$2
work=${FERN_FUZZ_WORK:-$HOME/.cache/fernlightpage-fuzz}/$target
fuzz_check_target "$target"
fuzz_build_targets "$target"

mkdir -p "$work/corpus" "$work/crashes"
fuzz_inputs "$target" | paste -sd, >"$work/inputs"
# One log per run, so the executions of all runs of a target can be added up.
log=$work/run-$(date +%Y%m%d-%H%M%S).log
status=0
started=$SECONDS
"$fuzz_build/${target}_fuzz" "$work/corpus" -seed_inputs="@$work/inputs" \
  -max_total_time="$seconds" "${fuzz_options[@]}" \
  -artifact_prefix="$work/crashes/" >"$log" 2>&1 || status=$?
execs=$(fuzz_executions "$log")
seed=$(sed -n 's/^INFO: Seed: //p' "$log" | head -1)
tail -n 25 "$log" | grep -v '^stat::' || true
echo "fuzz $target: ${execs:-0} executions from seed ${seed:-?} in $((SECONDS - started)) s, corpus $(ls "$work/corpus" | wc -l) inputs, exit $status"
if [ "$status" -ne 0 ]; then
  echo "fuzz $target: crash input: $(ls -t "$work/crashes" | head -1 | sed "s|^|$work/crashes/|")" >&2
fi
exit "$status"
