#!/usr/bin/env bash
# Makes the README's pictures docs/main-window.png, docs/preview.png and docs/preferences.png: the
# built program on a private X display (Xvfb), in a private home with a sound output that plays
# into nothing, listing three recordings; the dialogs are opened with the keyboard as a user
# would. The pictures are taken at twice the scale (QT_SCALE_FACTOR=2), so that software centres
# and high-density screens, which show them at half their size, show them sharp. Needs xvfb-run, xdotool, xwd (x11-apps), netpbm and sox (scripts/deps.sh --tests installs them).
# Usage: scripts/screenshots.sh [BUILD_DIR]    (default: build)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
program=$build/bin/brindle
[ -x "$program" ] || { echo "build Brindle first: $program is missing" >&2; exit 1; }

# The recordings are shown under /home/ann, as on a user's machine: where user namespaces are
# allowed, the script runs in its own mount namespace with an empty /home of its own.
if [ -z "${BRINDLE_SCREENSHOT_NS:-}" ] && unshare -rm true 2>/dev/null; then
    exec env BRINDLE_SCREENSHOT_NS=1 unshare -rm "$0" "$build"
fi
if [ -n "${BRINDLE_SCREENSHOT_NS:-}" ] && [ -z "${BRINDLE_SCREENSHOT_HOME:-}" ]; then
    mount -t tmpfs tmpfs /home
    mkdir -p /home/ann
    export BRINDLE_SCREENSHOT_HOME=/home/ann
fi

if [ -z "${BRINDLE_SCREENSHOT_DISPLAY:-}" ]; then
    exec env BRINDLE_SCREENSHOT_DISPLAY=1 xvfb-run -a -s "-screen 0 2048x1536x24" "$0" "$build"
fi

work=$(mktemp -d)
pid=""
cleanup() {
    [ -n "$pid" ] && kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

export HOME=${BRINDLE_SCREENSHOT_HOME:-$work/home}
export XDG_CONFIG_HOME=$HOME/.config XDG_STATE_HOME=$HOME/.local/state
export XDG_RUNTIME_DIR=$work/run QT_QPA_PLATFORM=xcb QT_SCALE_FACTOR=2
mkdir -p "$XDG_CONFIG_HOME/Harrowgate" "$XDG_STATE_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
cat > "$work/asound.conf" <<'ALSA'
pcm.speakers { type file; slave.pcm { type null }; file "/dev/null"; format "raw";
               hint { show on; description "Speakers" } }
ctl.speakers { type hw; card 0 }
ALSA
export ALSA_CONFIG_PATH=$work/asound.conf

# A window wide enough to show the Title column taking the room, and a 2 s gap.
cat > "$XDG_CONFIG_HOME/Harrowgate/Brindle.ini" <<'INI'
[Preferences]
Gap%20Length=2
Playback%20Device=Speakers
[Setting]
Width=640
Height=300
INI

music="$HOME/Music/Harbour Concert 2024/Second evening, main hall"
mkdir -p "$music"
tracks=()
for take in "01 Overture:64" "02 Sea Shanty (live take):187" "03 Encore - The Long Way Home:243"; do
    name=${take%%:*} seconds=${take##*:}
    sox -q -n -r 44100 -c 2 -b 16 "$music/$name.wav" synth "$seconds" sine 330 vol 0.05
    tracks+=("$music/$name.wav")
done

"$program" "${tracks[@]}" >"$work/brindle.log" 2>&1 &
pid=$!

# The id of the window whose X name is exactly $1.
window() { xdotool search --sync --onlyvisible --name "^$1\$" | head -n 1; }
grab() { sleep 1; xwd -silent -id "$1" | xwdtopnm 2>/dev/null | pnmtopng > "$root/docs/$2"; }

main=$(window Brindle)
xdotool windowfocus --sync "$main"
sleep 1
xdotool key Down # the second track selected, as a user's arrow key does
grab "$main" main-window.png

xdotool key alt+f v
preview=$(window "Preview Tracks")
grab "$preview" preview.png
xdotool key Escape

xdotool windowfocus --sync "$main"
xdotool key alt+o p
prefs=$(window Preferences)
xdotool key alt+s # the Settings page, with the gap
grab "$prefs" preferences.png
xdotool key Escape
echo "docs/main-window.png, docs/preview.png and docs/preferences.png written"
