# What scripts/fuzz.sh and scripts/fuzz-check.sh share: the targets, their build, the inputs a
# target is given and the settings of every run. Sourced by them, from the repository's root.

fuzz_targets=(settings_reader list_file page_writers colours exif_thumbnail decode_path
              picture_metadata)
fuzz_build=${FERN_FUZZ_BUILD:-build-fuzz}

# Qt keeps caches for the life of the process; a leak report at exit would be noise.
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
export QT_QPA_PLATFORM=offscreen
# A hang is a finding, but so slow a machine that an input takes a minute is not.
fuzz_options=(-timeout=60 -rss_limit_mb=2560 -max_len=16384 -print_final_stats=1)

fuzz_check_target() {
  if [ ! -f "fuzz/$1_fuzz.cpp" ]; then
    echo "fuzz: no target $1 (fuzz/$1_fuzz.cpp)" >&2
    exit 2
  fi
}

# Builds the targets named (clang and libFuzzer, in $fuzz_build); the compiler's messages go to
# standard output and are kept back unless the build fails.
fuzz_build_targets() {
  if [ ! -f "$fuzz_build/build.ninja" ]; then
    CC=clang CXX=clang++ cmake -S fuzz -B "$fuzz_build" -G Ninja >/dev/null
  fi
  local names=() built
  for target in "$@"; do names+=(--target "${target}_fuzz"); done
  if ! built=$(cmake --build "$fuzz_build" "${names[@]}" 2>&1); then
    echo "$built" >&2
    echo "fuzz: the targets $* do not build" >&2
    exit 1
  fi
}

# A target's seeds (tests/data/fuzz-seeds/TARGET) and every input fuzzing found on it that is
# kept (tests/data/fuzz-regressions/TARGET), one path a line, sorted: the same list in the same
# order on every machine, whatever order the file system lists a folder in.
fuzz_inputs() {
  local folders=()
  for folder in "tests/data/fuzz-seeds/$1" "tests/data/fuzz-regressions/$1"; do
    [ ! -d "$folder" ] || folders+=("$folder")
  done
  [ ${#folders[@]} -eq 0 ] || find "${folders[@]}" -type f | LC_ALL=C sort
}

# The number of executions a run's log reports.
fuzz_executions() {
  sed -n 's/^stat::number_of_executed_units: *//p' "$1" | tail -1
}
