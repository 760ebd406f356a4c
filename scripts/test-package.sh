#!/usr/bin/env bash
# Builds the Debian package from a build folder and checks it: its dependencies, and that what
# it recommends pulls in no video codec or GPU driver on a bare Debian 12 (apt-get --simulate,
# when this machine has Debian 12's package lists), that it holds exactly what "cmake --install"
# installs, that its programs are hardened as Debian builds them, and lintian. When run as root (or with sudo that asks
# no password) it also installs the package on this machine, starts both programs from it and
# purges it again, checking that nothing stays behind. A package installed by someone else is
# left alone; one left over by an interrupted run of this script is purged.
#
# usage: scripts/test-package.sh [BUILD_DIR]    (default: build-test)
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(realpath "${1:-build-test}")

for tool in cpack dpkg-deb dpkg-shlibdeps lintian; do
    command -v "$tool" >/dev/null || {
        echo "$tool is not installed (scripts/deps.sh --tests installs it)"
        exit 1
    }
done

work=$(mktemp -d)
cleanup() { rm -rf "$work"; }
trap cleanup EXIT

echo "== Debian package"
(cd "$build" && cpack -G DEB -B "$work/package" >"$work/cpack.log" 2>&1) || {
    cat "$work/cpack.log"
    exit 1
}
deb=$(ls "$work"/package/brindle_*.deb)
echo "$(basename "$deb"): $(stat -c %s "$deb") bytes"
dpkg-deb -f "$deb" Package Version Architecture Depends Recommends

failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

# Dependencies found by dpkg-shlibdeps in the programs, plus the plugins named by hand.
depends=$(dpkg-deb -f "$deb" Depends)
names=" $(sed -E 's/ \([^)]*\)//g; s/,//g' <<<"$depends") "
for dep in libc6 libstdc++6 libasound2 libqt6core6 libqt6gui6 libqt6widgets6 libqt6svg6; do
    [[ $names == *" $dep "* ]] || fail "Depends lacks $dep: $depends"
done

# What a bare Debian 12 gets with the recommended packages: apt resolves the package against an
# empty dpkg status (nothing installed), from this machine's package lists.
if grep -qs "^Codename: bookworm" /var/lib/apt/lists/*_dists_bookworm_InRelease; then
    : >"$work/status"
    apt-get install --simulate -o Dir::State::status="$work/status" -o Debug::NoLocking=1 \
        "$deb" >"$work/simulate.log" 2>&1 || true
    pulled=$(sed -nE 's/^Inst ([^ ]+) .*/\1/p' "$work/simulate.log")
    if [ -z "$pulled" ]; then
        fail "apt-get --simulate resolved nothing: $(tail -5 "$work/simulate.log")"
    else
        echo "a bare Debian 12 installs $(wc -l <<<"$pulled") packages with the recommended ones"
        # Video codecs, VA-API/VDPAU drivers, Qt Quick and the Wayland compositor libraries.
        heavy=$(grep -E '^(libav(codec|format|filter|device)|libx26[45]|libvpx|libdav1d|libaom|libsvtav1|librav1e|libcodec2|libva[0-9-]|libvdpau|va-driver|vdpau-driver|mesa-va|mesa-vdpau|i965-va|intel-media-va|libqt6quick|libqt6qml|libqt6waylandcompositor|qt6-wayland)' <<<"$pulled" | tr '\n' ' ' || true)
        [ -z "$heavy" ] || fail "installing the package pulls in $heavy"
    fi
else
    echo "== No Debian 12 package lists here: the recommended packages are not resolved"
fi

# Every file where cmake --install puts it under /usr, and nothing else.
DESTDIR="$work/root" cmake --install "$build" --prefix /usr >/dev/null
installed=$(cd "$work/root" && find . -type f -o -type l | sed 's|^\./|/|' | sort)
packaged=$(dpkg-deb --fsys-tarfile "$deb" | tar -t | grep -v '/$' | sed 's|^\./|/|' | sort)
if [ "$installed" != "$packaged" ]; then
    fail "the package and cmake --install differ:
