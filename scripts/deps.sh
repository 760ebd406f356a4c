#!/usr/bin/env bash
# Installs the Debian 12 packages Brindle needs (skips what is present): to build and run it,
# or with --tests also everything the test suite uses. --list prints the packages instead.
#
# usage: scripts/deps.sh [--tests] [--list]
set -euo pipefail
# Building and running: the compiler and build tools, Qt, ALSA (and its bridge to the desktop's
# sound server), and the icon renderer the build uses.
run_packages=(
    cmake ninja-build g++ pkg-config
    qt6-base-dev libqt6svg6 libgl-dev libasound2-dev libasound2-plugins librsvg2-bin
    qt6-tools-dev qt6-l10n-tools qt6-translations-l10n gettext
)
# Only the tests: a second compiler and the sanitizers, formatting, GoogleTest, a sound server
# and ALSA tools, an X server with a window manager and the accessibility bus, the manual and
# packaging tools, and the peers that read the joined files.
test_packages=(
    clang clang-format libclang-rt-14-dev
    alsa-utils pulseaudio pulseaudio-utils locales
    libgtest-dev libgmock-dev
    xvfb xauth xdotool openbox libx11-dev desktop-file-utils fonts-dejavu-core strace x11-apps netpbm
    x11-utils
    dbus at-spi2-core python3-pyatspi gir1.2-atspi-2.0
    groff-base man-db appstream bash-completion dpkg-dev file lintian debootstrap
    sox ffmpeg python3 python3-soundfile
    xfsprogs btrfs-progs
)
packages=("${run_packages[@]}")
list=false
tests=false
for arg in "$@"; do
    case $arg in
    --tests)
        packages+=("${test_packages[@]}")
        tests=true
        ;;
    --list) list=true ;;
    *)
        echo "usage: $0 [--tests] [--list]" >&2
        exit 2
        ;;
    esac
done
if $list; then
    printf '%s\n' "${packages[@]}"
    exit 0
fi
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
# The locales the language tests start the programs in (LANG=de_DE.UTF-8, ru_RU.UTF-8).
wanted=(de_DE.UTF-8 ru_RU.UTF-8)
absent=()
$tests || wanted=()
for l in "${wanted[@]}"; do
    locale -a | grep -qix "${l/.UTF-8/.utf8}" || absent+=("$l")
done
if ((${#absent[@]})); then
    sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    for l in "${absent[@]}"; do
        $sudo sed -i "s/^# *\($l UTF-8\)/\1/" /etc/locale.gen
        grep -qx "$l UTF-8" /etc/locale.gen || echo "$l UTF-8" | $sudo tee -a /etc/locale.gen >/dev/null
    done
    $sudo locale-gen >/dev/null
fi
