#!/usr/bin/env bash
# Configures and builds into build/ (or the folder given as $1); further arguments go to the
# configure step. FERN_BUILD_TARGETS names the targets to build (default: all of them).
set -euo pipefail
cd "$(dirname "$0")/.."
dir=${1:-build}
shift || true
cmake -S . -B "$dir" -G Ninja "$@" >/dev/null
# shellcheck disable=SC2086
cmake --build "$dir" ${FERN_BUILD_TARGETS:+--target $FERN_BUILD_TARGETS}
