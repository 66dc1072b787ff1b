// SPDX-License-Identifier: BSD-3-Clause
#include "assertions/kqassert.h"
#include "assertions/kqassertconsoledialog.h"
#include "assertions/kqassertdialog.h"

#include "app/kqapplication.h"

#include "kqtestmain.h"
#include "modalanswerer.h"
#include "scopedenv.h"
#include "stderrcapture.h"

#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QLoggingCategory>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

#include <dlfcn.h>

// The ignore and log choices are process-wide; cleanup() resets the ignored
// ones and every test fails assertions of its own (its own file name).
namespace {

// Walks every top-level widget and keeps the assertion consoles that are visible. A console that
// still exists but is hidden does not count, so a result of one means exactly one console is on
// screen.
QList<KQ_ASSERT_console_dialog *> visibleConsoles()
{
    QList<KQ_ASSERT_console_dialog *> consoles;
    const QList<QWidget *> windows = QApplication::topLevelWidgets();
    for (QWidget *window : windows) {
        auto *console = qobject_cast<KQ_ASSERT_console_dialog *>(window);
        if (console && console->isVisible())
            consoles << console;
    }
    return consoles;
}

// Returns the text of each row in the list of the one shown console. With zero or several consoles
// shown it returns a single line giving the count, such as "2 consoles shown", so a failed
// comparison says what went wrong.
QStringList consoleEntries()
{
    const QList<KQ_ASSERT_console_dialog *> consoles = visibleConsoles();
    if (consoles.size() != 1)
        return { QStringLiteral("%1 consoles shown").arg(consoles.size()) };
    // Takes the first QListWidget found under the console as the list of ignored entries.
    QListWidget *list = consoles.first()->findChild<QListWidget *>();
    QStringList entries;
    for (int i = 0; i < list->count(); ++i)
        entries << list->item(i)->text();
    return entries;
}

// Returns the text of the dialog's only label. With any other number of labels it returns a note
// such as "(labels: 2)", which then shows up in the failed comparison.
QString message(QWidget *dialog)
{
    const QList<QLabel *> labels = dialog->findChildren<QLabel *>();
    return labels.size() == 1 ? labels.first()->text() : QStringLiteral("(labels: %1)").arg(labels.size());
}

// Finds a check box by its exact visible text and returns null when none matches.
QCheckBox *checkBox(QWidget *dialog, const QString &text)
{
    const QList<QCheckBox *> boxes = dialog->findChildren<QCheckBox *>();
    for (QCheckBox *box : boxes) {
        if (box->text() == text)
            return box;
    }
    return nullptr;
}

// Shared answers that press an assertion dialog's button by its label. Tests queue them on a
// ModalAnswerer, which applies them to the dialogs in the order they open.
const ModalAnswerer::Action ignore = ModalAnswerer::click(QStringLiteral("Ignore"));
const ModalAnswerer::Action ignoreType = ModalAnswerer::click(QStringLiteral("Ignore Type"));
const ModalAnswerer::Action ignoreAll = ModalAnswerer::click(QStringLiteral("Ignore All"));

} // namespace

class tst_KQAssert : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanup();
    void automatedRunLine_data();
    void automatedRunLine();
    void macroReportsExpressionFileAndLine();
    void showAssertsInAutomatedRun();
    void dialogContents();
    void ignoreOnceRetryAndFrame();
    void ignoreTypeIsPerIdentity();
    void ignoreAllUntilReset();
    void logType();
    void consoleShownOnce();
    void handlerHasPlainName();
    void errorHandlerStack();
    void setErrorHandler();

private:
    // Both variables are overridden for the whole life of the test object, so a test that does not
    // set AUTOTEST itself takes the dialog path. Tests that want the stderr line set AUTOTEST=1 in
    // a narrower ScopedEnv.
    ScopedEnv m_noAutotest { "AUTOTEST", QByteArray() };
    ScopedEnv m_noShowAsserts { "AUTOTEST_SHOW_ASSERTS", QByteArray() };
};

void tst_KQAssert::initTestCase()
{
    // Most tests answer real dialogs, so the application must have its GUI enabled.
    QVERIFY(theQApp && theQApp->isGuiEnabled());
}

