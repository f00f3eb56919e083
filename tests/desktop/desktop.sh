#!/usr/bin/env bash
# Drives the built program on a virtual X server with a window manager, as a
# user would: real key events from xdotool, the desktop clipboard through
# xclip. Usage: desktop.sh CASE PROGRAM
# Each case checks what the user would see: the program still running, the
# bytes of the saved file, the clipboard's contents, the status bar's text
# and the graphics window's list (read through the accessibility bus, as a
# screen reader reads them: a11y.py). It waits for those, never for a
# fixed time, each wait with a time limit. Screenshots of every step go to
# test-artifacts/ (kept whether the case passes or fails). A missing tool
# skips the case (exit 77), and fails it in CI (tests/support/checkers.sh).
set -euo pipefail

case_name=${1:?case}
program=$(realpath "${2:?program}")
here=$(dirname "$(realpath "$0")")
source "$here/../support/checkers.sh"

need_tools xvfb-run xdotool xclip openbox import dbus-run-session
[[ -x /usr/libexec/at-spi-bus-launcher ]] || missing_checker at-spi2-core
/usr/bin/python3 -c 'import dbus' 2>/dev/null || missing_checker python3-dbus

# Re-run inside a private X server and D-Bus session of our own.
if [[ -z "${ZAV_DESKTOP_INNER:-}" ]]; then
    export ZAV_DESKTOP_INNER=1
    exec xvfb-run -a -s "-screen 0 1280x900x24" dbus-run-session -- bash "$0" "$@" 2>&1
fi

artifacts="$PWD/test-artifacts"
mkdir -p "$artifacts"
# What is left there is the last run's.
rm -f "$artifacts/desktop-$case_name-"*.png
work=$(mktemp -d)
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_RUNTIME_DIR="$work/run"
mkdir -p "$HOME" "$XDG_CONFIG_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
export LC_ALL=C.UTF-8 TZ=UTC QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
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

# What the program shows, read through the accessibility bus (a11y.py).
a11y() {
    /usr/bin/python3 "$here/a11y.py" "$@"
}

# Waits up to the seconds given until the command succeeds.
wait_until() {
    local seconds=$1
    shift
    local end=$((SECONDS + seconds))
    until "$@"; do
        ((SECONDS < end)) || return 1
        sleep 0.1
    done
}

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
    # Ready when it answers on the accessibility bus.
    wait_until 60 a11y status >/dev/null || fail "the program does not answer on the accessibility bus"
}

alive() {
    kill -0 "$program_pid" 2>/dev/null || {
        wait "$program_pid" && status=0 || status=$?
        program_pid=
        fail "the program ended (exit $status) $*"
    }
}

# Lets the program handle everything sent so far: a round trip through
# the X server, then one through the program's own event loop, which
# answers the accessibility bus after the keys queued before the question.
settle() {
    xdotool getwindowname "$main_window" >/dev/null
    a11y status >/dev/null || fail "the program stopped answering"
}

# The status bar's first panel, where a running operation names itself.
status_text() {
    a11y status | sed -n 1p
}

# An operation runs while the status panel names it ("Drawing graphs...").
idle() {
    local text
    text=$(status_text) && [[ "$text" != *... ]]
}

keys() {
    xdotool key --clearmodifiers --delay 60 "$@"
    settle
}

type_text() {
    xdotool type --delay 60 "$1"
    settle
}

editor_shown() {
    a11y windows | grep -qx 'Data Editor'
}

# Data > Edit Data. The editor is a window inside the main window, so it is
# waited for by its name on the accessibility bus: the grid has the focus
# once the editor is up.
open_editor() {
    keys alt+d
    keys e Return
    wait_until 30 editor_shown || fail "the data editor did not open"
    shot editor
}

file_changed() {
    [[ "$(md5sum <"$1")" != "$2" ]]
}

# File > Save Data, waited for until the file's bytes change. Saving
# prepares the data, which may ask whether a few angles are grouped data:
# they are not.
save() {
    local file=$1 before question
    before=$(md5sum <"$file")
    keys ctrl+s
    local end=$((SECONDS + 30))
    until file_changed "$file" "$before"; do
        ((SECONDS < end)) || fail "$file was not saved"
        if question=$(xdotool search --onlyvisible --name 'Confirm Grouped Data' 2>/dev/null | head -1) &&
            [[ -n "$question" ]]; then
            shot grouped-question
            xdotool windowactivate --sync "$question" 2>/dev/null || true
            xdotool key Escape
        fi
        sleep 0.1
    done
}

# The data rows of a saved file (after the header and the two name rows).
data_rows() {
    tr -d '\r' <"$1" | awk 'NR > 3 && !/^(SubgroupLabels|SubgroupingVar|VectorPairs)/'
}

expect_equal() {
    [[ "$1" == "$2" ]] || fail "$3: expected [$2], got [$1]"
}

