#!/usr/bin/env bash
# Builds everything and runs every test through ctest. Exits non-zero when a test fails.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh build -DFERN_WERROR=ON
export XDG_RUNTIME_DIR=$(mktemp -d) XDG_CACHE_HOME=$(mktemp -d)
# As many tests at once as there are cores: each test starts its own servers on ports of its
# own and keeps its files in folders of its own, so they only share the processor.
jobs=$(nproc)
ctest --test-dir build --output-on-failure -j"$jobs" --timeout 600

# Every test again in a build with AddressSanitizer and UndefinedBehaviorSanitizer, the headless
# program the album tests start included. The window tests run on the toolkit's own libraries,
# built without the sanitizers: the web engine frees some objects with a sized delete ASan takes
# for a mismatch, and it, udev and fontconfig keep memory until exit. Those reports are off for
# the window tests only, the leaks by library (tests/sanitizer/window-leaks.supp). The album
# tests have one library's leak set aside: the HEVC encoder the tests make HEIC pictures with
# (tests/sanitizer/album-leaks.supp).
# Warnings are errors in the build above, not in this one: with the sanitizers, g++ 12 reports
# array bounds it cannot see through on checked reads (-Warray-bounds on qFromLittleEndian).
cmake -S . -B build-sanitize -G Ninja -DFERN_SANITIZE=ON -DFERN_WINDOWS=ON >/dev/null
cmake --build build-sanitize
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
  LSAN_OPTIONS=suppressions=$PWD/tests/sanitizer/album-leaks.supp \
  ctest --test-dir build-sanitize --output-on-failure -j"$jobs" --timeout 900 -LE windows -E '^deb_package$'
ASAN_OPTIONS=detect_leaks=1:new_delete_type_mismatch=0:abort_on_error=1 \
  LSAN_OPTIONS=suppressions=$PWD/tests/sanitizer/window-leaks.supp \
  ctest --test-dir build-sanitize --output-on-failure -j"$jobs" --timeout 900 -L windows

# Every fuzz target on its seeds and on every input fuzzing found, then briefly exploring from a
# fixed seed for a fixed number of executions: the same inputs on every machine, however fast.
bash scripts/fuzz-check.sh
