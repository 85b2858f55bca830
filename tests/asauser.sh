#!/usr/bin/env bash
# Runs the README's first command as a learner types it, and plays the learner:
#   tests/asauser.sh [--no-display] COMMAND...        (CI: tests/asauser.sh scripts/run)
# Without --no-display the command gets a virtual display of its own with a window manager on
# it, as on a desktop; with it, DISPLAY is unset, and the command is expected to start the
# program on a virtual display of its own, keeping the screen in build-run/screen/Xvfb_screen0,
# as the README says. Either way it waits (as long as the command runs: it builds first) until
# the home window is on the screen, keeps a picture of it, ends the program by its own way out
# (the window's × and the exit question's 确定) and expects the command to end with status 0,
# leaving no process of the program behind. Anything else fails, naming the stage, with the
# command's output and a picture of the screen.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
no_display=0
if [ "${1:-}" = --no-display ]; then
    no_display=1
    shift
fi
[ $# -gt 0 ] || { echo "usage: tests/asauser.sh [--no-display] COMMAND..." >&2; exit 2; }
# The learner's side only: what drives and watches the windows and, with a display, the
# display and its manager, standing for a desktop. Whatever the command needs it installs itself.
kit=(xdotool x11-utils imagemagick)
[ $no_display = 0 ] && kit+=(xvfb openbox)
missing=()
for p in "${kit[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
    sudo_cmd=()
    [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
    export DEBIAN_FRONTEND=noninteractive
    "${sudo_cmd[@]}" apt-get update -qq
    "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

work="$(mktemp -d "${TMPDIR:-/tmp}/asauser.XXXXXX")"
# What the run leaves to look at: the command's output and the pictures of the screen.
keep="$here/build-run/asauser"
mkdir -p "$keep"
label=display
[ $no_display = 1 ] && label=no-display
xvfb_pid=""
wm_pid=""
cmd_pid=""
cleanup() {
    set +e
    [ -n "$cmd_pid" ] && kill -0 "$cmd_pid" 2>/dev/null && pkill -TERM -P "$cmd_pid" && kill "$cmd_pid"
    [ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
    wait 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
trap 'echo "asauser: a step failed at line $LINENO" >&2' ERR

fb=""
die() {
    if [ -n "$fb" ] && [ -e "$fb" ] && convert "xwd:$fb" "$keep/$label-failure.png" 2>/dev/null; then
        echo "asauser: the screen at the time: $keep/$label-failure.png" >&2
    fi
    echo "asauser: the command's output:" >&2
    tail -n 40 "$keep/$label.log" >&2 || true
    echo "asauser ($label): $*" >&2
    exit 1
}

if [ $no_display = 0 ]; then
    mkdir "$work/fb"
    exec 3>"$work/displayfd"
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -fbdir "$work/fb" -nolisten tcp \
        >"$work/xvfb.log" 2>&1 &
    xvfb_pid=$!
    exec 3>&-
    display=""
    for _ in $(seq 600); do
        [ -s "$work/displayfd" ] && display="$(head -n1 "$work/displayfd")" && break
        kill -0 "$xvfb_pid" 2>/dev/null || break
        sleep 0.05
    done
    [ -n "$display" ] || { cat "$work/xvfb.log" >&2; die "Xvfb did not start"; }
    export DISPLAY=":$display"
    fb="$work/fb/Xvfb_screen0"
    openbox --sm-disable >"$work/wm.log" 2>&1 &
    wm_pid=$!
    for _ in $(seq 1200); do
        xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && break
        kill -0 "$wm_pid" 2>/dev/null || { cat "$work/wm.log" >&2; die "openbox did not start"; }
        sleep 0.05
    done
    "$@" >"$keep/$label.log" 2>&1 &
    cmd_pid=$!
else
    env -u DISPLAY "$@" >"$keep/$label.log" 2>&1 &
    cmd_pid=$!
    fb="$here/build-run/screen/Xvfb_screen0"
fi

# The program: the process named ksxt that the command started (directly, or under xvfb-run).
program_pid() {
    local pid
    for pid in $(pgrep -x ksxt); do
        local up=$pid
        while [ -n "$up" ] && [ "$up" -gt 1 ]; do
            [ "$up" = "$cmd_pid" ] && { echo "$pid"; return 0; }
            up="$(awk '/^PPid:/ { print $2 }' "/proc/$up/status" 2>/dev/null)" || break
        done
    done
    return 1
}

# The first wait covers the command's install and build: as long as it runs.
app=""
while [ -z "$app" ]; do
    kill -0 "$cmd_pid" 2>/dev/null || {
        wait "$cmd_pid" && status=0 || status=$?
        cmd_pid=""
        die "the command ended (status $status) before the program started"
    }
    app="$(program_pid)" || app=""
    sleep 0.2
done
if [ $no_display = 1 ]; then
    # The display xvfb-run gave the program, and the key to it.
    eval "$(tr '\0' '\n' <"/proc/$app/environ" | grep -E '^(DISPLAY|XAUTHORITY)=' | sed 's/^/export /')"
    [ -n "${DISPLAY:-}" ] || die "the program runs without a DISPLAY"
fi

# A visible window of the program of the size given, other than the one named.
window_of() { # WxH [except]
    local id geometry X Y WIDTH HEIGHT
    for id in $(xdotool search --all --onlyvisible --pid "$app" --name '.*' 2>/dev/null); do
        [ "$id" = "${2:-}" ] && continue
        geometry="$(xdotool getwindowgeometry --shell "$id" 2>/dev/null)" || continue
        eval "$geometry"
        [ "${WIDTH:-}x${HEIGHT:-}" = "$1" ] && { echo "$id"; return 0; }
    done
    return 1
}

# Waits up to 60 s for a window of the program, then for the screen to show it: its area of the
# screen file holds the window's drawing (many colours), the same in two reads in a row.
wait_shown() { # WxH what [except]
    local id="" geometry X Y WIDTH HEIGHT colours last="" now
    for _ in $(seq 600); do
        kill -0 "$app" 2>/dev/null || die "the program ended while waiting for $2"
        if [ -z "$id" ]; then
            id="$(window_of "$1" "${3:-}")" || id=""
        fi
        if [ -n "$id" ] && [ -e "$fb" ]; then
            geometry="$(xdotool getwindowgeometry --shell "$id" 2>/dev/null)" || { id=""; continue; }
            eval "$geometry"
            now="$(convert "xwd:$fb" -crop "${WIDTH}x${HEIGHT}+$X+$Y" +repage -format '%k %#' info: 2>/dev/null)" || now=""
            colours="${now%% *}"
            if [ -n "$now" ] && [ "${colours:-0}" -ge 64 ] && [ "$now" = "$last" ]; then
                echo "$id"
                return 0
            fi
            last="$now"
        fi
        sleep 0.1
    done
    die "$2 did not show on the screen within 60 s"
}

click() { # window x y (within the window)
    local geometry X Y WIDTH HEIGHT
    geometry="$(xdotool getwindowgeometry --shell "$1")" || die "a window to click is gone"
    eval "$geometry"
    xdotool mousemove $((X + $2)) $((Y + $3)) click 1
}

home="$(wait_shown 800x600 "the home window")"
convert "xwd:$fb" "$keep/$label-home.png"
click "$home" 783 17 # the ×, at the right of the window's own title bar
question="$(wait_shown 370x250 "the exit question" "$home")"
convert "xwd:$fb" "$keep/$label-exit-question.png"
# 确定. The program ends at once, and without a display xvfb-run ends the X server with it, so
# the click's own connection may break before xdotool is done: the command's status tells.
click "$question" 209 207 || true

for _ in $(seq 600); do
    kill -0 "$cmd_pid" 2>/dev/null || break
    sleep 0.1
done
kill -0 "$cmd_pid" 2>/dev/null && die "the command still runs 60 s after the exit question's 确定"
wait "$cmd_pid" && status=0 || status=$?
cmd_pid=""
[ "$status" = 0 ] || die "the command ended with status $status after 确定"
kill -0 "$app" 2>/dev/null && die "the program (pid $app) still runs after the command ended"
echo "asauser ($label): the home window showed, and 确定 of the exit question ended the program" \
    "cleanly (pictures: $keep/$label-home.png, $keep/$label-exit-question.png)"
