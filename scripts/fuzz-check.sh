#!/usr/bin/env bash
# The fuzz targets as the test command runs them, with the same verdict on every machine:
#   bash scripts/fuzz-check.sh [TARGET...]      (every target when none is named)
# For each target it runs every seed (tests/data/fuzz-seeds/TARGET) and every input fuzzing ever
# found (tests/data/fuzz-regressions/TARGET) once, then lets libFuzzer explore from them from a
# fixed seed (FERN_FUZZ_SEED, default 1) for a fixed number of executions (the target's own below,
# or FERN_FUZZ_RUNS for every target; 0 runs the inputs only). A count of executions rather than
# a time: what is tried depends on neither the machine's speed nor its load. The inputs go in as
# one sorted list, not as a folder the file system lists in an order of its own.
# Nothing is written into the repository: the working corpus, the logs and any crash go into a
# temporary folder (FERN_FUZZ_WORK overrides), removed when every target passed and kept, with
# the crash input named, when one failed. Exploring with fresh seeds is scripts/fuzz.sh.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/fuzz-common.sh

# Executions per target, the slow page writers (every execution writes an album) given fewest:
# side by side, all seven take about 50 s on a machine of 15 cores, 80 s on two (taskset -c 0,1).
declare -A runs=([settings_reader]=100000 [list_file]=150000 [page_writers]=8000
                 [colours]=1000000 [exif_thumbnail]=1000000 [decode_path]=20000 [picture_metadata]=100000)
seed=${FERN_FUZZ_SEED:-1}
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=("${fuzz_targets[@]}")
for target in "${targets[@]}"; do fuzz_check_target "$target"; done
fuzz_build_targets "${targets[@]}"

# What else would make one execution differ from the same one on another run: Qt's hashes take
# a fixed seed, the addresses are not randomised (libFuzzer picks values the code compares, and
# some are pointers), and the target runs on one processor, so that the page writers make their
# pages on the calling thread alone, as on a machine of one core, rather than on as many helpers
# as the machine has cores, in an order of the scheduler's. The four other targets then explore
# the very same inputs on every run. The page writers' run still builds its list page on a thread
# of its own beside the image pages, and how the two interleave moves their coverage a little: a
# few hundred executions in, two runs part ways (the same number of executions all the same).
export QT_HASH_SEED=0
# The processors this run may use, one number each ("0-3,8" gives 0 1 2 3 8): the targets run
# side by side, each pinned to one of them, as many at once as there are.
cpus=()
IFS=, read -ra ranges <<<"$(taskset -pc $$ | sed 's/.*: //')"
for range in "${ranges[@]}"; do
  if [[ $range == *-* ]]; then
    for ((c = ${range%-*}; c <= ${range#*-}; ++c)); do cpus+=("$c"); done
  else
    cpus+=("$range")
  fi
done
# A locked-down container may refuse to turn the randomisation off; the run then goes on with it.
norandom=()
if setarch "$(uname -m)" -R true 2>/dev/null; then norandom=(setarch "$(uname -m)" -R); fi
work=${FERN_FUZZ_WORK:-$(mktemp -d "${TMPDIR:-/tmp}/fernlightpage-fuzz-check.XXXXXX")}

# One target on processor $2; its verdict line goes to $dir/verdict, 0 or 1 to $dir/status.
check_target() {
  local target=$1 cpu=$2
  local dir=$work/$target
  mkdir -p "$dir/corpus"
  local program=$fuzz_build/${target}_fuzz
  local inputs started=$SECONDS
  mapfile -t inputs < <(fuzz_inputs "$target")
  # Each input whole, as it was found (-max_len below cuts the ones it explores from).
  if ! "$program" "${fuzz_options[@]}" "${inputs[@]}" >"$dir/replay.log" 2>&1; then
    { tail -n 30 "$dir/replay.log"
      echo "fuzz-check $target: FAILED on $(sed -n 's/^Running: //p' "$dir/replay.log" | tail -1)"
    } >"$dir/verdict"
    echo 1 >"$dir/status"
    return
  fi
  printf '%s\n' "${inputs[@]}" | paste -sd, >"$dir/inputs"
  local count=${FERN_FUZZ_RUNS:-${runs[$target]}} status=0
  if [ "$count" -gt 0 ]; then
    taskset -c "$cpu" "${norandom[@]}" "$program" "$dir/corpus" -seed_inputs="@$dir/inputs" \
      -seed="$seed" -runs="$count" -reload=0 "${fuzz_options[@]}" -artifact_prefix="$dir/" \
      >"$dir/explore.log" 2>&1 || status=$?
  fi
  if [ "$status" -ne 0 ]; then
    { tail -n 30 "$dir/explore.log"
      echo "fuzz-check $target: FAILED exploring from seed $seed, crash input:" \
        "$(ls -t "$dir"/{crash,leak,timeout,oom,slow-unit}-* 2>/dev/null | head -1)"
    } >"$dir/verdict"
    echo 1 >"$dir/status"
    return
  fi
  local executions=0
  [ "$count" -eq 0 ] || executions=$(fuzz_executions "$dir/explore.log")
  echo "fuzz-check $target: ${#inputs[@]} inputs, $executions executions from seed $seed," \
    "corpus $(ls "$dir/corpus" | wc -l) new inputs, $((SECONDS - started)) s" >"$dir/verdict"
  echo 0 >"$dir/status"
}

# Each target on a processor of its own while one is free; the next waits for one to end.
declare -A cpu_of
free=("${cpus[@]}")
for target in "${targets[@]}"; do
  if [ ${#free[@]} -eq 0 ]; then
    wait -n -p ended || true
    free+=("${cpu_of[$ended]}")
    unset "cpu_of[$ended]"
  fi
  check_target "$target" "${free[0]}" &
  cpu_of[$!]=${free[0]}
  free=("${free[@]:1}")
done
wait

failed=
for target in "${targets[@]}"; do
  if [ "$(cat "$work/$target/status" 2>/dev/null)" = 0 ]; then
    cat "$work/$target/verdict"
  else
    cat "$work/$target/verdict" >&2 2>/dev/null || echo "fuzz-check $target: FAILED (no verdict)" >&2
    failed+=" $target"
  fi
done

if [ -n "$failed" ]; then
  echo "fuzz-check: failed:$failed (logs and inputs in $work)" >&2
  exit 1
fi
[ -n "${FERN_FUZZ_WORK:-}" ] || rm -rf "$work"