// Forgets what the previous test ignored, the way a user would: through the
// console's reset button. Logging choices are kept; they are per assertion.
void tst_KQAssert::cleanup()
{
    // A modal dialog still open here would mean a test's queued answers did not match the
    // assertions it raised.
    QVERIFY(!QApplication::activeModalWidget());
    const QList<QWidget *> windows = QApplication::topLevelWidgets();
    for (QWidget *window : windows) {
        if (qobject_cast<KQ_ASSERT_console_dialog *>(window)) {
            // Hidden consoles still hold ignore choices, so each one is shown and reset through
            // its button as well.
            window->show();
            QTest::mouseClick(
                ModalAnswerer::button(window, QStringLiteral("Reset Ignored KQ_ASSERTs")), Qt::LeftButton);
        }
    }
    // Lets the work left over from the reset finish before the next test; ignoreAllUntilReset
    // shows that this work includes deleting a console.
    theQApp->processEvents();
}

// The rows cover a plain case, null expression and file texts (printed as nothing), a negative
// line number printed as it is, and percent signs that must come out unformatted.
void tst_KQAssert::automatedRunLine_data()
{
    QTest::addColumn<QByteArray>("expression");
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<int>("line");
    QTest::addColumn<QByteArray>("expected");
    QTest::newRow("x in alpha at 12") << QByteArray("x") << QByteArray("alpha") << 12
                                      << QByteArray("KQ_ASSERT : x (FILE alpha LINE 12)\n");
    QTest::newRow("null texts") << QByteArray() << QByteArray() << -3 << QByteArray("KQ_ASSERT :  (FILE  LINE -3)\n");
    QTest::newRow("percent signs verbatim") << QByteArray("a % b == 0") << QByteArray("src/%s.cpp") << 7
                                            << QByteArray("KQ_ASSERT : a % b == 0 (FILE src/%s.cpp LINE 7)\n");
}

// With AUTOTEST=1 the handler writes exactly one line to stderr and opens no dialog, so the
// answerer sees nothing.
void tst_KQAssert::automatedRunLine()
{
    QFETCH(QByteArray, expression);
    QFETCH(QByteArray, file);
    QFETCH(int, line);
    ScopedEnv autotest("AUTOTEST", "1");
    ModalAnswerer answerer;
    StderrCapture capture;
    // A null QByteArray is passed as nullptr, so the "null texts" row exercises the handler with
    // null pointers.
    KQ_ASSERT_handler(
        expression.isNull() ? nullptr : expression.constData(), file.isNull() ? nullptr : file.constData(), line);
    QTEST(capture.text(), "expected");
    QCOMPARE(answerer.seen(), QStringList());
}

void tst_KQAssert::macroReportsExpressionFileAndLine()
{
    ScopedEnv autotest("AUTOTEST", "1");
    StderrCapture capture;
    const int two = 2;
    // An assertion that holds writes nothing at all.
    KQ_ASSERT(two + 2 == 4);
    QCOMPARE(capture.text(), QByteArray());
    // __LINE__ + 1 is the line of the failing KQ_ASSERT just below, so the two lines must stay
    // next to each other.
    const int line = __LINE__ + 1;
    KQ_ASSERT(two + 2 == 5);
    QCOMPARE(capture.text(),
        QStringLiteral("KQ_ASSERT : two + 2 == 5 (FILE %1 LINE %2)\n")
            .arg(QString::fromLocal8Bit(__FILE__))
            .arg(line)
            .toLocal8Bit());
}

// With AUTOTEST_SHOW_ASSERTS=1 an automated run shows the dialog instead of printing the stderr
// line; the dialog's text reads "A KQ_ASSERT (expr) has occurred in file at line N".
void tst_KQAssert::showAssertsInAutomatedRun()
{
    ScopedEnv autotest("AUTOTEST", "1");
    ScopedEnv show("AUTOTEST_SHOW_ASSERTS", "1");
    ModalAnswerer answerer;
    QString shown;
    answerer.enqueue([&](QWidget *dialog) {
        shown = message(dialog);
        ignore(dialog);
    });
    StderrCapture capture;
    KQ_ASSERT_handler("x", "shown.cpp", 12);
    QCOMPARE(answerer.seen(), QStringList { "KQ_ASSERT" });
    QCOMPARE(shown, QStringLiteral("A KQ_ASSERT (x) has occurred in shown.cpp at line 12"));
    QCOMPARE(capture.text(), QByteArray());
}

