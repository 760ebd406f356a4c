#!/usr/bin/env bash
# Installs the build into a temporary prefix and checks what a desktop finds there: the files
# in their places, manual pages that render without warnings and list brindle-join's options
# as its --help does, a valid AppStream listing and desktop entry, a bash completion that
# bash-completion loads and that completes options and WAV files, and programs that run.
#
# usage: install_test.sh CMAKE BUILD_DIR VERSION
set -uo pipefail
cmake=$1 build=$2 version=$3

failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}
need() {
    command -v "$1" >/dev/null || fail "$1 is not installed (scripts/deps.sh --tests installs it)"
}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix
if ! out=$("$cmake" --install "$build" --prefix "$prefix" 2>&1); then
    echo "$out"
    fail "cmake --install failed"
    exit 1
fi

app_id=example.harrowgate.Brindle
for file in bin/brindle bin/brindle-join bin/brindle-split \
    share/applications/$app_id.desktop share/metainfo/$app_id.metainfo.xml \
    share/icons/hicolor/scalable/apps/$app_id.svg share/brindle/help/html/Overview.htm \
    share/man/man1/brindle.1.gz share/man/man1/brindle-join.1.gz share/man/man1/brindle-split.1.gz \
    share/bash-completion/completions/brindle-join share/bash-completion/completions/brindle-split \
    share/lintian/overrides/brindle \
    share/doc/brindle/copyright share/doc/brindle/changelog.gz share/doc/brindle/README.gz; do
    [ -f "$prefix/$file" ] || fail "$file is not installed"
done
# Every language: the window's and Qt's catalogue of the program, the engine's gettext one, and
# its place in the metainfo; the installed brindle-join finds its catalogue in German.
metainfo_file=$prefix/share/metainfo/$app_id.metainfo.xml
for lang in $(cat "$(dirname "$0")/../../translations/LINGUAS"); do
    for file in share/brindle/translations/brindle_$lang.qm \
        share/brindle/locale/$lang/LC_MESSAGES/brindle.mo; do
        [ -f "$prefix/$file" ] || fail "$file is not installed"
    done
    grep -qF "<lang percentage=\"100\">$lang</lang>" "$metainfo_file" ||
        fail "the metainfo does not list the language $lang"
done
if locale -a | grep -qx de_DE.utf8; then
    first=$(env -u LC_ALL -u LC_MESSAGES -u LANGUAGE LANG=de_DE.UTF-8 "$prefix/bin/brindle-join" --help | head -1)
    [ "$first" = "Aufruf: brindle-join [OPTION]... -o OUTPUT [--] INPUT..." ] ||
        fail "the installed brindle-join --help is not German under LANG=de_DE.UTF-8: $first"
fi
for old in share/applications/brindle.desktop share/icons/hicolor/scalable/apps/brindle.svg \
    share/doc/brindle/README.md; do
    [ -e "$prefix/$old" ] && fail "$old is still installed"
done

# --- Icons and documents --------------------------------------------------------------------
# The icon by the application id, as SVG and as PNGs of their folder's size.
for size in 48 64 128; do
    png=$prefix/share/icons/hicolor/${size}x$size/apps/$app_id.png
    file "$png" 2>/dev/null | grep -q "PNG image data, $size x $size," ||
        fail "no ${size}x$size PNG icon $png: $(file "$png" 2>&1)"
done
grep -qx "Icon=$app_id" "$prefix/share/applications/$app_id.desktop" ||
    fail "the desktop entry's icon is not $app_id"
grep -qF "<icon type=\"stock\">$app_id</icon>" "$prefix/share/metainfo/$app_id.metainfo.xml" ||
    fail "the metainfo's icon is not $app_id"
# One licence identifier in the copyright file and the metainfo.
licence=$(sed -n 's/^License: //p' "$prefix/share/doc/brindle/copyright" | sort -u)
grep -qF "<project_license>$licence</project_license>" "$prefix/share/metainfo/$app_id.metainfo.xml" ||
    fail "the metainfo's licence is not the copyright file's '$licence'"
# The licence's own paragraph states its terms: what a user may do, and the warranty.
awk -v l="License: $licence" '$0 == l && !files { stand = 1 } /^Files:/ { files = 1 } /^$/ { files = 0 }
    stand && /^ / { terms = terms $0 } END { exit !(terms ~ /free of charge/ && terms ~ /without warranty/) }' \
    "$prefix/share/doc/brindle/copyright" || fail "the copyright file does not state the licence's terms"
grep -q "<update_contact>[^<]*@[^<]*</update_contact>" "$prefix/share/metainfo/$app_id.metainfo.xml" ||
    fail "the metainfo has no update_contact"
# The README for users: short, and the places a user looks for.
readme=$(zcat "$prefix/share/doc/brindle/README.gz" 2>/dev/null)
for text in "brindle-join" "Brindle.ini" "BrindleTrace.txt" "brindle --help"; do
    grep -qF -- "$text" <<<"$readme" || fail "the README of the package does not mention $text"
done
[ "$(wc -c <<<"$readme")" -lt 4096 ] || fail "the README of the package is not short"

