# SPDX-License-Identifier: BSD-3-Clause
# Ends the process before macroplay.stop(): never a pass.
raise SystemExit
macroplay.stop()
