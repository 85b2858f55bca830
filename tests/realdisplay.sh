#!/bin/sh
# Runs a test program's real-window tests on the display xvfb-run gave it, under the window
# manager named by the first argument: "none", "openbox", "xfwm4" or "icewm". The tests read
# KSXT_WINDOW_MANAGER to know which.
set -u
wm=$1
shift
# xfwm4 reads its settings through a session bus, and does not start without one.
if [ "$wm" = xfwm4 ] && [ -z "${KSXT_SESSION_BUS:-}" ]; then
    KSXT_SESSION_BUS=1 exec dbus-run-session -- "$0" "$wm" "$@"
fi
wm_pid=
case "$wm" in
none) ;;
openbox) openbox --sm-disable >/dev/null 2>&1 & wm_pid=$! ;;
# Without its compositor: the virtual display has no GL, and the tests read the X server's own
# stacking.
xfwm4) xfwm4 --compositor=off --sm-client-disable >/dev/null 2>&1 & wm_pid=$! ;;
icewm) icewm >/dev/null 2>&1 & wm_pid=$! ;;
*)
    echo "unknown window manager: $wm" >&2
    exit 2
    ;;
esac
if [ -n "$wm_pid" ]; then
    # The tests need the manager in charge before their first window maps.
    tries=0
    until xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"; do
        tries=$((tries + 1))
        if [ $tries -gt 200 ]; then
            echo "$wm did not start" >&2
            kill "$wm_pid" 2>/dev/null
            exit 1
        fi
        sleep 0.05
    done
fi
KSXT_WINDOW_MANAGER=$wm QT_QPA_PLATFORM=xcb "$@"
rc=$?
[ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null
exit $rc
