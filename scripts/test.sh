#!/usr/bin/env bash
# Builds everything and runs every test through ctest. Exits non-zero when a test fails.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh build
export XDG_RUNTIME_DIR=$(mktemp -d) XDG_CACHE_HOME=$(mktemp -d)
ctest --test-dir build --output-on-failure -j2 --timeout 600

# The album's tests again, with the headless program they start, under AddressSanitizer and
# UndefinedBehaviorSanitizer (no windows: the sanitizers watch the album, not the toolkit).
cmake -S . -B build-sanitize -G Ninja -DFERN_SANITIZE=ON -DFERN_WINDOWS=OFF >/dev/null
cmake --build build-sanitize --target album_tests fernlightpage
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir build-sanitize --output-on-failure -j2 --timeout 900 -E '^deb_package$'

# Every fuzz target for a short while, so a crash on the seeds or near them shows at once.
for target in settings_reader list_file page_writers colours; do
  FERN_FUZZ_WORK=$(mktemp -d) bash scripts/fuzz.sh "$target" "${FERN_FUZZ_SECONDS:-30}"
done
