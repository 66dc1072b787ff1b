// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

// Output of the macro engine. Reports go to standard error verbatim, because
// test scripts and CI parse them; traces go to the "kqt.macro.replay"
// logging category, and only when the engine's debug level asks for them.
namespace KQtMacroReport {

// A text as the 8-bit bytes scripts and reports use.
QByteArray bytes(const QString &text);

void writeStderr(const QByteArray &text);
void printStderr(const char *format, ...) Q_ATTRIBUTE_FORMAT_PRINTF(1, 2);

// A replay report on standard error. A "NOT FOUND" report is also noted as
// a failure of the run (the event goes on with its recorded values, which
// may well miss); a "DUPLICATED" warning is not.
void reportNotFound(const QByteArray &text);
void reportWarning(const QByteArray &text);

// The script position of the running playback as "Line %d Event %d File %s\n"
// or, without the file, "Line %d Event %d\n".
QByteArray positionWithFile();
QByteArray position();

// True when nobody can answer a message box: an automated run ("AUTOTEST"),
// or a platform that shows no windows (offscreen, minimal) unless
// "KQT_MESSAGE_BOXES" asks for boxes all the same. Reports then go to
// standard error and the first failure ends the run.
bool unattended();

bool tracing(int level);
void trace(int level, const char *format, ...) Q_ATTRIBUTE_FORMAT_PRINTF(2, 3);
void traceText(int level, const QByteArray &text);

} // namespace KQtMacroReport
