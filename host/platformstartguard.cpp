// SPDX-License-Identifier: BSD-3-Clause
#include "platformstartguard.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <cstdio>
#include <unistd.h>
#include <utility>

namespace {

// A platform message held back until the guard ends, keeping just what is needed to replay it
// through qt_message_output.
struct HeldMessage
{
    QtMsgType type;
    QByteArray category;
    QString text;
};

// The message handler is process-wide, and so is what it holds.
struct GuardState
{
    const char *program = nullptr;
    std::function<void()> beforeExit;
    QtMessageHandler previous = nullptr;
    QList<HeldMessage> held;
};
// Set by the constructor and cleared by the destructor; handle() reads it on every message, so the
// handler is installed only while it is non-null.
GuardState *s_guard = nullptr;

// A null category is never the platform's; "qt.qpa.xcb" and any other category starting with
// "qt.qpa" are.
bool fromPlatform(const char *category)
{
    return category && qstrncmp(category, "qt.qpa", 6) == 0;
}

// What the platform said before Qt gave up, in one line with a way out.
QString cause()
{
    // Whether DISPLAY is set chooses the wording: unset gives "DISPLAY is not set", set names its
    // value.
    const QByteArray display = qgetenv("DISPLAY");
    for (const HeldMessage &message : std::as_const(s_guard->held)) {
        if (message.category == "qt.qpa.xcb"
            && message.text.startsWith(QLatin1String("could not connect to display"))) {
            return (display.isEmpty() ? QStringLiteral("no display: DISPLAY is not set")
                                      : QStringLiteral("no display: cannot connect to the X display %1")
                                            .arg(QString::fromLocal8Bit(display)))
                + QStringLiteral("; add -platform offscreen, or set QT_QPA_PLATFORM=offscreen, to run without one");
        }
    }
    // Without the X connection message, the first held message names the cause; with nothing held,
    // a fixed phrase is used.
    const QString said = s_guard->held.isEmpty() ? QStringLiteral("no platform plugin could be initialised")
                                                 : s_guard->held.constFirst().text.trimmed();
    return QStringLiteral("the Qt platform cannot start: %1; add -platform offscreen, or set "
                          "QT_QPA_PLATFORM=offscreen, to run without a display")
        .arg(said);
}

void handle(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    // The fatal platform message ends the process here, before Qt's own abort; held warnings are
    // not printed, since cause() sums them up.
    if (type == QtFatalMsg && text.contains(QLatin1String("platform plugin"))) {
        // Nothing of the program has run, and nothing can be cleaned up.
        std::fprintf(stderr, "%s: %s\n", s_guard->program, cause().toLocal8Bit().constData());
        if (s_guard->beforeExit)
            s_guard->beforeExit();
        // _exit() skips stdio's own flushing, so the streams are flushed first.
        std::fflush(nullptr);
        ::_exit(2);
    }
    // Platform messages of every type other than that fatal one are held, not passed on.
    if (fromPlatform(context.category)) {
        s_guard->held.append({ type, context.category, text });
        return;
    }
    s_guard->previous(type, context, text);
}

} // namespace

PlatformStartGuard::PlatformStartGuard(const char *program, std::function<void()> beforeExit)
{
    // One guard at a time: a second would replace the state the installed handler reads.
    Q_ASSERT(!s_guard);
    s_guard = new GuardState { program, std::move(beforeExit), nullptr, {} };
    s_guard->previous = qInstallMessageHandler(handle);
}

PlatformStartGuard::~PlatformStartGuard()
{
    // The old handler is restored first, so the replayed messages below go through it and not back
    // into handle().
    qInstallMessageHandler(s_guard->previous);
    // The list is moved out because the state it lives in is freed before the replay.
    const QList<HeldMessage> held = std::move(s_guard->held);
    delete std::exchange(s_guard, nullptr);
    for (const HeldMessage &message : held) {
        // Only the category survives holding; file, line and function are empty in the rebuilt
        // context.
        const QMessageLogContext context(nullptr, 0, nullptr, message.category.constData());
        qt_message_output(message.type, context, message.text);
    }
}