void tst_KQAssert::dialogContents()
{
    // The log code given to the constructor decides which log box starts ticked; logAll ticks Log
    // All.
    KQ_ASSERT_dialog dialog(QStringLiteral("Some message"), KQ_ASSERT_dialog::logAll);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("KQ_ASSERT"));
    QStringList buttons;
    for (QPushButton *button : dialog.findChildren<QPushButton *>())
        buttons << button->text() + (button->isDefault() ? QStringLiteral(" (default)") : QString());
    QCOMPARE(buttons, (QStringList { "Ignore (default)", "Ignore Type", "Ignore All", "Retry", "Console" }));
    QCOMPARE(message(&dialog), QStringLiteral("Some message"));
    // The text contains <, > and &&, so the label must use plain text to show them as written and
    // not read them as markup.
    KQ_ASSERT_dialog markup(QStringLiteral("A KQ_ASSERT (a<b && c>d) has occurred"), KQ_ASSERT_dialog::logNone);
    QCOMPARE(markup.findChild<QLabel *>()->textFormat(), Qt::PlainText);
    QVERIFY(!checkBox(&dialog, QStringLiteral("Log Type"))->isChecked());
    QVERIFY(checkBox(&dialog, QStringLiteral("Log All"))->isChecked());

    // Log All wins over Log Type; closing without a button means "ignore".
    checkBox(&dialog, QStringLiteral("Log Type"))->setChecked(true);
    // Both outputs start at values other than the expected ones, so the comparisons prove that
    // getResponse wrote them.
    KQ_ASSERT_dialog::retCode_s response = KQ_ASSERT_dialog::retRetry;
    KQ_ASSERT_dialog::logCode_s log = KQ_ASSERT_dialog::logNone;
    dialog.getResponse(&response, &log);
    QCOMPARE(response, KQ_ASSERT_dialog::retIgnore);
    QCOMPARE(log, KQ_ASSERT_dialog::logAll);
    checkBox(&dialog, QStringLiteral("Log All"))->setChecked(false);
    // A null response pointer is accepted when only the log choice is wanted.
    dialog.getResponse(nullptr, &log);
    QCOMPARE(log, KQ_ASSERT_dialog::logType);

    KQ_ASSERT_dialog typed(QStringLiteral("m"), KQ_ASSERT_dialog::logType);
    QVERIFY(checkBox(&typed, QStringLiteral("Log Type"))->isChecked());
    QVERIFY(!checkBox(&typed, QStringLiteral("Log All"))->isChecked());
}

// The same assertion is answered five different ways: Ignore, Retry, closing the window, Escape
// and Ignore. The test checks that each answer leaves the next call free to show its dialog and
// that no console opens.
void tst_KQAssert::ignoreOnceRetryAndFrame()
{
    ModalAnswerer answerer;
    answerer.enqueue(ignore);
    answerer.enqueue(ModalAnswerer::click(QStringLiteral("Retry")));
    answerer.enqueue([](QWidget *dialog) { dialog->close(); });
    answerer.enqueue([](QWidget *dialog) { QTest::keyClick(dialog, Qt::Key_Escape); });
    answerer.enqueue(ignore);
    for (int i = 0; i < 5; ++i)
        KQ_ASSERT_handler("once", "once.cpp", 1);
    // None of these answers stops the next dialog.
    QCOMPARE(answerer.seen(), QStringList(5, QStringLiteral("KQ_ASSERT")));
    QCOMPARE(answerer.pendingActions(), 0);
    // Only Ignore Type and Ignore All add entries, so no console has been opened.
    QVERIFY(visibleConsoles().isEmpty());
}

void tst_KQAssert::ignoreTypeIsPerIdentity()
{
    ModalAnswerer answerer;
    QStringList messages;
    auto record = [&](const ModalAnswerer::Action &then) {
        return [&messages, then](QWidget *dialog) {
            messages << message(dialog);
            then(dialog);
        };
    };
    answerer.enqueue(record(ignoreType));
    answerer.enqueue(record(ignore));
    answerer.enqueue(record(ignore));
    KQ_ASSERT_handler("p", "beta.cpp", 5);
    KQ_ASSERT_handler("p", "beta.cpp", 5); // ignored
    KQ_ASSERT_handler("p", "beta.cpp", 6); // another line
    KQ_ASSERT_handler("q", "beta.cpp", 5); // another expression
    KQ_ASSERT_handler("p", "beta.cpp", 5); // still ignored
    QCOMPARE(messages,
        (QStringList { "A KQ_ASSERT (p) has occurred in beta.cpp at line 5",
            "A KQ_ASSERT (p) has occurred in beta.cpp at line 6",
            "A KQ_ASSERT (q) has occurred in beta.cpp at line 5" }));
    // Each console row reads "file : line : expression"; only the triple ignored by type is
    // listed.
    QCOMPARE(consoleEntries(), QStringList { "beta.cpp : 5 : p" });
}

