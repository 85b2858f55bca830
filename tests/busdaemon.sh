#!/bin/sh
# The session bus daemon of tests/realdisplay.sh: it, and every service it starts (kwin_x11 starts
# kglobalaccel), writes nowhere, so that none of them holds the test's output open once the test
# has ended (ctest waits for that output to close, and a service that lingered made a passed
# entry run into its time limit). The address goes to dbus-run-session on a descriptor of its own.
exec dbus-daemon "$@" </dev/null >/dev/null 2>&1
