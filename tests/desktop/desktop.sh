#!/usr/bin/env bash
# Drives the built program on a virtual X server with a window manager, as a
# user would: real key events from xdotool, the desktop clipboard through
# xclip. Usage: desktop.sh CASE PROGRAM
# Each case checks what the user would see: the program still running, the
# bytes of the saved file, the clipboard's contents. Screenshots of every
# step go to test-artifacts/ (kept whether the case passes or fails). Exit
# 77 (skipped) when the tools are missing.
set -euo pipefail

case_name=${1:?case}
program=$(realpath "${2:?program}")

for tool in xvfb-run xdotool xclip openbox import convert; do
    if ! command -v "$tool" >/dev/null; then
        echo "SKIP: $tool is not installed"
        exit 77
    fi
done

# Re-run inside a private X server of our own.
if [[ -z "${ZAV_DESKTOP_INNER:-}" ]]; then
    export ZAV_DESKTOP_INNER=1
    exec xvfb-run -a -s "-screen 0 1280x900x24" bash "$0" "$@"
fi

artifacts="$PWD/test-artifacts"
mkdir -p "$artifacts"
# What is left there is the last run's.
rm -f "$artifacts/desktop-$case_name-"*.png
work=$(mktemp -d)
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_RUNTIME_DIR="$work/run"
mkdir -p "$HOME" "$XDG_CONFIG_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
export LC_ALL=C.UTF-8 TZ=UTC
unset QT_QPA_PLATFORM

step=0
program_pid=
helpers=()

shot() {
    step=$((step + 1))
    import -window root "$artifacts/desktop-$case_name-$(printf %02d $step)-$1.png" 2>/dev/null || true
}

cleanup() {
    local status=$?
    if ((status != 0)); then
        shot failed
        echo "FAILED: $case_name (screenshots in $artifacts/desktop-$case_name-*)"
        [[ -f "$work/program.log" ]] && tail -20 "$work/program.log"
    fi
    [[ -n "$program_pid" ]] && kill "$program_pid" 2>/dev/null || true
    for pid in "${helpers[@]}"; do kill "$pid" 2>/dev/null || true; done
    wait 2>/dev/null || true
    rm -rf "$work"
    exit "$status"
}
trap cleanup EXIT

fail() {
    echo "FAILED: $*"
    exit 1
}

openbox >/dev/null 2>&1 &
helpers+=($!)

# Waits (up to the seconds given) for a window whose name matches a pattern
# and prints its id. A window that closes while xdotool walks the windows
# (the splash screen) makes it fail: it is asked again.
find_window() {
    local pattern=$1 seconds=${2:-30} window
    local end=$((SECONDS + seconds))
    while ((SECONDS < end)); do
        window=$(timeout 5 xdotool search --sync --onlyvisible --name "$pattern" 2>/dev/null | head -1 || true)
        [[ -n "$window" ]] && { echo "$window"; return 0; }
    done
    return 1
}

# Starts the program on a file and waits for its main window.
start_program() {
    "$program" "$@" >"$work/program.log" 2>&1 &
    program_pid=$!
    main_window=$(find_window '^Zavina') || fail "the main window did not appear"
    xdotool windowactivate --sync "$main_window" 2>/dev/null || true
    # Ready when it answers: its title is readable and it has painted.
    timeout 30 bash -c "until xdotool getwindowname $main_window >/dev/null 2>&1; do sleep 0.1; done"
}

alive() {
    kill -0 "$program_pid" 2>/dev/null || {
        wait "$program_pid" && status=0 || status=$?
        program_pid=
        fail "the program ended (exit $status) $*"
    }
}

# Lets the program handle everything sent so far: a round trip through
# the X server, then a short pause for the program's own event loop.
settle() {
    xdotool getwindowname "$main_window" >/dev/null
    sleep "${1:-0.3}"
}

keys() {
    xdotool key --clearmodifiers --delay 60 "$@"
    settle
}

type_text() {
    xdotool type --delay 60 "$1"
    settle
}

