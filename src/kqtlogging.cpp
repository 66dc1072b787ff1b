// SPDX-License-Identifier: BSD-3-Clause
#include "kqtlogging.h"

namespace KQtLogging {
// Each category shows info, warning and critical messages by default and hides debug ones, because
// of QtInfoMsg; every name starts with "kqt.", and the macro ones with "kqt.macro.", so one rule
// can switch a whole group.
Q_LOGGING_CATEGORY(lcApp, "kqt.app", QtInfoMsg)
Q_LOGGING_CATEGORY(lcSettings, "kqt.settings", QtInfoMsg)
Q_LOGGING_CATEGORY(lcMacro, "kqt.macro", QtInfoMsg)
Q_LOGGING_CATEGORY(lcMacroRecord, "kqt.macro.record", QtInfoMsg)
Q_LOGGING_CATEGORY(lcMacroLookup, "kqt.macro.lookup", QtInfoMsg)
Q_LOGGING_CATEGORY(lcMacroReplay, "kqt.macro.replay", QtInfoMsg)
Q_LOGGING_CATEGORY(lcMacroScript, "kqt.macro.script", QtInfoMsg)
Q_LOGGING_CATEGORY(lcAssert, "kqt.assert", QtInfoMsg)
Q_LOGGING_CATEGORY(lcDialogs, "kqt.dialogs", QtInfoMsg)
Q_LOGGING_CATEGORY(lcTables, "kqt.tables", QtInfoMsg)
Q_LOGGING_CATEGORY(lcDesignTree, "kqt.designtree", QtInfoMsg)
} // namespace KQtLogging
