// SPDX-License-Identifier: BSD-3-Clause
// Genuine window-system input (an X server driven by xdotool): recorded
// without the window layer's copies of each event, replayed through the
// controller onto a changed window.
#include "enginefixture.h"
#include "kqtestmain.h"
#include "macro/keltaqtmacro.h"
#include "macro/macroplaycontrol.h"
#include "scopedenv.h"
#include "scriptinginterpreter.h"
#include "stderrcapture.h"

#include <pybind11/embed.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QListView>
#include <QProcess>
#include <QPushButton>
#include <QScrollBar>
#include <QStandardPaths>
#include <QStringListModel>
#include <QTabBar>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <memory>

namespace {

// Runs xdotool to completion and reports success only for exit code 0. QProcess::execute gives a
// negative result when the program cannot start or crashes.
bool xdotool(const QStringList &arguments)
{
    return QProcess::execute(QStringLiteral("xdotool"), arguments) == 0;
}

// xdotool moves the real pointer in screen coordinates, so the widget-local point is mapped to
// global first. Then it moves the pointer and clicks button 1.
bool clickAt(const QWidget *widget, const QPoint &pos)
{
    const QPoint global = widget->mapToGlobal(pos);
    return xdotool({ QStringLiteral("mousemove"), QString::number(global.x()), QString::number(global.y()),
        QStringLiteral("click"), QStringLiteral("1") });
}

} // namespace

class tst_RealInput : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void recordAndReplay();

private:
    // Created once in initTestCase and required to be ready; released in cleanupTestCase.
    std::unique_ptr<ScriptingInterpreter> m_python;
};

void tst_RealInput::initTestCase()
{
    // Real input needs the X platform plugin; on any other platform the whole test case is
    // skipped.
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        QSKIP("needs an X server (run by ctest under xvfb-run)");
    if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
        QSKIP("needs xdotool");
    m_python = std::make_unique<ScriptingInterpreter>();
    QVERIFY2(m_python->isReady(), qPrintable(m_python->error()));
}

void tst_RealInput::cleanupTestCase()
{
    m_python.reset();
}