# Data > Edit Data. The editor is a window inside the main window, so it is
# waited for through the title of its menu command's result: the grid gets
# the focus once the editor is up.
open_editor() {
    keys alt+d
    keys e Return
    settle 1
    shot editor
}

# File > Save Data. Saving prepares the data, which may ask whether a few
# angles are grouped data: they are not.
save() {
    keys ctrl+s
    local question
    if question=$(find_window 'Confirm Grouped Data' 3); then
        shot grouped-question
        xdotool windowactivate --sync "$question" 2>/dev/null || true
        xdotool key Escape
    fi
    settle 1
}

# The data rows of a saved file (after the header and the two name rows).
data_rows() {
    tr -d '\r' <"$1" | awk 'NR > 3 && !/^(SubgroupLabels|SubgroupingVar|VectorPairs)/'
}

expect_equal() {
    [[ "$1" == "$2" ]] || fail "$3: expected [$2], got [$1]"
}

wait_for_file_change() {
    local file=$1 before=$2
    for _ in $(seq 50); do
        [[ "$(md5sum <"$file")" != "$before" ]] && return 0
        sleep 0.1
    done
    fail "$file was not saved"
}

make_data_file() {
    printf '*ZAV2 5 1 Typing\r\n"Bearing"\t"Clock"\t"When"\t"Wind"\t"Note"\r\n"Angles"\t"Time-0"\t"Date"\t"Compass Direction"\t"Label"\r\n12.345\t01:00:00\t2020-01-02\t0.000\t"first"\r\n' >"$1"
}

case_typing() {
    local file="$work/typing.zav"
    make_data_file "$file"
    start_program "$file"
    open_editor
    local before
    before=$(md5sum <"$file")
    # The second case: every field typed, Tab between them.
    keys Down
    type_text "123.456"
    keys Tab
    type_text "06:30"
    keys Tab
    type_text "15 Mar 2021"
    keys Tab
    type_text "SSW"
    keys Tab
    type_text "North Site B"
    keys Return
    alive "while typing a row"
    shot typed
    save
    wait_for_file_change "$file" "$before"
    alive "after saving"
    expect_equal "$(data_rows "$file")" $'12.345\t01:00:00\t2020-01-02\t0.000\t"first"\n123.456\t06:30:00\t2021-03-15\t202.500\t"North Site B"' \
        "the saved rows"
}

lone_keys() {
    for key in "$@"; do
        xdotool key "$key"
        settle 0.2
        alive "after a lone $key while editing"
    done
}

case_modifiers() {
    local file="$work/modifiers.zav"
    make_data_file "$file"
    start_program "$file"
    open_editor
    local before
    before=$(md5sum <"$file")
    type_text "12"
    lone_keys Shift_L Control_L Caps_Lock Caps_Lock Shift_R Control_R
    type_text "3"
    shot modifiers
    # Alt alone takes the keys to the menu bar, which ends the edit as typed;
    # Esc hands them back.
    lone_keys Alt_L
    keys Escape
    save
    wait_for_file_change "$file" "$before"
    expect_equal "$(data_rows "$file" | head -1)" $'123.000\t01:00:00\t2020-01-02\t0.000\t"first"' "the edited row"
}

case_clipboard() {
    local file="$work/clipboard.zav"
    make_data_file "$file"
    start_program "$file"
    open_editor
    # Out: the first case's Bearing and Clock to the desktop clipboard.
    keys shift+Right ctrl+c
    settle 0.5
    expect_equal "$(xclip -o -selection clipboard | tr -d '\r')" $'12.345\t01:00:00' "the copied text"
    xclip -o -selection clipboard -t TARGETS | grep -q 'application/x-zavina-cf-zavdatatypes' ||
        fail "the column types are not on the clipboard beside the text"
    shot copied
    # In: text as a spreadsheet leaves it, pasted into the second case.
    printf '45\t18:15\r\n90\t23:00\r\n' | xclip -i -selection clipboard
    settle 0.5
    keys Down Left ctrl+v
    settle 0.5
    alive "after pasting"
    shot pasted
    local before
    before=$(md5sum <"$file")
    save
    wait_for_file_change "$file" "$before"
    expect_equal "$(data_rows "$file" | cut -f1,2)" $'12.345\t01:00:00\n45.000\t18:15:00\n90.000\t23:00:00' \
        "the pasted rows"
}

