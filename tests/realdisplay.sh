#!/bin/sh
# Runs a test program's real-window tests on the display xvfb-run gave it, under the window
# manager named by the first argument: "none", "openbox", "xfwm4", "icewm", "mutter" or "kwin_x11".
# The tests read KSXT_WINDOW_MANAGER to know which.
set -u
wm=$1
shift
# Everything here draws on the X display, the managers and their services too (kwin_x11 is a Qt
# program): the offscreen platform the other tests run on would leave them without a screen.
export QT_QPA_PLATFORM=xcb
# xfwm4 reads its settings through a session bus, and does not start without one; mutter and
# kwin_x11, which speak to the rest of their desktops there, neither.
case "$wm" in
xfwm4 | mutter | kwin_x11)
    if [ -z "${KSXT_SESSION_BUS:-}" ]; then
        KSXT_SESSION_BUS=1 exec dbus-run-session --dbus-daemon="$(dirname "$0")/busdaemon.sh" \
            -- "$0" "$wm" "$@"
    fi
    ;;
esac
# Each wait below is for as long as the thing waited for takes on a loaded machine, up to a limit
# well past the slowest seen (seconds of the clock, not a count of tries: each try takes longer
# on a loaded machine too).
limit=90
# A manager started before the X server answers gives up at once: waited for first (a loaded
# machine may be slow to bring the server up).
started=$(date +%s)
until xprop -root _NET_SUPPORTING_WM_CHECK >/dev/null 2>&1; do
    if [ $(($(date +%s) - started)) -ge "$limit" ]; then
        echo "the X display ${DISPLAY:-} does not answer within ${limit} s" >&2
        exit 1
    fi
    sleep 0.05
done
# The manager's own output, shown when it does not start, and its settings.
scratch=$(mktemp -d "${TMPDIR:-/tmp}/ksxt-$wm.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
wm_log=$scratch/output
wm_pid=
start_manager() {
    case "$wm" in
    none) ;;
    openbox) openbox --sm-disable >"$wm_log" 2>&1 & wm_pid=$! ;;
    # Without its compositor: the virtual display has no GL, and the tests read the X server's
    # own stacking.
    xfwm4) xfwm4 --compositor=off --sm-client-disable >"$wm_log" 2>&1 & wm_pid=$! ;;
    icewm) icewm >"$wm_log" 2>&1 & wm_pid=$! ;;
    # It always composites, drawing with the software renderer on the virtual display; its
    # settings (a file of its own, read without a settings service) switch its animations off,
    # so a window is on the screen as soon as it maps.
    mutter)
        mkdir -p "$scratch/glib-2.0/settings"
        printf '[org/gnome/desktop/interface]\nenable-animations=false\n' \
            >"$scratch/glib-2.0/settings/keyfile"
        GSETTINGS_BACKEND=keyfile XDG_CONFIG_HOME=$scratch \
            mutter --x11 --replace --sm-disable >"$wm_log" 2>&1 &
        wm_pid=$!
        ;;
    # It composites too; its settings (files of its own) switch the animations off, and its
    # frames are the Breeze decoration's (kwin-style-breeze).
    kwin_x11)
        mkdir -p "$scratch/kde"
        printf '[KDE]\nAnimationDurationFactor=0\n' >"$scratch/kde/kdeglobals"
        printf '[org.kde.kdecoration2]\nlibrary=org.kde.breeze\ntheme=Breeze\n' \
            >"$scratch/kde/kwinrc"
        XDG_CONFIG_HOME=$scratch/kde kwin_x11 --replace >"$wm_log" 2>&1 &
        wm_pid=$!
        ;;
    *)
        echo "unknown window manager: $wm" >&2
        exit 2
        ;;
    esac
}
start_manager
if [ -n "$wm_pid" ]; then
    # The tests need the manager in charge before their first window maps. It may take long to
    # start on a loaded machine (the first run on a fresh one reads every font and setting):
    # waited for as long as it runs. One that exits at once is started again, twice at most: on
    # a loaded machine openbox and mutter each failed once to open a display that had just
    # answered.
    starts=1
    started=$(date +%s)
    until xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"; do
        waited=$(($(date +%s) - started))
        if ! kill -0 "$wm_pid" 2>/dev/null && [ "$starts" -lt 3 ] \
            && [ "$waited" -lt "$limit" ]; then
            wait "$wm_pid"
            echo "$wm exited with status $? after ${waited} s; started again. Its output:" >&2
            cat "$wm_log" >&2
            starts=$((starts + 1))
            start_manager
            continue
        fi
        if ! kill -0 "$wm_pid" 2>/dev/null || [ "$waited" -ge "$limit" ]; then
            if kill -0 "$wm_pid" 2>/dev/null; then
                echo "$wm did not start within ${limit} s; its output:" >&2
                kill "$wm_pid" 2>/dev/null
            else
                wait "$wm_pid"
                echo "$wm did not start: it exited with status $? after ${waited} s; its output:" >&2
            fi
            cat "$wm_log" >&2
            exit 1
        fi
        sleep 0.05
    done
fi
# The tests close windows by the manager's Alt+F4, which it takes only once its key bindings are
# in place: kwin_x11 binds its keys through a service of the session bus that starts with it, and
# the first key sent after the start (xdotool's, through the X server's test keyboard) changes the
# keyboard mapping, upon which mutter and that service let go of their bindings and grab them
# again; a key sent meanwhile went to the focused window. Waited for as an Alt+F4 closing a window
# of this script's own, sent again each second until one has (kwin_x11's close comes through the
# bus, a while after the key).
# A window mapped while the manager is still starting may never be shown: openbox, under load,
# left the window's map request unanswered for good. A probe window not shown after a while is
# put up afresh, waiting longer each time (a loaded machine may be slow to start the probe too).
if [ -n "$wm_pid" ]; then
    start_probe() {
        xmessage -name ksxt-ready -buttons '' ready >/dev/null 2>&1 &
        probe_pid=$!
        probe_started=$(date +%s)
    }
    start_probe
    probes=1
    started=$(date +%s)
    # What the tries met, told when none closed the window.
    found=0
    activated=0
    while kill -0 "$probe_pid" 2>/dev/null; do
        now=$(date +%s)
        if [ $((now - started)) -ge "$limit" ]; then
            echo "$wm closed no window on Alt+F4 within ${limit} s ($probes windows put up," \
                "found shown $found times, activated and sent the key $activated times);" \
                "its output:" >&2
            kill "$probe_pid" "$wm_pid"
            cat "$wm_log" >&2
            exit 1
        fi
        id=$(xdotool search --onlyvisible --name '^ksxt-ready$' 2>/dev/null | head -n 1)
        if [ -n "$id" ]; then
            found=$((found + 1))
            timeout 20 xdotool windowactivate --sync "$id" key alt+F4 2>/dev/null \
                && activated=$((activated + 1))
            polls=0
            while [ "$polls" -lt 20 ] && kill -0 "$probe_pid" 2>/dev/null; do
                sleep 0.05
                polls=$((polls + 1))
            done
        elif [ $((now - probe_started)) -ge $((5 * probes)) ]; then
            kill "$probe_pid" 2>/dev/null
            wait "$probe_pid" 2>/dev/null
            start_probe
            probes=$((probes + 1))
        else
            sleep 0.05
        fi
    done
    wait "$probe_pid"
fi
KSXT_WINDOW_MANAGER=$wm QT_QPA_PLATFORM=xcb "$@"
rc=$?
[ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null
exit $rc
