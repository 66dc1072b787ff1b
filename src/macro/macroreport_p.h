// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

// Output of the macro engine. Reports go to standard error verbatim, because
// test scripts and CI parse them; traces go to the "kqt.macro.replay"
// logging category, and only when the engine's debug level asks for them.
class KQMacroController;

namespace KQtMacroReport {

// The run that failures are noted for and whose script position reports
// name: the session's controller, set as the session is made.
void setRun(KQMacroController *run);

// A text as the 8-bit bytes scripts and reports use.
QByteArray bytes(const QString &text);

void writeStderr(const QByteArray &text);
void writeStderr(const QString &text);
void printStderr(const char *format, ...) Q_ATTRIBUTE_FORMAT_PRINTF(1, 2);

// A failure of the run, built where the problem is found.
struct Failure
{
    Failure(QString reported, QString forStderrOnly = {}, QString titleOfBox = {}, QString textOfBox = {})
        : report(std::move(reported))
        , stderrOnly(std::move(forStderrOnly))
        , boxTitle(std::move(titleOfBox))
        , boxText(std::move(textOfBox))
    {
    }
    // What the verdict notes and standard error shows: a "QT MACRO: <KIND>"
    // title line and its lines, or one "macroplay: ..." line.
    QString report;
    // What only standard error adds (the likely alternatives of a path).
    QString stderrOnly;
    // The message box's title and text, when they differ from the report's
    // first line and the rest.
    QString boxTitle;
    QString boxText;
};

// The one way a failure is told: noted for the verdict (and, in an
// unattended run, to end the run), then written to standard error in an
// unattended run, at every debug level, or shown in a box to the user.
void fail(const Failure &failure);
// A failure told on standard error in every run: a single line that never
// waits for an answer (the run ended; Python's own traceback).
void failOnStderr(const QString &report);

// A box the user answers while live input is let through to it.
void showBox(const QString &title, const QString &text);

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
