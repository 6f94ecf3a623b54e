#!/usr/bin/env bash
# Builds the Debian package, installs it on this machine with the dependencies it declares,
# runs the installed program, checks its shipped files, and removes it again.
# Skipped (77) where it cannot install packages: not root, or no apt-get.
set -euo pipefail
build=$1
[ "$(id -u)" -eq 0 ] && command -v apt-get >/dev/null || exit 77
# One machine, one installed package: a second test run on the machine (another checkout's)
# waits here until this one has removed the package again, and apt waits for dpkg's lock.
exec 9>/run/lock/fernlightpage-deb-package-test.lock
flock 9
apt=(apt-get -o DPkg::Lock::Timeout=600)
cd "$build"
rm -f fernlightpage_*.deb
cpack -G DEB >/dev/null
deb=$(ls "$PWD"/fernlightpage_*.deb)
dpkg-deb --field "$deb" Depends | grep -q libqt6webenginewidgets6
DEBIAN_FRONTEND=noninteractive "${apt[@]}" install -y -qq "$deb" >/dev/null
trap 'DEBIAN_FRONTEND=noninteractive "${apt[@]}" remove -y -qq fernlightpage >/dev/null' EXIT
/usr/bin/fernlightpage --help | grep -q -- --generate
test -x /usr/libexec/fernlightpage/fernlightpage-window
(/usr/bin/fernlightpage --generate missing.frn 2>&1 || true) | grep -q missing.frn
test -f "/usr/share/fernlightpage/tt1-デフォルト/temp-image.html"
test -f /usr/share/applications/fernlightpage.desktop
test -f /usr/share/icons/hicolor/scalable/apps/fernlightpage.svg
echo "package installed and ran: $(basename "$deb")"
