# Ends the process before macroplay.stop(): never a pass.
raise SystemExit
macroplay.stop()
