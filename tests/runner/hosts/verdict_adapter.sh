#!/bin/sh
# Runs a host that does not write KQT_RESULT_FILE yet and writes the verdict
# from its exit status (0 passed, 1 failed; anything else leaves none), so
# the runner's tests with that host stay meaningful. Used only while a probe
# shows the host writes no verdict file of its own.
"$@" &
host=$!
# The runner asks a hung host for evidence with SIGUSR1.
trap 'kill -USR1 "$host"' USR1
while :; do
    wait "$host"
    status=$?
    # A trapped signal ends wait early; the host is still there.
    kill -0 "$host" 2>/dev/null || break
done
if [ -n "${KQT_RESULT_FILE:-}" ] && [ ! -e "$KQT_RESULT_FILE" ]; then
    case $status in
    0) echo passed >"$KQT_RESULT_FILE" ;;
    1) echo failed >"$KQT_RESULT_FILE" ;;
    esac
fi
exit "$status"
