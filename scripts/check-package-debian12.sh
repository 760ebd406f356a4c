#!/usr/bin/env bash
# A manual check, not run by scripts/test.sh (it needs root and the network, and takes a few
# minutes): makes a clean Debian 12 with debootstrap, installs the package there with only the
# dependencies it declares (no recommended packages; first it lists what the recommended ones
# would add), joins two files with brindle-join, asks both programs for --version without a
# display, starts brindle offscreen, then purges the package and checks that none of its files
# stayed.
#
# usage: sudo scripts/check-package-debian12.sh PACKAGE.deb [MIRROR]
set -euo pipefail
deb=$(realpath "$1")
mirror=${2:-http://deb.debian.org/debian}
[ "$(id -u)" -eq 0 ] || {
    echo "run as root (debootstrap and chroot need it)"
    exit 1
}
command -v debootstrap >/dev/null || {
    echo "debootstrap is not installed (scripts/deps.sh --tests installs it)"
    exit 1
}

root=$(mktemp -d /var/tmp/brindle-debian12.XXXXXX)
cleanup() {
    umount "$root/proc" 2>/dev/null || true
    rm -rf "$root"
}
trap cleanup EXIT
in_root() { chroot "$root" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root LANG=C.UTF-8 "$@"; }

echo "== A clean Debian 12 in $root"
debootstrap --variant=minbase bookworm "$root" "$mirror" >"$root.log" 2>&1 || {
    tail -20 "$root.log"
    exit 1
}
rm -f "$root.log"
mount -t proc proc "$root/proc"
cp "$deb" "$root/tmp/brindle.deb"

echo "== Installing $(basename "$deb")"
apt_log=$root/tmp/apt.log
in_root apt-get update -qq >"$apt_log" 2>&1 || {
    tail -30 "$apt_log"
    exit 1
}
count() { in_root apt-get install --simulate "$@" /tmp/brindle.deb 2>/dev/null | grep -c '^Inst '; }
echo "packages installed: $(count --no-install-recommends) without the recommended ones," \
    "$(count) with them"
in_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends \
        /tmp/brindle.deb >>"$apt_log" 2>&1 || {
    tail -30 "$apt_log"
    exit 1
}
grep -E '^(Setting up|Unpacking) brindle ' "$apt_log"
in_root dpkg -L brindle | sort >"$root/tmp/files"

echo "== Running brindle-join and brindle"
in_root brindle-join --help >/dev/null
for program in brindle brindle-join; do
    in_root "$program" --version | grep -qx "$program [0-9.]*" || {
        echo "FAIL: $program --version"
        exit 1
    }
done
wav() {
    printf 'RIFF\x34\x00\x00\x00WAVEfmt \x10\x00\x00\x00\x01\x00\x02\x00\x44\xac\x00\x00'
    printf '\x10\xb1\x02\x00\x04\x00\x10\x00data\x10\x00\x00\x00'
    printf "$1%.0s" 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16
}
wav '\x01' >"$root/tmp/one.wav"
wav '\x02' >"$root/tmp/two.wav"
in_root brindle-join --quiet -o /tmp/joined.wav /tmp/one.wav /tmp/two.wav
[ "$(stat -c %s "$root/tmp/joined.wav")" -eq 76 ] || {
    echo "FAIL: the joined file has the wrong size"
    exit 1
}
mkdir -m 700 "$root/tmp/home"
status=0
in_root env HOME=/tmp/home XDG_RUNTIME_DIR=/tmp/home QT_QPA_PLATFORM=offscreen \
    timeout 5 brindle >"$root/tmp/brindle.log" 2>&1 || status=$?
if [ $status -ne 124 ]; then
    echo "FAIL: brindle ended at start with status $status:"
    cat "$root/tmp/brindle.log"
    exit 1
fi
[ -f "$root/usr/share/man/man1/brindle-join.1.gz" ] || {
    echo "FAIL: the manual page is not installed"
    exit 1
}

echo "== Purging"
in_root env DEBIAN_FRONTEND=noninteractive apt-get purge -y -q brindle >"$apt_log" 2>&1 || {
    tail -30 "$apt_log"
    exit 1
}
left=""
while read -r path; do
    [ -f "$root$path" ] && left+=" $path"
done <"$root/tmp/files"
[ -z "$left" ] || {
    echo "FAIL: left after purging:$left"
    exit 1
}
[ ! -e "$root/usr/share/doc/brindle" ] && [ ! -e "$root/usr/share/brindle" ] || {
    echo "FAIL: folders left after purging"
    exit 1
}
echo "the package installs, runs and purges cleanly on a clean Debian 12"
