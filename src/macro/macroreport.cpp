// SPDX-License-Identifier: BSD-3-Clause
#include "macroreport_p.h"

#include "app/kq8bittext.h"
#include "app/kqapplication.h"
#include "app/kqrunenvironment.h"
#include "kqtlogging.h"
#include "macro/keltaqtmacro.h"
#include "macro/macrocontroller_p.h"

#include <QGuiApplication>
#include <QMessageBox>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>

namespace {

QByteArray vformat(const char *format, va_list args)
{
    // The length is measured on a copy of the argument list because a va_list can be walked only
    // once, and the second vsnprintf below needs the original.
    va_list copy;
    va_copy(copy, args);
    const int size = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    // A negative result means the format failed; that and an empty result both give an empty
    // array.
    if (size <= 0)
        return QByteArray();
    QByteArray out(size, '\0');
    // The size passed counts the terminating NUL: "Line %d" with 7 makes 6 bytes, so vsnprintf
    // gets 7 and the seventh lands in the array's own terminator slot.
    std::vsnprintf(out.data(), size_t(size) + 1, format, args);
    return out;
}

// The run failures are noted for; its script position is the one reports name.
KQMacroController *s_run = nullptr;

QByteArray scriptPosition(bool withFile)
{
    const int line = s_run ? s_run->currentScriptLine() : 0;
    const int event = s_run ? s_run->playEventNum() : 0;
    QByteArray text = "Line " + QByteArray::number(line) + " Event " + QByteArray::number(event);
    if (withFile)
        text += " File " + KQ8BitText::fromUnicode(s_run ? s_run->fileName() : QString());
    return text + "\n";
}

void noteForRun(const QString &report)
{
    if (s_run)
        s_run->noteFailure(report);
}

} // namespace

namespace KQtMacroReport {

void setRun(KQMacroController *run)
{
    s_run = run;
}

QByteArray bytes(const QString &text)
{
    return KQ8BitText::fromUnicode(text);
}

void writeStderr(const QByteArray &text)
{
    std::fwrite(text.constData(), 1, size_t(text.size()), stderr);
    std::fflush(stderr);
}

void printStderr(const char *format, ...)
{
    va_list args;
    va_start(args, format);
    const QByteArray text = vformat(format, args);
    va_end(args);
    writeStderr(text);
}

void writeStderr(const QString &text)
{
    writeStderr(bytes(text));
}

void fail(const Failure &failure)
{
    noteForRun(failure.report);
    // In an unattended run nobody can answer a box, so the report and its stderr-only lines go to
    // standard error instead.
    if (unattended()) {
        writeStderr(failure.report + failure.stderrOnly);
        return;
    }
    if (!failure.boxTitle.isEmpty()) {
        showBox(failure.boxTitle, failure.boxText);
        return;
    }
    // Without a box title of its own, the trimmed report is split at its first newline into title
    // and text; a one-line report gets an empty title and becomes the whole text.
    const QString report = failure.report.trimmed();
    const qsizetype end = report.indexOf(QLatin1Char('\n'));
    showBox(end < 0 ? QString() : report.left(end), end < 0 ? report : report.mid(end + 1));
}

void failOnStderr(const QString &report)
{
    writeStderr(report);
    noteForRun(report);
}

void showBox(const QString &title, const QString &text)
{
    KQApplicationHooks *hooks = KQApplicationHooks::instance();
    // Live input is let through while the box waits, and the value setBlockLiveInput returned is
    // put back afterwards; with no hooks nothing changes.
    const bool blocked = hooks && hooks->setBlockLiveInput(false);
    QMessageBox::information(nullptr, title, text, QMessageBox::Ok);
    if (hooks)
        hooks->setBlockLiveInput(blocked);
}

QByteArray positionWithFile()
{
    return scriptPosition(true);
}

QByteArray position()
{
    return scriptPosition(false);
}

bool unattended()
{
    if (KQRunEnvironment::automated())
        return true;
    // Boxes asked for explicitly, or an application that is not a QGuiApplication, count as
    // attended before the platform name is read.
    if (KQRunEnvironment::messageBoxesWanted() || !qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return false;
    const QString platform = QGuiApplication::platformName();
    return platform == QLatin1String("offscreen") || platform == QLatin1String("minimal");
}

bool tracing(int level)
{
    return KeltaQtMacro::debugLevel() >= level && lcMacroReplay().isDebugEnabled();
}

void trace(int level, const char *format, ...)
{
    // Checked before formatting, so a call that is not traced does no vsnprintf work.
    if (!tracing(level))
        return;
    va_list args;
    va_start(args, format);
    const QByteArray text = vformat(format, args);
    va_end(args);
    traceText(level, text);
}

void traceText(int level, const QByteArray &text)
{
    if (!tracing(level))
        return;
    QByteArray line = text;
    // Trailing newlines are dropped because each debug message already ends its own line.
    while (line.endsWith('\n'))
        line.chop(1);
    qCDebug(lcMacroReplay).noquote() << KQ8BitText::toUnicode(line);
}

} // namespace KQtMacroReport
