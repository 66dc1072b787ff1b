# SPDX-License-Identifier: BSD-3-Clause
# Waits with the event loop running, as a modal dialog nobody closes would:
# the host can still take its pictures when the runner asks.
macroplay.suspend(600000)
macroplay.stop()
