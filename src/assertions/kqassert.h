// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include <QtGlobal>

#include "kqt_export.h"

// Assertions for host code.
//
// A failed KQ_ASSERT never aborts: in an interactive run it opens a modal
// KQ_ASSERT_dialog, where the failure can be ignored once, for every later
// failure of the same file, line and expression, or altogether, and logged.
// In automated runs ("AUTOTEST" set, "AUTOTEST_SHOW_ASSERTS" not) it writes
// one line to standard error instead, so no dialog blocks the run:
//   KQ_ASSERT : <expression> (FILE <file> LINE <line>)
#define KQ_ASSERT(expr) (Q_LIKELY(expr) ? static_cast<void>(0) : KQ_ASSERT_handler(#expr, __FILE__, __LINE__))

// Reports a failed assertion. Safe at any time on the GUI thread, also before
// the application object exists; from another thread, or without a
// QApplication, the report always goes to standard error.
extern "C" KQT_EXPORT void KQ_ASSERT_handler(const char *expression, const char *file, int line);

// A stack of Qt message handlers. PUSH installs the library's handler and
// remembers the one it replaces; POP reinstalls the handler remembered by the
// latest PUSH and does nothing when nothing is pushed; SET installs the
// library's handler without remembering anything.
//
// The library's handler reports Qt warnings, critical and fatal messages as
// failed assertions (the message text as the expression) and passes debug and
// info messages on to the handler it replaced.
KQT_EXPORT void PUSH_QT_ERRORHANDLER();
KQT_EXPORT void POP_QT_ERRORHANDLER();
KQT_EXPORT void SET_QT_ERRORHANDLER();