// Ignore Type on a, then Ignore All on b. The third call is silenced by the type and the fourth by
// "all", so there are only two dialogs, and the console lists the type followed by the "** ALL **"
// row.
void tst_KQAssert::ignoreAllUntilReset()
{
    ModalAnswerer answerer;
    answerer.enqueue(ignoreType);
    answerer.enqueue(ignoreAll);
    KQ_ASSERT_handler("a", "gamma.cpp", 1);
    KQ_ASSERT_handler("b", "gamma.cpp", 2);
    KQ_ASSERT_handler("a", "gamma.cpp", 1);
    KQ_ASSERT_handler("c", "gamma.cpp", 3);
    QCOMPARE(answerer.seen(), QStringList(2, QStringLiteral("KQ_ASSERT")));
    QCOMPARE(consoleEntries(), (QStringList { "gamma.cpp : 1 : a", "** ALL **" }));

    // A QPointer becomes null when the console is deleted, which the test checks after the reset.
    QPointer<KQ_ASSERT_console_dialog> console = visibleConsoles().first();
    QTest::mouseClick(ModalAnswerer::button(console, QStringLiteral("Reset Ignored KQ_ASSERTs")), Qt::LeftButton);
    // The reset hides the console it was pressed on.
    QVERIFY(!console->isVisible());

    // Both the type and "all" are forgotten. An ignore made before the reset
    // console is gone opens a new console, which outlives the old one.
    answerer.enqueue(ignore);
    answerer.enqueue(ignoreType);
    KQ_ASSERT_handler("a", "gamma.cpp", 1);
    KQ_ASSERT_handler("c", "gamma.cpp", 3);
    // The count rises from two to four dialogs, so neither a nor c was silenced after the reset.
    QCOMPARE(answerer.seen(), QStringList(4, QStringLiteral("KQ_ASSERT")));
    theQApp->processEvents();
    // The old console is deleted once events are processed. The new console lists only c, because
    // a was answered with a plain Ignore.
    QVERIFY(!console);
    QCOMPARE(consoleEntries(), QStringList { "gamma.cpp : 3 : c" });
}

// Switching on the kqt.assert debug category turns a logged assertion into a debug message. Each
// QTest::ignoreMessage expects exactly one such message, so every call must log once.
void tst_KQAssert::logType()
{
    QLoggingCategory::setFilterRules(QStringLiteral("kqt.assert.debug=true"));
    const char *logged = "A KQ_ASSERT (t) has occurred in eps.cpp at line 1";
    ModalAnswerer answerer;
    bool preChecked = false;
    answerer.enqueue([](QWidget *dialog) {
        QVERIFY(!checkBox(dialog, QStringLiteral("Log Type"))->isChecked());
        QCheckBox *logTypeBox = checkBox(dialog, QStringLiteral("Log Type"));
        // On the indicator: the box may be wider than what it can be clicked on.
        const int middle = logTypeBox->height() / 2;
        // With middle being half the height, the click lands that far from the left and the top; a
        // 20-pixel-high box is clicked at (10, 10).
        QTest::mouseClick(logTypeBox, Qt::LeftButton, {}, QPoint(middle, middle));
        ignore(dialog);
    });
    // The second dialog records whether Log Type is already ticked, which shows the choice is
    // remembered for this assertion, and then answers Ignore Type.
    answerer.enqueue([&](QWidget *dialog) {
        preChecked = checkBox(dialog, QStringLiteral("Log Type"))->isChecked();
        ignoreType(dialog);
    });

    QTest::ignoreMessage(QtDebugMsg, logged);
    KQ_ASSERT_handler("t", "eps.cpp", 1); // shown, then logged
    QTest::ignoreMessage(QtDebugMsg, logged);
    KQ_ASSERT_handler("t", "eps.cpp", 1); // shown with "Log Type" ticked
    QTest::ignoreMessage(QtDebugMsg, logged);
    // Logging outlives the ignore: the assertion shows no dialog but is still logged.
    KQ_ASSERT_handler("t", "eps.cpp", 1); // ignored, still logged
    // Puts the filter rules back so later tests do not get kqt.assert debug output.
    QLoggingCategory::setFilterRules(QString());

    QVERIFY(preChecked);
    QCOMPARE(answerer.seen(), QStringList(2, QStringLiteral("KQ_ASSERT")));
}

