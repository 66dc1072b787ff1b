#!/usr/bin/env python3
"""Runs a host that does not write KQT_RESULT_FILE yet and writes the verdict
from its exit status, so the runner's tests with that host stay meaningful.
Used only when a probe shows the host writes no verdict file of its own."""
import os
import signal
import subprocess
import sys

host = subprocess.Popen(sys.argv[1:])
# The runner asks a hung host for evidence with SIGUSR1.
signal.signal(signal.SIGUSR1, lambda signum, frame: host.send_signal(signum))
status = host.wait()
result = os.environ.get('KQT_RESULT_FILE')
if result and not os.path.exists(result) and status in (0, 1):
    with open(result, 'w') as verdict:
        verdict.write('passed\n' if status == 0 else 'failed\n')
sys.exit(status if status >= 0 else 128 - status)