# --- Manual pages --------------------------------------------------------------------------
need groff
need man
man1=$prefix/share/man/man1
for page in brindle brindle-join brindle-split; do
    gz=$man1/$page.1.gz
    [ -f "$gz" ] || continue
    warnings=$(zcat "$gz" | groff -ww -z -man 2>&1)
    [ -z "$warnings" ] || fail "groff -ww warns on $page.1: $warnings"
    rendered=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$gz" 2>"$work/man-errors")
    [ -s "$work/man-errors" ] && fail "man -l warns on $page.1: $(cat "$work/man-errors")"
    for section in NAME SYNOPSIS DESCRIPTION OPTIONS "EXIT STATUS" ENVIRONMENT FILES EXAMPLES "SEE ALSO"; do
        grep -qx "$section" <<<"$rendered" || fail "$page.1 has no section $section"
    done
    grep -q "Brindle $version" <<<"$rendered" || fail "$page.1 does not name version $version"
done
brindle_page=$(LC_ALL=C.UTF-8 MANWIDTH=200 man -l "$man1/brindle.1.gz" 2>/dev/null)
for text in XDG_CONFIG_HOME XDG_STATE_HOME Harrowgate/Brindle.ini BrindleTrace.txt \
    share/brindle/help "kill -9" "--help" "--version" "-platform NAME" "SIGTERM" "SIGHUP" \
    "brindle: unknown option '--foo'"; do
    grep -qF -- "$text" <<<"$brindle_page" || fail "brindle.1 does not mention $text"
done
join_page=$(LC_ALL=C.UTF-8 MANWIDTH=200 man -l "$man1/brindle-join.1.gz" 2>/dev/null)
for text in "Ctrl+C" "kill -9" "sox --ignore-length" SIGINT SIGTERM SIGHUP "A second signal" \
    "brindle-join: unknown option '--foo'" "brindle-join $version"; do
    grep -qF -- "$text" <<<"$join_page" || fail "brindle-join.1 does not mention $text"
done

# The option terms of each tool's --help ("  -o OUTPUT    the joined...") against the .TP terms
# of its manual page's OPTIONS section, both as plain text such as "--gap SECONDS".
help_terms() {
    "$prefix/bin/$1" --help | sed -nE 's/^ +(-[^ ].*)$/\1/p' | sed -E 's/ {2,}.*//'
}
man_terms() {
    zcat "$man1/$1.1.gz" |
        awk '/^\.SH/ { options = ($2 == "OPTIONS") } options && taken { print; taken = 0 }
             options && /^\.TP/ { taken = 1 }' |
        sed -E 's/^\.[A-Z]+ +//; s/\\-/-/g; s/\\f[BIRP]//g; s/"//g; s/  +/ /g; s/ +$//'
}
for tool in brindle-join brindle-split; do
    help_list=$(help_terms $tool | sort)
    man_list=$(man_terms $tool | sort)
    [ -n "$help_list" ] || fail "$tool --help lists no options"
    if [ "$help_list" != "$man_list" ]; then
        fail "the options of $tool.1 differ from $tool --help:
$(diff <(echo "$help_list") <(echo "$man_list") | sed -n 's/^</  only in --help:/p; s/^>/  only in the manual page:/p')"
    fi
done

# --- Desktop entry and AppStream listing ----------------------------------------------------
need desktop-file-validate
need appstreamcli
entry=$prefix/share/applications/$app_id.desktop
metainfo=$prefix/share/metainfo/$app_id.metainfo.xml
if command -v desktop-file-validate >/dev/null; then
    out=$(desktop-file-validate "$entry" 2>&1) && [ -z "$out" ] || fail "desktop-file-validate: $out"
fi
if command -v appstreamcli >/dev/null; then
    out=$(appstreamcli validate --no-net "$metainfo" 2>&1)
    status=$?
    { [ $status -eq 0 ] && ! grep -qE '^[EW]:' <<<"$out"; } ||
        fail "appstreamcli validate reports errors or warnings: $out"
    out=$(appstreamcli validate-tree --no-net "$prefix" 2>&1)
    status=$?
    { [ $status -eq 0 ] && ! grep -qE '^[EW]:' <<<"$out"; } ||
        fail "appstreamcli validate-tree reports errors or warnings: $out"
fi
grep -qF "<id>$app_id</id>" "$metainfo" || fail "the metainfo's id is not $app_id"
grep -qF "<launchable type=\"desktop-id\">$app_id.desktop</launchable>" "$metainfo" ||
    fail "the metainfo does not launch $app_id.desktop"
newest=$(grep -oE '<release version="[^"]+"' "$metainfo" | head -1 | cut -d'"' -f2)
[ "$newest" = "$version" ] || fail "the newest release of the metainfo is $newest, not $version"
for binary in $(grep -oE '<binary>[^<]+' "$metainfo" | cut -d'>' -f2); do
    [ -x "$prefix/bin/$binary" ] || fail "the metainfo provides $binary, which is not installed"
