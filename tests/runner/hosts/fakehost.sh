#!/bin/sh
# SPDX-License-Identifier: BSD-3-Clause
# A stand-in host for the runner's own tests: plays a "script" by running it
# with Python, so each test script decides what the host does (write a
# verdict or none, print, crash, start children, hang).
[ "$1" = --play ] && shift
exec python3 "$@"
