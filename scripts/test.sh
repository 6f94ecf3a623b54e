#!/usr/bin/env bash
# Builds everything and runs every test through ctest. Exits non-zero when a test fails.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh build
export XDG_RUNTIME_DIR=$(mktemp -d) XDG_CACHE_HOME=$(mktemp -d)
ctest --test-dir build --output-on-failure -j2 --timeout 600
