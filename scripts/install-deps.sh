#!/usr/bin/env bash
# Installs the Debian 12 packages the program needs to build, test and run, only when missing.
set -euo pipefail
packages=(cmake ninja-build g++ qt6-base-dev qt6-webengine-dev qt6-image-formats-plugins
          libgtest-dev libgmock-dev fonts-noto-cjk xvfb xauth imagemagick
          dpkg-dev file pkg-config liburing-dev clang libclang-rt-14-dev qt6-translations-l10n xdotool
          libcurl4-openssl-dev libssl-dev openssh-server openssh-client vsftpd rsync openssl
          libimage-exiftool-perl libvips-tools zlib1g-dev libexiv2-dev libheif-dev libheif1
          qtkeychain-qt6-dev libsecret-1-0 gnome-keyring dbus-daemon
          ffmpeg libavformat-dev libavcodec-dev libavutil-dev)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  sudo=""; [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}"
fi
