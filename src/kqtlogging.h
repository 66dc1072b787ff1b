// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include <QLoggingCategory>

// The library's logging categories: private to the library, neither installed
// nor exported, and in a namespace of their own, so that a host's categories
// of the same names ("lcApp") and the library's never take each other's
// place. kqt.categories lists them for kdebugsettings.
//
// One category per area. Warnings are on by default, traces are off; switch
// them on with QT_LOGGING_RULES, for example "kqt.macro.*.debug=true".
namespace KQtLogging {
Q_DECLARE_LOGGING_CATEGORY(lcApp)
Q_DECLARE_LOGGING_CATEGORY(lcSettings)
Q_DECLARE_LOGGING_CATEGORY(lcMacro)
Q_DECLARE_LOGGING_CATEGORY(lcMacroRecord)
Q_DECLARE_LOGGING_CATEGORY(lcMacroLookup)
Q_DECLARE_LOGGING_CATEGORY(lcMacroReplay)
Q_DECLARE_LOGGING_CATEGORY(lcMacroScript)
Q_DECLARE_LOGGING_CATEGORY(lcAssert)
Q_DECLARE_LOGGING_CATEGORY(lcDialogs)
Q_DECLARE_LOGGING_CATEGORY(lcTables)
Q_DECLARE_LOGGING_CATEGORY(lcDesignTree)
} // namespace KQtLogging

// Library sources name the categories unqualified.
using namespace KQtLogging;