void tst_RealInput::recordAndReplay()
{
    // The recorded script lives here until the end of the test, after the replay has finished.
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("real.py"));
    {
        // Scoped so the recording window is destroyed before the changed fixture is built for the
        // replay.
        EngineFixture f;
        f.move(0, 0);
        f.show();
        f.activateWindow();
        // The window must be active so that xdotool's clicks and typing reach it.
        QVERIFY(QTest::qWaitForWindowActive(&f));

        // After each xdotool action, the lambda waits for the widget to react before sending the
        // next one, so the events reach the file in session order.
        const bool recorded = recordToFile(file, [&] {
            QVERIFY(clickAt(f.button, f.button->rect().center()));
            QTRY_COMPARE(f.buttonClicks, 1);
            QVERIFY(clickAt(f.tabs, f.tabCentre(QStringLiteral("Pins"))));
            QTRY_COMPARE(f.tabs->tabText(f.tabs->currentIndex()), QStringLiteral("Pins"));
            QVERIFY(clickAt(f.list->viewport(), f.listItemCentre(QStringLiteral("gamma"))));
            QTRY_COMPARE(f.list->currentIndex().data().toString(), QStringLiteral("gamma"));
            QVERIFY(clickAt(f.table->viewport(), f.tableCellPoint(QStringLiteral("width R2"))));
            QTRY_VERIFY(f.table->currentItem() && f.table->currentItem()->text() == QLatin1String("width R2"));
            QVERIFY(clickAt(f.tree->viewport(),
                f.treeItemPoint({ QStringLiteral("Nets"), QStringLiteral("GND"), QStringLiteral("GND.1") }, 20)));
            QTRY_VERIFY(f.tree->currentItem() && f.tree->currentItem()->text(0) == QLatin1String("GND.1"));
            // The cursor is put at 2 only to read where its rectangle lies, then moved back to 0.
            // The click must then move it to 2, and the recorded press must carry lineEditCursor
            // 2.
            f.edit->setCursorPosition(2);
            const QPoint betweenBAndC(
                f.edit->inputMethodQuery(Qt::ImCursorRectangle).toRect().center().x(), f.edit->height() / 2);
            f.edit->setCursorPosition(0);
            QVERIFY(clickAt(f.edit, betweenBAndC));
            QTRY_VERIFY(f.edit->hasFocus() && f.edit->cursorPosition() == 2);
            QVERIFY(xdotool({ QStringLiteral("type"), QStringLiteral("xy") }));
            // Typing "xy" at cursor 2 in "abcdef" gives "abxycdef".
            QTRY_COMPARE(f.edit->text(), QStringLiteral("abxycdef"));
            QVERIFY(clickAt(f.scroll, f.scrollPageRight()));
            QTRY_COMPARE(f.scroll->value(), 10);
            QVERIFY(clickAt(f.check, QPoint(8, f.check->height() / 2)));
            QTRY_VERIFY(f.check->isChecked());
        });
        QVERIFY(recorded);
        // Recording must leave the fixture in the standard session's state before the script is
        // checked.
        QVERIFY(standardSessionMismatches(f).isEmpty());
    }

    const QList<macroplayEvent> events = readRecordedScript(file);
    // Only the widgets' copies of window-system input are written, never
    // the window layer's own.
    for (const macroplayEvent &event : events)
        QVERIFY2(!event.param(QStringLiteral("object")).contains(QLatin1String("QWidgetWindow")),
            qPrintable(event.formatEvent()));
    const QList<macroplayEvent> buttonPresses
        = eventsNamed(events, QStringLiteral("MouseButtonPress"), QStringLiteral("[1]okButton:QPushButton"));
    QCOMPARE(buttonPresses.size(), 1);
    QCOMPARE(buttonPresses.first().param(QStringLiteral("buttonText")), QStringLiteral("OK"));
    const QList<macroplayEvent> tabPresses
        = eventsNamed(events, QStringLiteral("MouseButtonPress"), QStringLiteral("[1]tabs:QTabBar"));
    QCOMPARE(tabPresses.size(), 1);
    QCOMPARE(tabPresses.first().param(QStringLiteral("tabText")), QStringLiteral("Pins"));
    // The X server sends a shortcut override ahead of every key press.
    const QString edit = QStringLiteral("[1]edit:QLineEdit");
    QCOMPARE(eventsNamed(events, QStringLiteral("ShortcutOverride"), edit).size(), 2);
    const QList<macroplayEvent> keys = eventsNamed(events, QStringLiteral("KeyPress"), edit);
    QCOMPARE(keys.size(), 2);
    QCOMPARE(keys.first().param(QStringLiteral("text")), QStringLiteral("x"));
    QCOMPARE(
        eventsNamed(events, QStringLiteral("MouseButtonPress"), edit).first().param(QStringLiteral("lineEditCursor")),
        QStringLiteral("2"));

    // The replay runs on a fixture built in its Changed form, not on the one that was recorded.
    EngineFixture changed(EngineFixture::Changed);
    changed.move(0, 0);
    changed.show();
    changed.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&changed));
    // Both guards last until the end of the test, so the AUTOTEST setting and the stderr capture
    // cover the whole playback.
    ScopedEnv autotest("AUTOTEST", "1");
    StderrCapture stderrCapture;
    // Playback returns 1 here; no failure reports are allowed, the changed window must end in the
    // standard session's state and nothing may reach stderr.
    QCOMPARE(macroplayControl::getInstance()->startPlayback(QFile::encodeName(file).constData()), 1);
    QVERIFY2(!macroplayControl::getInstance()->runFailed(),
        qPrintable(macroplayControl::getInstance()->failureReports().join('\n')));
    QVERIFY2(standardSessionMismatches(changed).isEmpty(), qPrintable(standardSessionMismatches(changed).join('\n')));
    QCOMPARE(stderrCapture.text(), QByteArray());
}

KQT_TEST_MAIN(tst_RealInput)
#include "tst_realinput.moc"
