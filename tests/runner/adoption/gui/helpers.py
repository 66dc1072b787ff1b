# SPDX-License-Identifier: BSD-3-Clause
"""Shared steps of this suite: a helper module, not a test."""
import macroplay


def finish_with_total(total):
    assert total == 45, 'the total is %d, not 45' % total
    macroplay.stop()
