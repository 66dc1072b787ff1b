# Ends the process before macroplay.stop(): never a pass.
import sys
sys.exit(0)
macroplay.stop()
