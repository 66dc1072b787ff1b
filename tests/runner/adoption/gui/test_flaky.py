# SPDX-License-Identifier: BSD-3-Clause
# Fails the first time it plays in a run of the suite and passes the next:
# the folder in KQT_ADOPTION_STATE remembers the first attempt.
import os

mark = os.path.join(os.environ['KQT_ADOPTION_STATE'], 'flaky-played-once')
if not os.path.exists(mark):
    open(mark, 'w').close()
    raise AssertionError('first attempt fails')
macroplay.stop()
