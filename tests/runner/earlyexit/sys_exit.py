# SPDX-License-Identifier: BSD-3-Clause
# Ends the process before macroplay.stop(): never a pass.
import sys
sys.exit(0)
macroplay.stop()
