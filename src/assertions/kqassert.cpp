// SPDX-License-Identifier: BSD-3-Clause
#include "kqassert.h"

#include "app/kq8bittext.h"
#include "app/kqapplication.h"
#include "app/kqrunenvironment.h"
#include "kqassert_p.h"
#include "kqassertconsoledialog.h"
#include "kqassertdialog.h"
#include "kqtlogging.h"

#include <QApplication>
#include <QPointer>
#include <QThread>
#include <QVector>

#include <atomic>
#include <cstdio>

KQAssertState &kqAssertState()
{
    static KQAssertState state;
    return state;
}

KQ_ASSERT_console_dialog *kqAssertConsole()
{
    KQAssertState &state = kqAssertState();
    // Created on first use and kept in the shared state, so every ignored assertion is listed in
    // the one console.
    if (!state.console)
        state.console = new KQ_ASSERT_console_dialog;
    return state.console;
}

namespace {

// A dialog needs a widget application and its thread; anything else gets the
// standard-error line, whatever the environment asks for.
bool useDialog()
{
    const auto *app = qobject_cast<QApplication *>(QCoreApplication::instance());
    if (!app || QThread::currentThread() != app->thread())
        return false;
    // An interactive windowed run asks; otherwise only AUTOTEST_SHOW_ASSERTS opens a dialog, even
    // in a windowless or automated run.
    if (theQApp && theQApp->isGuiEnabled() && !KQRunEnvironment::automated())
        return true;
    return KQRunEnvironment::showAsserts();
}

void appendToConsole(const QString &entry)
{
    KQ_ASSERT_console_dialog *console = kqAssertConsole();
    console->addIgnoreList(entry);
    console->show();
}

void askUser(const QString &identity, const QString &message)
{
    KQAssertState &state = kqAssertState();
    // The dialog's log choice starts from what was chosen before: everything, this assertion, or
    // nothing.
    const KQ_ASSERT_dialog::logCode_s initialLog = state.logAll ? KQ_ASSERT_dialog::logAll
        : state.logged.contains(identity)                       ? KQ_ASSERT_dialog::logType
                                                                : KQ_ASSERT_dialog::logNone;
    // Remembered so that focus can go back to the window that was active before the dialog took
    // it.
    const QPointer<QWidget> foreground = QApplication::activeWindow();

    QPointer<KQ_ASSERT_dialog> dialog = new KQ_ASSERT_dialog(message, initialLog);
    dialog->setDeleteOnClose(false);
    dialog->exec();
    // The QPointer turns null if something destroyed the dialog during its nested exec() loop;
    // then no response is read and the state stays as it was.
    if (!dialog)
        return;
    KQ_ASSERT_dialog::retCode_s response = KQ_ASSERT_dialog::retIgnore;
    KQ_ASSERT_dialog::logCode_s log = KQ_ASSERT_dialog::logNone;
    dialog->getResponse(&response, &log);
    delete dialog;

    if (foreground)
        foreground->activateWindow();

    if (log == KQ_ASSERT_dialog::logType)
        state.logged.insert(identity);
    else if (log == KQ_ASSERT_dialog::logAll)
        state.logAll = true;

    // An ignored assertion is keyed by its identity, so the same file, line and expression never
    // asks again.
    if (response == KQ_ASSERT_dialog::retIgnoreType) {
        state.ignored.insert(identity);
        appendToConsole(identity);
    } else if (response == KQ_ASSERT_dialog::retIgnoreAll) {
        state.ignoreAll = true;
        appendToConsole(QStringLiteral("** ALL **"));
    }
}

} // namespace

void KQ_ASSERT_handler(const char *expression, const char *file, int line)
{
    const char *expr = expression ? expression : "";
    const char *where = file ? file : "";
    if (!useDialog()) {
        std::fprintf(stderr, "KQ_ASSERT : %s (FILE %s LINE %d)\n", expr, where, line);
        std::fflush(stderr);
        return;
    }

    const QString exprText = KQ8BitText::toUnicode(expr);
    const QString fileText = KQ8BitText::toUnicode(where);
    const QString lineText = QString::number(line);
    // An identity such as "a.cpp : 12 : x > 0" keys the ignore and log sets.
    const QString identity = fileText + QStringLiteral(" : ") + lineText + QStringLiteral(" : ") + exprText;
    const QString message = QStringLiteral("A KQ_ASSERT (") + exprText + QStringLiteral(") has occurred in ") + fileText
        + QStringLiteral(" at line ") + lineText;

    const KQAssertState &state = kqAssertState();
    // Ignoring is checked before asking and logging after it, so a log choice made in this very
    // dialog already logs this occurrence.
    if (!state.ignoreAll && !state.ignored.contains(identity))
        askUser(identity, message);
    if (state.logAll || state.logged.contains(identity))
        qCDebug(lcAssert).noquote() << message;
}

namespace {

struct ErrorHandlerStack
{
    QVector<QtMessageHandler> replaced; // by each PUSH, innermost last
    // Receives what the library's handler passes on; read from any thread.
    std::atomic<QtMessageHandler> outer { nullptr };
};

ErrorHandlerStack &errorHandlers()
{
    static ErrorHandlerStack stack;
    return stack;
}

// Set while a message is being reported, so a message raised by the report
// itself (its dialog, say) goes to the outer handler instead of recursing.
thread_local bool reportingMessage = false;

void libraryMessageHandler(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    const QtMessageHandler outer = errorHandlers().outer.load();
    // Debug and info messages, and any message raised while another is being reported, go to the
    // outer handler, and are dropped when there is none.
    if (type == QtDebugMsg || type == QtInfoMsg || reportingMessage) {
        if (outer)
            outer(type, context, message);
        return;
    }
    reportingMessage = true;
    // Warnings, criticals and fatals become assertions keyed by their source location; a null
    // context.file becomes an empty string in KQ_ASSERT_handler.
    KQ_ASSERT_handler(KQ8BitText::fromUnicode(message).constData(), context.file, context.line);
    reportingMessage = false;
}

QtMessageHandler installLibraryHandler()
{
    const QtMessageHandler previous = qInstallMessageHandler(libraryMessageHandler);
    // Installing over itself would point outer back at the library handler and make it recurse, so
    // the earlier outer is kept.
    if (previous != libraryMessageHandler)
        errorHandlers().outer.store(previous);
    return previous;
}

} // namespace

void PUSH_QT_ERRORHANDLER()
{
    // Each push records what it replaced so that pops restore in reverse order; a push over the
    // library handler records the library handler itself.
    errorHandlers().replaced.append(installLibraryHandler());
}

void POP_QT_ERRORHANDLER()
{
    ErrorHandlerStack &stack = errorHandlers();
    // An unmatched pop does nothing.
    if (stack.replaced.isEmpty())
        return;
    qInstallMessageHandler(stack.replaced.takeLast());
}

void SET_QT_ERRORHANDLER()
{
    // Installs without recording anything, so no pop restores what it replaced.
    installLibraryHandler();
}
