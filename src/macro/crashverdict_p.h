// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include <QString>

// A run that passed leaves "passed" in its verdict file, and the process
// may still crash after it (the script's code after its stop, the program's
// shutdown). The exit status then tells of the crash, and so must the
// verdict: once armed, a fatal signal rewrites the verdict as failed before
// the process ends the way it would have.
namespace KQtCrashVerdict {

// Watches for fatal signals until disarm(); `verdictFile` is the file the
// passed verdict was written to.
void arm(const QString &verdictFile);
void disarm();

} // namespace KQtCrashVerdict