# Opens a menu and picks a command, again until the window it opens (named
# by a pattern) is there: a key can arrive before the menu has opened.
menu_command() {
    local window
    for _ in 1 2 3; do
        keys "$1"
        settle 0.5
        keys "$2"
        window=$(find_window "$3" 5) && { echo "$window"; return 0; }
        keys Escape Escape
    done
    return 1
}

# A window of the program's other than the main window (its message boxes
# carry the main window's title).
message_box() {
    for w in $(xdotool search --onlyvisible --name '^Zavina' 2>/dev/null || true); do
        [[ "$w" != "$main_window" ]] && { echo "$w"; return 0; }
    done
    return 1
}

wait_for_message_box() {
    for _ in $(seq 100); do
        message_box && return 0
        sleep 0.1
    done
    return 1
}

# Whether the main window's status bar shows a running operation: the right
# end of the bar holds the progress bar then (its frame and its fill, more
# than one colour) and the bar's plain background otherwise.
busy_panel_shown() {
    local colours
    colours=$(import -window "$main_window" png:- 2>/dev/null |
        convert png:- -gravity SouthEast -crop 100x24+110+2 +repage -format %k info: 2>/dev/null) || return 1
    ((colours > 1))
}

# Waits (up to the seconds given) until the status bar shows an operation
# running (busy) or none (idle).
wait_for_status() {
    local want=$1 seconds=${2:-30}
    local end=$((SECONDS + seconds))
    while ((SECONDS < end)); do
        if busy_panel_shown; then
            [[ "$want" == busy ]] && return 0
        else
            [[ "$want" == idle ]] && return 0
        fi
        sleep 0.1
    done
    return 1
}

case_esc_analysis() {
    local file="$work/many.zav"
    # 800 angle variables of 200 cases: Graphs > Histograms draws a page for
    # each, which keeps the program busy for many seconds.
    awk 'BEGIN {
        variables = 800; cases = 200
        printf "*ZAV2 %d %d Many\r\n", variables, cases
        for (v = 1; v <= variables; ++v) printf "%s\"D%d\"", (v > 1 ? "\t" : ""), v
        printf "\r\n"
        for (v = 1; v <= variables; ++v) printf "%s\"Angles\"", (v > 1 ? "\t" : "")
        printf "\r\n"
        for (i = 0; i < cases; ++i) {
            for (v = 1; v <= variables; ++v) printf "%s%.3f", (v > 1 ? "\t" : ""), (i * (7.31 + v)) % 360
            printf "\r\n"
        }
    }' >"$file"
    start_program "$file"
    wait_for_status idle || fail "the program stayed busy after opening the file"
    local dialog
    dialog=$(menu_command alt+g h '^Histograms$') || fail "the histograms dialog did not appear"
    shot dialog
    xdotool key Return
    # Esc only once the operation runs: before, it would go to the dialog
    # or to an idle window.
    wait_for_status busy || fail "the histograms were not drawn"
    shot busy
    xdotool key Escape
    local question
    question=$(wait_for_message_box) || fail "Esc asked nothing while the graphs were drawn"
    shot question
    xdotool windowactivate --sync "$question" 2>/dev/null || true
    # Yes, the default answer.
    xdotool key Return
    settle 1
    alive "after Esc during a graph command"
    for _ in $(seq 100); do
        message_box >/dev/null || break
        sleep 0.1
    done
    ! message_box >/dev/null || fail "the question stayed open"
    wait_for_status idle || fail "the operation went on after it was cancelled"
    alive "after the graph command was cancelled"
    shot aborted
}

"case_${case_name//-/_}"