$(diff <(echo "$installed") <(echo "$packaged") | sed -n 's/^</  only installed:/p; s/^>/  only packaged:/p')"
fi
# Hardened as dpkg-buildflags asks: PIE, RELRO with BIND_NOW, the stack protector and the
# fortified (_chk) library calls; and stripped of what a Debian build strips (.comment).
for binary in usr/bin/brindle usr/bin/brindle-join usr/bin/brindle-split; do
    dpkg-deb --fsys-tarfile "$deb" | tar -xO "./$binary" >"$work/binary"
    file "$work/binary" | grep -q "not stripped" && fail "$binary is not stripped"
    readelf -h "$work/binary" | grep -q "Type: *DYN" || fail "$binary is not a PIE"
    readelf -lW "$work/binary" | grep -q GNU_RELRO || fail "$binary has no RELRO"
    readelf -dW "$work/binary" | grep -qE "\(FLAGS_1\).* NOW|\(BIND_NOW\)" || fail "$binary is not BIND_NOW"
    symbols=$(readelf --dyn-syms -W "$work/binary")
    grep -q "__stack_chk_fail" <<<"$symbols" || fail "$binary has no stack protector"
    grep -qE " __[a-z_]+_chk(@|$)" <<<"$symbols" || fail "$binary calls no fortified (_chk) function"
    readelf -SW "$work/binary" | grep -qE "\] \.comment " && fail "$binary keeps a .comment section"
done

echo "== lintian"
lintian --display-info --fail-on error "$deb" >"$work/lintian.log" 2>&1 || fail "lintian reports errors"
cat "$work/lintian.log"
tags=$(grep -E '^[EWI]: .*(hardening-|binary-has-unneeded-section)' "$work/lintian.log" | tr '\n' ' ' || true)
[ -z "$tags" ] || fail "lintian reports $tags"

# --- Install, start and purge on this machine -------------------------------------------------
sudo=""
if [ "$(id -u)" -ne 0 ]; then
    if command -v sudo >/dev/null && sudo -n true 2>/dev/null; then
        sudo="sudo -n"
    else
        echo "== Not root and no password-free sudo: the package is not installed here"
        sudo=none
    fi
fi
marker=/var/lib/brindle-package-test
if [ "$sudo" != none ]; then
    if dpkg-query -W -f='${Status}' brindle 2>/dev/null | grep -q "install ok installed"; then
        if [ -e "$marker" ]; then
            echo "== Purging the package left by an earlier run"
            $sudo dpkg --purge brindle >/dev/null
        else
            echo "== brindle is installed on this machine by someone else: not installing over it"
            sudo=none
        fi
    fi
fi
if [ "$sudo" != none ]; then
    echo "== Installing, starting and purging the package"
    $sudo touch "$marker"
    trap '$sudo dpkg --purge brindle >/dev/null 2>&1 || true; $sudo rm -f "$marker"; cleanup' EXIT
    # dpkg checks the dependencies: they are the build's, so they are present here.
    $sudo dpkg -i "$deb" >"$work/dpkg.log" 2>&1 || {
        cat "$work/dpkg.log"
        fail "dpkg -i failed"
    }
    if [ $failures -eq 0 ]; then
        # Every file under /usr once installed: a run of the programs (as root here) must add
        # none, as apt-get purge would leave it behind.
        usr_files() { $sudo find /usr -xdev -not -type d 2>/dev/null | sort; }
        usr_files >"$work/usr-installed"
        /usr/bin/brindle-join --help >/dev/null || fail "the packaged brindle-join does not run"
        man -w brindle-join >/dev/null 2>&1 || fail "man does not find brindle-join"
        # The window program starts and keeps running offscreen, in a home of its own.
        home="$work/home"
        mkdir -p "$home"
        chmod 700 "$home"
        status=0
        HOME="$home" XDG_CONFIG_HOME="$home/config" XDG_STATE_HOME="$home/state" \
            XDG_RUNTIME_DIR="$home" QT_QPA_PLATFORM=offscreen \
            timeout 5 /usr/bin/brindle >"$work/brindle.log" 2>&1 || status=$?
        [ $status -eq 124 ] || fail "the packaged brindle ended at start ($status): $(cat "$work/brindle.log")"
        [ -e "$home/state/Brindle/BrindleTrace.txt" ] ||
            fail "the packaged brindle left no trace in \$XDG_STATE_HOME/Brindle"
        stray=$(comm -13 "$work/usr-installed" <(usr_files) | comm -23 - <(echo "$packaged"))
        [ -z "$stray" ] || fail "files not in the package appeared: $stray"
    fi
    $sudo dpkg --purge brindle >/dev/null 2>&1 || fail "dpkg --purge failed"
    $sudo rm -f "$marker"
    trap cleanup EXIT
    left=""
    while read -r path; do
        [ -e "$path" ] && left+=" $path"
    done <<<"$packaged"
    [ -z "$left" ] || fail "files left after purging:$left"
    [ -e /usr/share/doc/brindle ] && fail "/usr/share/doc/brindle left after purging"
    [ -e /usr/share/brindle ] && fail "/usr/share/brindle left after purging"
fi

if [ $failures -ne 0 ]; then
    echo "$failures package check(s) failed"
    exit 1
fi
echo "the Debian package is sound"
