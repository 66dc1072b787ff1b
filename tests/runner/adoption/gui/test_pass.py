# SPDX-License-Identifier: BSD-3-Clause
# markers: smoke
# Passes, with a helper module from beside it.
from helpers import finish_with_total

finish_with_total(sum(range(10)))