// Console is pressed twice from the same dialog, then the dialog is answered with Ignore. Both
// presses must leave exactly one visible console, and it must be the same object.
void tst_KQAssert::consoleShownOnce()
{
    ModalAnswerer answerer;
    QList<QPointer<KQ_ASSERT_console_dialog>> afterEachPress;
    auto pressConsole = [&](QWidget *dialog) {
        QTest::mouseClick(ModalAnswerer::button(dialog, QStringLiteral("Console")), Qt::LeftButton);
        const QList<KQ_ASSERT_console_dialog *> consoles = visibleConsoles();
        QCOMPARE(consoles.size(), 1);
        afterEachPress << consoles.first();
    };
    answerer.enqueue(pressConsole);
    answerer.enqueue(pressConsole);
    answerer.enqueue(ignore);
    KQ_ASSERT_handler("u", "zeta.cpp", 1);
    // The assertion dialog stayed open through both presses.
    QCOMPARE(answerer.seen(), QStringList { "KQ_ASSERT" });
    QCOMPARE(answerer.pendingActions(), 0);
    QCOMPARE(afterEachPress.size(), 2);
    QVERIFY(afterEachPress.at(0));
    QCOMPARE(afterEachPress.at(0), afterEachPress.at(1));
    QCOMPARE(afterEachPress.at(0)->windowTitle(), QStringLiteral("KQ_ASSERT Console"));
}

void tst_KQAssert::handlerHasPlainName()
{
    // dlsym with RTLD_DEFAULT finds the handler by its unmangled name, so it has C linkage; the
    // address must match the function the test links to.
    void *symbol = dlsym(RTLD_DEFAULT, "KQ_ASSERT_handler");
    QVERIFY(symbol);
    QCOMPARE(symbol, reinterpret_cast<void *>(&KQ_ASSERT_handler));
}

void tst_KQAssert::errorHandlerStack()
{
    ScopedEnv autotest("AUTOTEST", "1");
    // Matches one "KQ_ASSERT : boom (FILE ... LINE n)" line with any file and any line number,
    // negative ones included.
    const QRegularExpression boomLine(QStringLiteral("^KQ_ASSERT : boom (\\(FILE .* LINE -?\\d+\\))\n$"));
    {
        StderrCapture capture;
        // After two pushes, warnings and critical messages go to the library's handler, which
        // prints the KQ_ASSERT line because AUTOTEST=1 is set.
        PUSH_QT_ERRORHANDLER();
        PUSH_QT_ERRORHANDLER();
        qWarning("boom");
        QTest::ignoreMessage(QtDebugMsg, "passed on");
        qDebug("passed on"); // below warnings: to the handler that was replaced
        POP_QT_ERRORHANDLER(); // the inner push: still the library's handler
        qCritical("boom");
        POP_QT_ERRORHANDLER();
        const QStringList lines = QString::fromLocal8Bit(capture.text()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        // Two lines come out, one from qWarning and one from qCritical; the debug message went to
        // the test's handler, not to stderr.
        QCOMPARE(lines.size(), 2);
        for (const QString &line : lines)
            QVERIFY2(boomLine.match(line + QLatin1Char('\n')).hasMatch(), qPrintable(line));
    }
    // Back to the test's own handler; more pops than pushes change nothing.
    POP_QT_ERRORHANDLER();
    // The test's own handler now takes the warning, consumes it through ignoreMessage and writes
    // nothing to the captured stderr.
    QTest::ignoreMessage(QtWarningMsg, "after");
    StderrCapture capture;
    qWarning("after");
    QCOMPARE(capture.text(), QByteArray());
}

void tst_KQAssert::setErrorHandler()
{
    ScopedEnv autotest("AUTOTEST", "1");
    // qInstallMessageHandler returns the handler it replaces, so installing null and reinstalling
    // the result reads the current handler without changing it.
    const QtMessageHandler testHandler = qInstallMessageHandler(nullptr);
    qInstallMessageHandler(testHandler);
    StderrCapture capture;
    // SET_QT_ERRORHANDLER installs the library's handler without the push and pop pairing; the
    // warning becomes a KQ_ASSERT line and the info message is passed on.
    SET_QT_ERRORHANDLER();
    qWarning("set");
    QTest::ignoreMessage(QtInfoMsg, "info passed on");
    qInfo("info passed on");
    // The test's handler is put back by hand before the check, so the check itself reports through
    // it.
    qInstallMessageHandler(testHandler);
    QVERIFY2(capture.text().startsWith("KQ_ASSERT : set (FILE "), capture.text().constData());
}

KQT_TEST_MAIN(tst_KQAssert)
#include "tst_kqassert.moc"
