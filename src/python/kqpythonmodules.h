// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include <QString>

#include "kqt_export.h"

// Installs the Python modules that scripts use into a running interpreter:
// "macroplay" (bound in __main__, so recorded scripts need no import),
// "mv_autotest", and "kqt" for scripts written by hand (made on its first
// import). Call once after the KQApplication exists and the host has
// initialised Python. C++ failures inside the modules reach scripts as Python
// exceptions with a clear message; uncaught script exceptions are noted as
// run failures (macroplayControl::runFailed()).
class KQT_EXPORT KQPythonModules
{
public:
    static bool install(QString *error = nullptr);
};
