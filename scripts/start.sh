#!/usr/bin/env bash
# Installs what is missing, builds, and starts the program with the bundled sample album.
# Without a display (no DISPLAY or WAYLAND_DISPLAY) it generates the sample album's pages
# headless instead and says where they are.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
# The program alone (its entry and the two executables it hands over to): the tests and the
# benchmarks are built by the test command.
FERN_BUILD_TARGETS=fernlightpage bash scripts/build.sh build
album="$PWD/examples/sample-album"
cd "$album"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display: generating the sample album headless."
  "$OLDPWD/build/fernlightpage" --generate "$album/html/sample.frn" --yes
  echo "Pages written to $album/html (open sample-index.html in a browser)."
else
  # The window reads its state from frn.ini in the current directory: on the first start the
  # sample album's project file becomes that state; later starts keep what the window saved.
  [ -f frn.ini ] || cp html/sample.frn frn.ini
  [ "$(id -u)" -ne 0 ] || export QTWEBENGINE_DISABLE_SANDBOX=1
  exec "$OLDPWD/build/fernlightpage"
fi