make_data_file() {
    printf '*ZAV2 5 1 Typing\r\n"Bearing"\t"Clock"\t"When"\t"Wind"\t"Note"\r\n"Angles"\t"Time-0"\t"Date"\t"Compass Direction"\t"Label"\r\n12.345\t01:00:00\t2020-01-02\t0.000\t"first"\r\n' >"$1"
}

case_typing() {
    local file="$work/typing.zav"
    make_data_file "$file"
    start_program "$file"
    open_editor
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
    save "$file"
    alive "after saving"
    expect_equal "$(data_rows "$file")" $'12.345\t01:00:00\t2020-01-02\t0.000\t"first"\n123.456\t06:30:00\t2021-03-15\t202.500\t"North Site B"' \
        "the saved rows"
}

lone_keys() {
    for key in "$@"; do
        xdotool key "$key"
        settle
        alive "after a lone $key while editing"
    done
}

case_modifiers() {
    local file="$work/modifiers.zav"
    make_data_file "$file"
    start_program "$file"
    open_editor
    type_text "12"
    lone_keys Shift_L Control_L Caps_Lock Caps_Lock Shift_R Control_R
    type_text "3"
    shot modifiers
    # Alt alone takes the keys to the menu bar, which ends the edit as typed;
    # Esc hands them back.
    lone_keys Alt_L
    keys Escape
    save "$file"
    expect_equal "$(data_rows "$file" | head -1)" $'123.000\t01:00:00\t2020-01-02\t0.000\t"first"' "the edited row"
}

clipboard_text() {
    xclip -o -selection clipboard 2>/dev/null | tr -d '\r'
}

clipboard_is() {
    [[ "$(clipboard_text)" == "$1" ]]
}

case_clipboard() {
    local file="$work/clipboard.zav"
    make_data_file "$file"
    start_program "$file"
    open_editor
    # Out: the first case's Bearing and Clock to the desktop clipboard.
    keys shift+Right ctrl+c
    wait_until 10 clipboard_is $'12.345\t01:00:00' ||
        expect_equal "$(clipboard_text)" $'12.345\t01:00:00' "the copied text"
    xclip -o -selection clipboard -t TARGETS | grep -q 'application/x-zavina-cf-zavdatatypes' ||
        fail "the column types are not on the clipboard beside the text"
    shot copied
    # In: text as a spreadsheet leaves it, pasted into the second case.
    printf '45\t18:15\r\n90\t23:00\r\n' | xclip -i -selection clipboard
    wait_until 10 clipboard_is $'45\t18:15\n90\t23:00' || fail "xclip did not take the clipboard"
    keys Down Left ctrl+v
    alive "after pasting"
    shot pasted
    save "$file"
    expect_equal "$(data_rows "$file" | cut -f1,2)" $'12.345\t01:00:00\n45.000\t18:15:00\n90.000\t23:00:00' \
        "the pasted rows"
}

# A subgroup label typed over the only case of a label, saved, then undone
# and saved again: the case has its old label back in the file, and redo
# brings the new one back.
case_label_undo() {
    local file="$work/sites.zav"
    printf '*ZAV2 2 3 Sites\r\n"Angle"\t"Site"\r\n"Angles-0"\t"Subgroup"\r\nSubgroupLabels\t2\t2\t"A"\t"B"\r\n12.345\t0\r\n201.700\t1\r\n33.100\t1\r\n' >"$file"
    local before
    before=$(tr -d '\r' <"$file")
    start_program "$file"
    open_editor
    keys Right
    type_text "Cee"
    keys Return
    save "$file"
    expect_equal "$(tr -d '\r' <"$file" | sed -n 4p)" $'SubgroupLabels\t2\t2\t"B"\t"Cee"' "the labels saved"
    keys ctrl+z
    shot undone
    save "$file"
    alive "after undoing the label"
    expect_equal "$(tr -d '\r' <"$file")" "$before" "the file saved after the undo"
    keys ctrl+shift+z
    save "$file"
    expect_equal "$(data_rows "$file" | cut -f2)" $'1\n0\n0' "the cases saved after the redo"
    expect_equal "$(tr -d '\r' <"$file" | sed -n 4p)" $'SubgroupLabels\t2\t2\t"B"\t"Cee"' "the labels saved after the redo"
}

