#!/usr/bin/env bash
# Installs the Debian 12 packages Brindle needs to build, test and run (skips what is present).
set -euo pipefail
packages=(
    cmake ninja-build g++ clang clang-format libclang-rt-14-dev pkg-config
    qt6-base-dev libqt6svg6 libgl-dev libasound2-dev libasound2-plugins alsa-utils
    pulseaudio pulseaudio-utils
    libgtest-dev libgmock-dev
    xvfb xauth xdotool openbox libx11-dev desktop-file-utils fonts-dejavu-core strace x11-apps netpbm
    dbus at-spi2-core python3-pyatspi gir1.2-atspi-2.0
    groff-base man-db appstream bash-completion dpkg-dev file lintian debootstrap librsvg2-bin
    sox ffmpeg python3 python3-soundfile
)
missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
    sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
