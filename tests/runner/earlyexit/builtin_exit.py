# Ends the process before macroplay.stop(): never a pass.
exit()
macroplay.stop()