# With the editor set to five decimals after the file was opened (its
# variables keep three decimals of their own), a typed number is saved and
# copied as the cell shows it; a compass cell refuses the start of a
# point's name and takes a full name.
case_entries() {
    local file="$work/entries.zav" dialog
    make_data_file "$file"
    start_program "$file"
    open_editor
    dialog=$(menu_command alt+o o '^Data Format$') || fail "the format dialog did not appear"
    xdotool windowactivate --sync "$dialog" 2>/dev/null || true
    keys alt+c ctrl+a
    type_text 5
    shot format
    keys Return
    wait_until 10 editor_shown || fail "the editor is gone after the format dialog"
    type_text "10.123456"
    keys Return Up
    keys ctrl+c
    wait_until 10 clipboard_is "10.12346" || expect_equal "$(clipboard_text)" "10.12346" "the copied number"
    keys Right Right Right
    type_text "ws"
    keys Return
    expect_equal "$(status_text)" "Invalid data entered" "the status after a typed ws"
    keys Up
    type_text "West-southwest"
    keys Return
    shot typed
    save "$file"
    alive "after saving"
    expect_equal "$(data_rows "$file")" $'10.12346\t01:00:00\t2020-01-02\t247.500\t"first"' "the saved row"
}

# Opens a menu and picks a command, again until the window it opens (named
# by a pattern) is there: a key can arrive before the menu has opened.
menu_command() {
    local window
    for _ in 1 2 3; do
        keys "$1"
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

no_message_box() {
    ! message_box >/dev/null
}

drawing() {
    [[ "$(status_text)" == "Drawing graphs..." ]]
}

# The graphics window's pages, one name a line (its list holds one group
# caption besides them), and "shown N" for the pages it holds to show.
graph_pages() {
    a11y graph-pages || fail "the graphics window could not be read"
}

# Graphs > Histograms of 800 variables draws a page for each, for many
# seconds; Esc during the drawing and Yes to the question cancel it. What
# must be left: the pages drawn before, each whole and listed once in its
# order, no more pages later, and an idle status bar.
case_esc_graphs() {
    local file="$work/many.zav" variables=800
    awk -v variables=$variables 'BEGIN {
        cases = 200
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
    wait_until 60 idle || fail "the program stayed busy after opening the file"
    local dialog
    dialog=$(menu_command alt+g h '^Histograms$') || fail "the histograms dialog did not appear"
    shot dialog
    xdotool key Return
    # Esc only once the drawing runs: before, it would go to the dialog or
    # to an idle window.
    wait_until 120 drawing || fail "the histograms were not drawn (status: $(status_text))"
    shot drawing
    xdotool key Escape
    local question
    question=$(wait_until 30 message_box) || fail "Esc asked nothing while the graphs were drawn"
    a11y dialog | grep -qx 'Cancel current operation?' || fail "Esc asked: $(a11y dialog)"
    shot question
    xdotool windowactivate --sync "$question" 2>/dev/null || true
    # Yes, the default answer.
    xdotool key Return
    wait_until 30 no_message_box || fail "the question stayed open"
    wait_until 60 idle || fail "the drawing went on after it was cancelled (status: $(status_text))"
    alive "after the graph command was cancelled"
    shot cancelled
    local pages drawn
    pages=$(graph_pages)
    drawn=$(grep -c '^D[0-9]*$' <<<"$pages" || true)
    ((drawn > 0 && drawn < variables)) || fail "$drawn of $variables pages were left after the cancel"
    echo "$drawn of $variables pages were drawn before the cancel"
    expect_equal "$(grep -vc -e '^D[0-9]*$' -e '^shown ' <<<"$pages")" 1 "the groups listed"
    expect_equal "$(grep '^D[0-9]*$' <<<"$pages")" "$(seq -f 'D%g' "$drawn")" "the pages left"
    expect_equal "$(grep '^shown ' <<<"$pages")" "shown $drawn" "the pages shown beside the list"
    expect_equal "$(graph_pages)" "$pages" "the graphics window a moment later"
    alive "after the pages were read"
}

# Where a window manager shows a dialog, inside its frame.
window_place() {
    xdotool getwindowgeometry "$1" | awk '/Position:/ { print $2 }'
}

dialog_gone() {
    ! xdotool search --onlyvisible --name '^Statistics$' >/dev/null 2>&1
}

# A dialog closed with OK opens again where it was: its stored place is
# the inside of the window, so the title bar the window manager adds does
# not lift it at every opening.
case_dialog_place() {
    local file="$work/place.zav" dialog places=()
    make_data_file "$file"
    start_program "$file"
    for _ in 1 2 3; do
        dialog=$(menu_command alt+a s '^Statistics$') || fail "the statistics dialog did not appear"
        places+=("$(window_place "$dialog")")
        shot dialog
        xdotool key Escape
        wait_until 30 dialog_gone || fail "the dialog stayed open"
        dialog=$(menu_command alt+a s '^Statistics$') || fail "the statistics dialog did not appear again"
        xdotool key Return
        wait_until 30 dialog_gone || fail "the dialog stayed open after OK"
        wait_until 60 idle || fail "the statistics were not calculated"
    done
    echo "the dialog opened at: ${places[*]}"
    expect_equal "${places[2]}" "${places[1]}" "the dialog's place at its third opening"
    alive "after the dialogs"
}

"case_${case_name//-/_}"