done
for binary in brindle brindle-join brindle-split; do
    grep -qF "<binary>$binary</binary>" "$metainfo" || fail "the metainfo does not provide $binary"
done
listed=$(grep -oE '<mediatype>[^<]+' "$metainfo" | cut -d'>' -f2 | sort)
opened=$(sed -n 's/^MimeType=//p' "$entry" | tr ';' '\n' | sed '/^$/d' | sort)
[ -n "$listed" ] && [ "$listed" = "$opened" ] ||
    fail "the metainfo provides the media types '$listed', the desktop entry opens '$opened'"
grep -q '<content_rating type="oars-' "$metainfo" || fail "the metainfo has no content rating"
grep -q '<screenshot type="default">' "$metainfo" || fail "the metainfo has no default screenshot"

# --- bash completion ------------------------------------------------------------------------
need bash
bash_completion=/usr/share/bash-completion/bash_completion
if [ ! -f $bash_completion ]; then
    fail "bash-completion is not installed (scripts/deps.sh --tests installs it)"
else
    files=$work/files
    mkdir -p "$files/takes" && touch "$files/a.wav" "$files/B.WAV" "$files/notes.txt" "$files/-intro.wav"
    # Each line: the command line typed so far, then after " => " the completions expected.
    cases=$(
        # bash-completion looks in the share folders of XDG_DATA_DIRS, as for /usr and /usr/local.
        cd "$files" && PATH="$prefix/bin:$PATH" HOME="$work" XDG_DATA_HOME="$work/none" \
            XDG_DATA_DIRS="$prefix/share" bash --norc --noprofile -c '
            source '"$bash_completion"'
            # Loaded on demand, as the shell does when the command is first completed.
            __load_completion brindle-join || { echo "NOT LOADED"; exit; }
            complete -p brindle-join | grep -q _brindle_join || { echo "NOT LOADED"; exit; }
            export LC_ALL=C
            try() {
                COMP_LINE=$1 COMP_POINT=${#1}
                read -ra COMP_WORDS <<<"$1"
                [[ $1 == *" " ]] && COMP_WORDS+=("")
                COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
                COMPREPLY=()
                _brindle_join brindle-join "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
                echo "$1 => $(printf "%s\n" "${COMPREPLY[@]}" | sort | tr "\n" " " | sed "s/ $//")"
            }
            try "brindle-join -"
            try "brindle-join --g"
            try "brindle-join --d"
            try "brindle-join --output="
            try "brindle-join -o "
            try "brindle-join -o joined.wav "
            try "brindle-join -o joined.wav a"
            try "brindle-join --gap "
            try "brindle-join --gap=1"
            try "brindle-join --sort "
            try "brindle-join --sort=t"
            try "brindle-join -o x.wav -- -"
        ')
    expected='brindle-join - => -- --all-formats --cue-sheet= --delete-sources --gap= --help --markers --output= --quiet --sort= --version -V -h -o -q
brindle-join --g => --gap=
brindle-join --d => --delete-sources
brindle-join --output= => -intro.wav B.WAV a.wav takes
brindle-join -o  => -intro.wav B.WAV a.wav takes
brindle-join -o joined.wav  => -intro.wav B.WAV a.wav takes
brindle-join -o joined.wav a => a.wav
brindle-join --gap  => 0 1 10 2 3 4 5 6 7 8 9
brindle-join --gap=1 => 1 10
brindle-join --sort  => name time
brindle-join --sort=t => time
brindle-join -o x.wav -- - => -intro.wav'
    [ "$(LC_ALL=C sort <<<"$cases")" = "$(LC_ALL=C sort <<<"$expected")" ] ||
        fail "bash completion: expected
$expected
got
$cases"
fi

# --- The installed programs run -------------------------------------------------------------
# Two stereo 16-bit files of 4 frames each, joined into one of 8 frames.
wav() {
    printf 'RIFF\x34\x00\x00\x00WAVEfmt \x10\x00\x00\x00\x01\x00\x02\x00\x44\xac\x00\x00'
    printf '\x10\xb1\x02\x00\x04\x00\x10\x00data\x10\x00\x00\x00'
    printf "$1%.0s" 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16
}
wav '\x01' >"$work/one.wav"
wav '\x02' >"$work/two.wav"
if ! out=$("$prefix/bin/brindle-join" --quiet -o "$work/joined.wav" "$work/one.wav" "$work/two.wav" 2>&1); then
    fail "the installed brindle-join failed: $out"
else
    size=$(stat -c %s "$work/joined.wav")
    [ "$size" -eq 76 ] || fail "the installed brindle-join wrote $size bytes, not 76"
fi
ldd "$prefix/bin/brindle" | grep -q "not found" && fail "the installed brindle misses libraries"
# --version answers on stdout without a display, for every program.
for program in brindle brindle-join brindle-split; do
    out=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$prefix/bin/$program" --version 2>&1)
    [ "$out" = "$program $version" ] || fail "$program --version says '$out'"
done

if [ $failures -ne 0 ]; then
    echo "$failures check(s) failed"
    exit 1
fi
echo "the installation in a temporary prefix has everything in its place"
