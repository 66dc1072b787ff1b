# SPDX-License-Identifier: BSD-3-Clause
from helpers import finish_with_total

finish_with_total(sum(range(10)))
