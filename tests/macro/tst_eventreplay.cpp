// SPDX-License-Identifier: BSD-3-Clause
// Replay: recorded events played with playQTEvent onto a fresh window, also
// one whose layout changed; failure answers and reports; pacing.
#include "enginefixture.h"
#include "kqtestmain.h"
#include "listbox/q3listbox.h"
#include "macro/keltaqtmacro.h"
#include "macro/macroplaycontrol.h"
#include "scopedenv.h"
#include "stderrcapture.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStringListModel>
#include <QTabBar>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>

#include <memory>

// Registers play_result_t with the meta-type system so it can be a QTest data column
// (addColumn<play_result_t>) and be read back with QFETCH.
Q_DECLARE_METATYPE(play_result_t)

namespace {

// Delivers each context-menu event itself and closes a pop-up it left open
// (one that runs its own loop is closed from inside that loop).
class PopupCloser : public QObject
{
public:
    // Installs itself on the application object, so every context-menu event in the process passes
    // through eventFilter while this object lives.
    PopupCloser() { QCoreApplication::instance()->installEventFilter(this); }

    // Swallows the original delivery (returns true) after sending the same event to its target
    // itself, so the close of a pop-up happens right after the handler returns. The m_delivering
    // guard lets that re-sent event pass straight through; without it, sendEvent would re-enter
    // this filter with no end.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::ContextMenu || m_delivering)
            return false;
        m_delivering = true;
        QCoreApplication::sendEvent(watched, event);
        m_delivering = false;
        if (QWidget *popup = QApplication::activePopupWidget())
            popup->close();
        return true;
    }

private:
    // True only while eventFilter is re-sending a context-menu event.
    bool m_delivering = false;
};

using Params = QHash<QString, QString>;

// Builds a "QT" event with one addParam call per key, in QHash iteration order, which is
// unspecified.
macroplayEvent qtEvent(const Params &params)
{
    macroplayEvent event(QStringLiteral("QT"));
    for (auto it = params.cbegin(); it != params.cend(); ++it)
        event.addParam(it.key(), it.value());
    return event;
}

// Every path here is segments of the form "[n]name:Class" joined by '/', and this is the fixture
// window's own segment.
const QString windowPath = QStringLiteral("[1]fixtureWindow:EngineFixture");

// For example, pathOf("[1]edit:QLineEdit") gives
// "[1]fixtureWindow:EngineFixture/[1]edit:QLineEdit".
QString pathOf(const QString &tail)
{
    return windowPath + QLatin1Char('/') + tail;
}

// Remembers what reaches a widget.
class EventLog : public QObject
{
public:
    // Filters only this one target, so only events sent to it are logged, not those of its
    // children.
    explicit EventLog(QObject *target)
        : m_target(target)
    {
        target->installEventFilter(this);
    }
    // m_target is a QPointer, so if the target was destroyed first it reads null and no call is
    // made on a dead object.
    ~EventLog() override
    {
        if (m_target)
            m_target->removeEventFilter(this);
    }

    // pos is set only for mouse press, release, move and context-menu events; for every other type
    // it stays the default QPoint(0, 0).
    struct Entry
    {
        QEvent::Type type;
        bool spontaneous;
        QPoint pos;
    };
    QList<Entry> entries;

    // Keeps arrival order, so first() is the earliest event of that type.
    QList<Entry> ofType(QEvent::Type type) const
    {
        QList<Entry> out;
        for (const Entry &entry : entries) {
            if (entry.type == type)
                out << entry;
        }
        return out;
    }

protected:
    // Always returns false, so logging never changes what the target receives. Mouse positions are
    // local floating-point points rounded by toPoint.
    bool eventFilter(QObject *, QEvent *event) override
    {
        QPoint pos;
        if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonRelease
            || event->type() == QEvent::MouseMove)
            pos = static_cast<QMouseEvent *>(event)->position().toPoint();
        if (event->type() == QEvent::ContextMenu)
            pos = static_cast<QContextMenuEvent *>(event)->pos();
        entries.append({ event->type(), event->spontaneous(), pos });
        return false;
    }

private:
    // Becomes null when the target is destroyed, which the destructor relies on.
    QPointer<QObject> m_target;
};

// Closes the next modal box and remembers its title and text.
struct BoxCloser
{
    // Filled by poll from the box it accepts; both stay empty if no box was seen.
    QString title;
    QString text;

    // Polls from the next turn of the event loop, so arm must be called before the call that opens
    // the box. A modal box runs its own loop, in which these timers still fire.
    void arm()
    {
        QTimer::singleShot(0, [this] { poll(); });
    }
    // Re-arms itself every 10 ms until a QMessageBox is the active modal widget, then copies its
    // title and text and accepts it, which ends the box's own loop.
    void poll()
    {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box) {
            QTimer::singleShot(10, [this] { poll(); });
            return;
        }
        title = box->windowTitle();
        text = box->text();
        box->accept();
    }
};

} // namespace

// QtTest runs every private slot as a test function, calling init before each one and cleanup
// after it; the slots ending in _data supply the rows for the slot of the same name.
class tst_EventReplay : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void sessionOntoFreshWindow_data();
    void sessionOntoFreshWindow();
    void checkBoxClicksReplayAsRecorded_data();
    void checkBoxClicksReplayAsRecorded();
    void headerClickFindsItsSection_data();
    void headerClickFindsItsSection();
    void replayedInputIsSpontaneous();
    void keyGoesWhereTheFocusIs_data();
    void keyGoesWhereTheFocusIs();
    void clickOnAnotherLineEditMovesFocus();
    void shortcutOverrides();
    void contextMenuAtTheLastClick();
    void wheelScrollsTheView();
    void highLevelCorrections_data();
    void highLevelCorrections();
    void everyEventNameIsSafe_data();
    void everyEventNameIsSafe();
    void malformedEvents_data();
    void malformedEvents();
    void notFoundAnswers_data();
    void notFoundAnswers();
    void notFoundReportForAutomatedRuns();
    void notFoundReportForms_data();
    void notFoundReportForms();
    void retriesExhausted();
    void ordinalBeyondTheSiblings_data();
    void ordinalBeyondTheSiblings();
    void navigationKeyReachesTheRecordedItem_data();
    void navigationKeyReachesTheRecordedItem();
    void valueBeforeTheLastKey_data();
    void valueBeforeTheLastKey();
    void editedValueIsChecked_data();
    void editedValueIsChecked();
    void pacing_data();
    void pacing();
    void comboPopupClickWaits();
    void otherEventKinds();

private:
    // Plays each event once with RETRY_ALLOWED inside a single playback and returns one result per
    // event, in order.
    QList<play_result_t> playAll(const QList<macroplayEvent> &events);
    // Plays `events` in one playback, each once with `retry`, the posted
    // events delivered after each; the result of the last.
    static play_result_t playOne(const QList<macroplayEvent *> &events, retry_allowed_t retry);
    // Replaces the current fixture, destroying the old window, and shows the new one with the
    // given layout.
    void freshFixture(EngineFixture::Layout layout);

    // Rebuilt for every test function by init, and destroyed in cleanup before the check that no
    // top-level widget is left.
    std::unique_ptr<EngineFixture> m_fixture;
    // Holds the scripts recorded during one test function; a new directory is made for each one.
    std::unique_ptr<QTemporaryDir> m_dir;
};

void tst_EventReplay::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    freshFixture(EngineFixture::Original);
}

// Stops any playback a test left running, then destroys the fixture. Every widget a test creates
// must be parented to the fixture, or closed, for the top-level check to pass.
void tst_EventReplay::cleanup()
{
    KeltaQtMacro::getInstance()->stopPlayback();
    m_fixture.reset();
    QVERIFY(QApplication::topLevelWidgets().isEmpty());
}

// With an empty list the loop never runs and PLAY_DONE is returned. processEvents after each event
// delivers the posted events it caused before the next one is played.
play_result_t tst_EventReplay::playOne(const QList<macroplayEvent *> &events, retry_allowed_t retry)
{
    KeltaQtMacro *engine = KeltaQtMacro::getInstance();
    engine->startPlayback();
    play_result_t result = PLAY_DONE;
    for (macroplayEvent *event : events) {
        result = engine->playQTEvent(event, retry);
        QCoreApplication::processEvents();
    }
    engine->stopPlayback();
    return result;
}

// Waits until the window is exposed so replayed events reach a mapped window. A failed QVERIFY
// here returns only from this helper, but QTest still records the failure.
void tst_EventReplay::freshFixture(EngineFixture::Layout layout)
{
    m_fixture = std::make_unique<EngineFixture>(layout);
    m_fixture->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_fixture.get()));
}

// playQTEvent takes a non-const pointer, so each event is played on a local copy and the caller's
// list is left as it was.
QList<play_result_t> tst_EventReplay::playAll(const QList<macroplayEvent> &events)
{
    KeltaQtMacro *engine = KeltaQtMacro::getInstance();
    engine->startPlayback();
    QList<play_result_t> results;
    for (const macroplayEvent &recorded : events) {
        macroplayEvent event(recorded);
        results << engine->playQTEvent(&event, RETRY_ALLOWED);
        QCoreApplication::processEvents();
    }
    engine->stopPlayback();
    return results;
}

// Each row runs the test on a fixture built with one of the two layouts;
// headerClickFindsItsSection reuses these rows.
void tst_EventReplay::sessionOntoFreshWindow_data()
{
    QTest::addColumn<EngineFixture::Layout>("layout");
    QTest::newRow("same layout") << EngineFixture::Original;
    QTest::newRow("changed layout") << EngineFixture::Changed;
}

// Records the standard session on one fixture and replays the script onto a new one, either laid
// out the same or changed.
void tst_EventReplay::sessionOntoFreshWindow()
{
    QFETCH(EngineFixture::Layout, layout);
    const QString file = m_dir->filePath(QStringLiteral("session.py"));
    // Recording into the file must succeed, and the recording fixture must end in the expected
    // state before its script is trusted.
    QVERIFY(recordToFile(file, [this] { performStandardSession(*m_fixture); }));
    QVERIFY2(
        standardSessionMismatches(*m_fixture).isEmpty(), qPrintable(standardSessionMismatches(*m_fixture).join('\n')));
    const QList<macroplayEvent> events = readRecordedScript(file);
    // A script of fewer than 20 events fails the test here.
    QVERIFY(events.size() >= 20);

    freshFixture(layout);
    // The new fixture must not already match the expected state, or a replay that did nothing
    // would pass.
    QVERIFY(!standardSessionMismatches(*m_fixture).isEmpty());
    StderrCapture stderrCapture;
    const QList<play_result_t> results = playAll(events);
    // Every event must play at the first try: no PLAY_RETRY and no PLAY_FATAL.
    QCOMPARE(results, QList<play_result_t>(events.size(), PLAY_DONE));
    QVERIFY2(
        standardSessionMismatches(*m_fixture).isEmpty(), qPrintable(standardSessionMismatches(*m_fixture).join('\n')));
    // Every recorded fact was found again: no report.
    QCOMPARE(stderrCapture.text(), QByteArray());
}

void tst_EventReplay::checkBoxClicksReplayAsRecorded_data()
{
    // When false, the click lands in the blank space the test adds to the right of the text.
    QTest::addColumn<bool>("onItsText"); // or beside it, where a click toggles nothing
    QTest::addColumn<bool>("checkedOnReplay"); // the box's state when the replay starts
    QTest::addColumn<bool>("passes");
    QTest::newRow("a click on its text toggles it") << true << false << true;
    QTest::newRow("a click beside its text toggles nothing") << false << false << true;
    // The recording ends checked, but the replay starts checked, so the replayed click unchecks
    // the box.
    QTest::newRow("a toggle to another state fails at the next step") << true << true << false;
}

// A wide check box toggles only on its indicator and text. Replay aims a
// click there only when the recorded one was there, and the state a click
// left is checked at the next step, as after keys.
void tst_EventReplay::checkBoxClicksReplayAsRecorded()
{
    QFETCH(bool, onItsText);
    QFETCH(bool, checkedOnReplay);
    QFETCH(bool, passes);
    const auto click = [this, onItsText] {
        QCheckBox *box = m_fixture->check;
        // Widens the box by 200 px past its size hint to leave room beside the text. If the hint
        // is 80 px wide, the box is at least 280 px, and the two aims are x = 40 on the text and x
        // = 275 beside it.
        box->setMinimumWidth(box->sizeHint().width() + 200);
        QCoreApplication::processEvents();
        const QPoint at = onItsText ? QPoint(box->sizeHint().width() / 2, box->height() / 2)
                                    : QPoint(box->width() - 5, box->height() / 2);
        QTest::mouseClick(box, Qt::LeftButton, {}, at);
        // The button press that follows is the next step, where the state the click left is
        // checked.
        QTest::mouseClick(m_fixture->button, Qt::LeftButton);
    };
    const QString file = m_dir->filePath(QStringLiteral("checkbox.py"));
    QVERIFY(recordToFile(file, click));
    // Only a click on the text toggled the box during recording.
    QCOMPARE(m_fixture->check->isChecked(), onItsText);

    freshFixture(EngineFixture::Original);
    // The replay window gets the same extra width, so a click beside the text still toggles
    // nothing.
    m_fixture->check->setMinimumWidth(m_fixture->check->sizeHint().width() + 200);
    m_fixture->check->setChecked(checkedOnReplay);
    // With AUTOTEST set, a failure is expected to be reported on standard error, which
    // StderrCapture collects.
    ScopedEnv autotest("AUTOTEST", "1");
    StderrCapture stderrCapture;
    const QList<play_result_t> results = playAll(readRecordedScript(file));
    if (passes) {
        QVERIFY(!results.contains(PLAY_FATAL));
        QCOMPARE(m_fixture->check->isChecked(), onItsText);
        QCOMPARE(m_fixture->buttonClicks, 1);
    } else {
        // The button's press waits for the recorded state (a run fails when
        // it does not come, as editedValueIsChecked shows) and is not played.
        QVERIFY(results.contains(PLAY_RETRY));
        QCOMPARE(m_fixture->buttonClicks, 0);
        // The replayed click still toggled the box from checked to unchecked; only the button
        // press after it was held back.
        QVERIFY(!m_fixture->check->isChecked());
    }
}

void tst_EventReplay::headerClickFindsItsSection_data()
{
    // The same two layouts: a header click is expected to find its section by its text under both.
    sessionOntoFreshWindow_data();
}

void tst_EventReplay::headerClickFindsItsSection()
{
    QFETCH(EngineFixture::Layout, layout);
    const QString file = m_dir->filePath(QStringLiteral("header.py"));
    // Records one click at the centre of the section titled "Layer", in the header viewport's
    // coordinates.
    QVERIFY(recordToFile(file, [this] {
        QTest::mouseClick(m_fixture->table->horizontalHeader()->viewport(), Qt::LeftButton, {},
            m_fixture->headerSectionCentre(QStringLiteral("Layer")));
    }));
    freshFixture(layout);
    // sectionClicked carries the logical index of the section that was hit.
    QSignalSpy clicked(m_fixture->table->horizontalHeader(), &QHeaderView::sectionClicked);
    playAll(readRecordedScript(file));
    QCOMPARE(clicked.size(), 1);
    // The section that was clicked on replay must be the one titled "Layer", whatever its index is
    // in the fresh fixture.
    QCOMPARE(m_fixture->table->horizontalHeaderItem(clicked.first().first().toInt())->text(), QStringLiteral("Layer"));
}

// A click is delivered, aimed where the recorded cursor lands: the field
// left loses focus and finishes its editing as under a user's click.
void tst_EventReplay::clickOnAnotherLineEditMovesFocus()
{
    EngineFixture &f = *m_fixture;
    // The second field is parented to the fixture, so it is destroyed with it in cleanup.
    auto *second = new QLineEdit(QStringLiteral("0123456789"), &f);
    second->setObjectName(QStringLiteral("second"));
    second->setGeometry(0, 200, 160, 24);
    second->show();
    // Focus can only move in an active window, so activation must come before setFocus and before
    // the replayed click.
    f.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&f));
    f.edit->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), f.edit);
    QSignalSpy finished(f.edit, &QLineEdit::editingFinished);

    const QString path = pathOf("[1]second:QLineEdit");
    // x = 150 lies near the end of the ten digits, but the recorded cursor is 3. The cursor
    // checked afterwards shows that the replay follows the recorded cursor rather than the x
    // position.
    const QList<play_result_t> results = playAll({
        qtEvent({ { "object", path }, { "eventName", "MouseButtonPress" }, { "button", "LeftButton" },
            { "buttons", "LeftButton" }, { "x", "150" }, { "y", "3" }, { "lineEditCursor", "3" } }),
        qtEvent({ { "object", path }, { "eventName", "MouseButtonRelease" }, { "button", "LeftButton" },
            { "buttons", "NoButton" }, { "x", "150" }, { "y", "3" }, { "lineEditCursor", "3" } }),
    });
    QCOMPARE(results, QList<play_result_t>(2, PLAY_DONE));
    QCOMPARE(QApplication::focusWidget(), second);
    // The first field emits editingFinished once, when it loses focus to the second.
    QCOMPARE(finished.size(), 1);
    QCOMPARE(second->cursorPosition(), 3);
    // Press and release at the same place leave no selection.
    QVERIFY(!second->hasSelectedText());
}

void tst_EventReplay::replayedInputIsSpontaneous()
{
    // Both logs are installed before playback, so they see only the replayed events.
    EventLog buttonLog(m_fixture->button);
    EventLog editLog(m_fixture->edit);
    // The press and release are recorded at (3, 3); the key carries Qt::Key_Q and the text "q".
    const QList<play_result_t> results = playAll({
        qtEvent({ { "object", pathOf("[1]okButton:QPushButton") }, { "eventName", "MouseButtonPress" },
            { "button", "LeftButton" }, { "buttons", "LeftButton" }, { "x", "3" }, { "y", "3" } }),
        qtEvent({ { "object", pathOf("[1]okButton:QPushButton") }, { "eventName", "MouseButtonRelease" },
            { "button", "LeftButton" }, { "buttons", "NoButton" }, { "x", "3" }, { "y", "3" } }),
        qtEvent({ { "object", pathOf("[1]edit:QLineEdit") }, { "eventName", "KeyPress" },
            { "key", QString::number(Qt::Key_Q) }, { "text", "q" } }),
    });
    QCOMPARE(results, QList<play_result_t>(3, PLAY_DONE));
    QCOMPARE(m_fixture->buttonClicks, 1);
    // The fixture's field starts with "abcdef", so one "q" appended shows the key was delivered
    // once.
    QCOMPARE(m_fixture->edit->text(), QStringLiteral("abcdefq"));
    const auto presses = buttonLog.ofType(QEvent::MouseButtonPress);
    QCOMPARE(presses.size(), 1);
    // Replayed input must arrive marked spontaneous, as events from the window system do, so
    // widgets handle it as user input.
    QVERIFY(presses.first().spontaneous);
    // Moved onto the centre of the button, whatever was recorded.
    const QSize size = m_fixture->button->size();
    // Integer division truncates: a 75 x 23 button takes the press at (37, 11).
    QCOMPARE(presses.first().pos, QPoint(size.width() / 2, size.height() / 2));
    QCOMPARE(editLog.ofType(QEvent::KeyPress).size(), 1);
    QVERIFY(editLog.ofType(QEvent::KeyPress).first().spontaneous);
}

// A key recorded through the keyboard focus is played only where the focus
// is: another widget that has it (a changed tab order) fails the run, as a
// keyboard would type into that one. A key recorded without the focus
// (synthetic input) is delivered as recorded.
void tst_EventReplay::keyGoesWhereTheFocusIs_data()
{
    // Whether the edit or the OK button has the keyboard focus when the key is played.
    QTest::addColumn<bool>("focusOnEdit");
    // Whether the recorded key carries hadFocus, that is, whether it was recorded through the
    // keyboard focus.
    QTest::addColumn<bool>("hadFocus");
    // The expected play result; PLAY_FATAL rows also expect the focus report on standard error.
    QTest::addColumn<play_result_t>("result");
    // What the edit must hold afterwards: "abcdef" when the key was not delivered.
    QTest::addColumn<QString>("text");

    QTest::newRow("recorded through the focus, which is there") << true << true << PLAY_DONE << "abcdefq";
    QTest::newRow("recorded through the focus, which is elsewhere") << false << true << PLAY_FATAL << "abcdef";
    QTest::newRow("recorded without the focus") << false << false << PLAY_DONE << "abcdefq";
}

void tst_EventReplay::keyGoesWhereTheFocusIs()
{
    QFETCH(bool, focusOnEdit);
    QFETCH(bool, hadFocus);
    QFETCH(play_result_t, result);
    QFETCH(QString, text);
    EngineFixture &f = *m_fixture;
    f.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&f));
    // The cast gives both branches of the conditional the common type QWidget *, since QLineEdit *
    // and QPushButton * have none.
    QWidget *focus = focusOnEdit ? static_cast<QWidget *>(f.edit) : f.button;
    focus->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), focus);

    Params params { { "object", pathOf("[1]edit:QLineEdit") }, { "eventName", "KeyPress" },
        { "key", QString::number(Qt::Key_Q) }, { "text", "q" } };
    // The key is marked as recorded through the focus only in rows that say so; without the
    // parameter it is delivered to the recorded target.
    if (hadFocus)
        params.insert(QStringLiteral("hadFocus"), QStringLiteral("1"));
    macroplayEvent event = qtEvent(params);
    StderrCapture stderrCapture;
    // RETRY_NOT_ALLOWED makes the result final, so a wrong focus yields PLAY_FATAL rather than a
    // retry.
    QCOMPARE(playOne({ &event }, RETRY_NOT_ALLOWED), result);
    QCOMPARE(f.edit->text(), text);
    const QByteArray report = stderrCapture.text();
    // The report starts with the header, then a FOCUS line naming the path of the widget holding
    // the focus and its text 'OK', then the TARGET line. This prefix must appear exactly when the
    // result is PLAY_FATAL.
    QCOMPARE(report.startsWith("QT MACRO: KEY WOULD GO ELSEWHERE\nFOCUS " + pathOf("[1]okButton:QPushButton").toUtf8()
                 + " 'OK'\nTARGET "),
        result == PLAY_FATAL);
}

void tst_EventReplay::shortcutOverrides()
{
    // The window system sends a shortcut override before each key press; a
    // key that fires a shortcut leaves no key press in the recording.
    m_fixture->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_fixture.get()));
    m_fixture->edit->setFocus();
    // Ctrl+S is bound on the window, so an override for it from the focused edit can trigger it.
    QAction save(m_fixture.get());
    save.setShortcut(QKeySequence(QStringLiteral("Ctrl+S")));
    m_fixture->addAction(&save);
    QSignalSpy triggered(&save, &QAction::triggered);
    const QString edit = pathOf("[1]edit:QLineEdit");
    // For "z" both the override and the key press are replayed; for Ctrl+S only the override is,
    // as such a recording holds.
    const QList<play_result_t> results = playAll({
        qtEvent({ { "object", edit }, { "eventName", "ShortcutOverride" }, { "key", QString::number(Qt::Key_Z) },
            { "text", "z" } }),
        qtEvent({ { "object", edit }, { "eventName", "KeyPress" }, { "key", QString::number(Qt::Key_Z) },
            { "text", "z" } }),
        qtEvent({ { "object", edit }, { "eventName", "ShortcutOverride" }, { "key", QString::number(Qt::Key_S) },
            { "modifiers", QString::number(int(Qt::ControlModifier)) }, { "text", "\x13" } }),
    });
    QCOMPARE(results, QList<play_result_t>(3, PLAY_DONE));
    QCOMPARE(m_fixture->edit->text(), QStringLiteral("abcdefz")); // typed once, not twice
    // The Ctrl+S shortcut fires once, from the replayed override alone, since no key press for it
    // is played.
    QCOMPARE(triggered.size(), 1);
}

void tst_EventReplay::contextMenuAtTheLastClick()
{
    // With CustomContextMenu the list emits customContextMenuRequested with the position instead
    // of opening a menu.
    m_fixture->list->setContextMenuPolicy(Qt::CustomContextMenu);
    QSignalSpy requested(m_fixture->list, &QWidget::customContextMenuRequested);
    const QString viewport = pathOf("[1]list:QListView/[1]qt_scrollarea_viewport:QWidget");
    // The centre of the "beta" item, in the viewport's coordinates, as returned by listItemCentre.
    const QPoint beta = m_fixture->listItemCentre(QStringLiteral("beta"));
    playAll({
        qtEvent({ { "object", viewport }, { "eventName", "MouseButtonPress" }, { "button", "RightButton" },
            { "buttons", "RightButton" }, { "x", QString::number(beta.x()) }, { "y", QString::number(beta.y()) } }),
        qtEvent({ { "object", viewport }, { "eventName", "ContextMenu" } }),
    });
    QCOMPARE(requested.size(), 1);
    // The requested position must equal the point of the preceding right-button press.
    QCOMPARE(requested.first().first().toPoint(), beta);
}

void tst_EventReplay::wheelScrollsTheView()
{
    QStringList many;
    // 200 rows are enough to make the list scroll in the fixture's view.
    for (int i = 0; i < 200; ++i)
        many << QString::number(i);
    m_fixture->listModel->setStringList(many);
    QScrollBar *bar = m_fixture->list->verticalScrollBar();
    QTRY_VERIFY(bar->maximum() > 0); // laid out
    QCOMPARE(bar->value(), 0);
    // The delta of -240 is two wheel steps of 120 toward the end, so the scroll bar's value must
    // grow from 0.
    const QList<play_result_t> results
        = playAll({ qtEvent({ { "object", pathOf("[1]list:QListView/[1]qt_scrollarea_viewport:QWidget") },
            { "eventName", "Wheel" }, { "x", "5" }, { "y", "5" }, { "delta", "-240" }, { "orientation", "Vertical" },
            { "buttons", "NoButton" } }) });
    QCOMPARE(results, QList<play_result_t> { PLAY_DONE });
    QVERIFY(bar->value() > 0);
}

// Chooses which widget highLevelCorrections addresses, and so both the receiver it logs and the
// path it plays to.
enum class Target { Button, Tabs, List, Tree, Table, Edit, Check, Radio, ListBox, TextBrowser, Header };
Q_DECLARE_METATYPE(Target)

// A test-local stand-in for the host's text browser.
class KQTextBrowser : public QWidget
{
    Q_OBJECT
public:
    using QWidget::QWidget;
    QStringList activated;
public Q_SLOTS:
    // Declared as a public slot so it can be called by name through the meta-object. It records
    // each name it is given and always reports success; the "link pins" row expects one call with
    // "pins" and no mouse press.
    bool activateLinkByName(const QString &name)
    {
        activated << name;
        return true;
    }
};

void tst_EventReplay::highLevelCorrections_data()
{
    QTest::addColumn<Target>("target");
    // Extra parameters of the single press replayed; the object path is added by the test body.
    QTest::addColumn<Params>("params");
    QTest::addColumn<play_result_t>("result");
    // "posted x,y", "posted at recorded", "nothing posted" or a state check.
    QTest::addColumn<QString>("outcome");
    // An empty value means standard error must stay empty; otherwise the report must start with
    // these bytes.
    QTest::addColumn<QByteArray>("stderrStart");

    // Every row except the tree row keeps the press at (2, 3), the point "posted at recorded"
    // checks for.
    const Params press { { "eventName", "MouseButtonPress" }, { "button", "LeftButton" }, { "buttons", "LeftButton" },
        { "x", "2" }, { "y", "3" } };
    // Copies the base press and adds the extra parameters. QHash::insert overwrites equal keys,
    // which is how the tree row moves x and y to (8, 5).
    const auto with = [&press](const Params &extra) {
        Params p = press;
        p.insert(extra);
        return p;
    };

    // "Parts" is expected among the tabs; the press must land on that tab and make it current.
    QTest::newRow("tab text found") << Target::Tabs << with({ { "tabText", "Parts" } }) << PLAY_DONE
                                    << QStringLiteral("current tab Parts") << QByteArray();
    QTest::newRow("tab text gone") << Target::Tabs << with({ { "tabText", "Vias" } }) << PLAY_FATAL
                                   << QStringLiteral("nothing posted")
                                   << QByteArray("QT MACRO: TARGET NOT IDENTIFIED\nLine ");
    // The body fills the list with alpha, twin, twin, delta. "twin" appears twice, but the
    // recorded row 1 holds it, so row 1 is taken.
    QTest::newRow("list text duplicated")
        << Target::List
        << with({ { "viewText", "twin" }, { "viewRow", "1" }, { "viewCol", "0" }, { "viewX", "0" }, { "viewY", "0" },
               { "viewW", "100" }, { "viewH", "10" } })
        << PLAY_DONE << QStringLiteral("posted in row 1") << QByteArray();
    // Row 0 holds "alpha", so neither "twin" can be chosen and nothing is posted.
    QTest::newRow("list text duplicated, recorded row holds another")
        << Target::List
        << with({ { "viewText", "twin" }, { "viewRow", "0" }, { "viewCol", "0" }, { "viewX", "0" }, { "viewY", "0" },
               { "viewW", "100" }, { "viewH", "10" } })
        << PLAY_FATAL << QStringLiteral("nothing posted") << QByteArray("QT MACRO: TARGET NOT IDENTIFIED\nLine ");
    // "delta" is unique and now in row 3, so it is found there although row 0 was recorded.
    QTest::newRow("list text moved") << Target::List
                                     << with({ { "viewText", "delta" }, { "viewRow", "0" }, { "viewCol", "0" },
                                            { "viewX", "0" }, { "viewY", "0" }, { "viewW", "100" }, { "viewH", "10" } })
                                     << PLAY_DONE << QStringLiteral("posted in row 3") << QByteArray();
    QTest::newRow("list text gone") << Target::List
                                    << with({ { "viewText", "omega" }, { "viewRow", "0" }, { "viewCol", "0" },
                                           { "viewX", "0" }, { "viewY", "0" }, { "viewW", "100" }, { "viewH", "10" } })
                                    << PLAY_FATAL << QStringLiteral("nothing posted")
                                    << QByteArray("QT MACRO: TARGET NOT IDENTIFIED\nLine ");
    // Row 7 is past the four rows, and no item text is recorded to search by.
    QTest::newRow("row that no longer exists")
        << Target::List
        << with({ { "viewRow", "7" }, { "viewCol", "0" }, { "viewX", "0" }, { "viewY", "0" }, { "viewW", "100" },
               { "viewH", "10" } })
        << PLAY_FATAL << QStringLiteral("nothing posted") << QByteArray("QT MACRO: TARGET NOT IDENTIFIED\nLine ");
    // The press at x = 8 lay 20 - 8 = 12 px left of the recorded item rectangle, on the branch
    // decoration, so replay must press 12 px left of VCC's live rectangle.
    QTest::newRow("tree branch decoration")
        << Target::Tree
        << with({ { "x", "8" }, { "y", "5" }, { "viewParent", "0" }, { "viewParentText", "Nets" },
               { "viewText", "VCC" }, { "viewRow", "1" }, { "viewCol", "0" }, { "viewX", "20" }, { "viewY", "0" },
               { "viewW", "80" }, { "viewH", "10" } })
        << PLAY_DONE << QStringLiteral("posted 12 left of VCC") << QByteArray();
    // The body adds a second top-level "Nets" for this row only, so the parent cannot be picked by
    // its text.
    QTest::newRow("parent text duplicated")
        << Target::Tree
        << with({ { "viewParentText", "Nets" }, { "viewParent", "0" }, { "viewRow", "0" }, { "viewCol", "0" },
               { "viewX", "0" }, { "viewY", "0" }, { "viewW", "50" }, { "viewH", "10" } })
        << PLAY_FATAL << QStringLiteral("nothing posted") << QByteArray("QT MACRO: TARGET NOT IDENTIFIED\nLine ");
    // The header labels become Name, Twin, Twin; with no recorded section, "Twin" is ambiguous.
    QTest::newRow("header text duplicated")
        << Target::Header << with({ { "headerText", "Twin" } }) << PLAY_FATAL << QStringLiteral("nothing posted")
        << QByteArray("QT MACRO: TARGET NOT IDENTIFIED\nLine ");
    // The recorded section 2 holds "Twin", which settles the ambiguity.
    QTest::newRow("header text duplicated, recorded section holds it")
        << Target::Header << with({ { "headerText", "Twin" }, { "headerIndex", "2" } }) << PLAY_DONE
        << QStringLiteral("posted in section 2") << QByteArray();
    QTest::newRow("header text gone") << Target::Header << with({ { "headerText", "Pitch" }, { "headerIndex", "0" } })
                                      << PLAY_FATAL << QStringLiteral("nothing posted")
                                      << QByteArray("QT MACRO: TARGET NOT IDENTIFIED\nLine ");
    // Column 1 holds "Twin", so the cell in row 0, column 1 is chosen.
    QTest::newRow("column header duplicated, recorded column holds it")
        << Target::Table
        << with({ { "viewColHead", "Twin" }, { "viewRowHead", "R1" }, { "viewRow", "0" }, { "viewCol", "1" },
               { "viewX", "0" }, { "viewY", "0" }, { "viewW", "50" }, { "viewH", "10" } })
        << PLAY_DONE << QStringLiteral("posted in cell 0,1") << QByteArray();
    // The recorded column 0 holds "Name", so neither "Twin" column can be chosen.
    QTest::newRow("column header duplicated")
        << Target::Table
        << with({ { "viewColHead", "Twin" }, { "viewRowHead", "R1" }, { "viewRow", "0" }, { "viewCol", "0" },
               { "viewX", "0" }, { "viewY", "0" }, { "viewW", "50" }, { "viewH", "10" } })
        << PLAY_FATAL << QStringLiteral("nothing posted") << QByteArray("QT MACRO: TARGET NOT IDENTIFIED\nLine ");
    QTest::newRow("row header gone") << Target::Table
                                     << with({ { "viewColHead", "Name" }, { "viewRowHead", "R9" }, { "viewRow", "2" },
                                            { "viewCol", "2" }, { "viewX", "0" }, { "viewY", "0" }, { "viewW", "50" },
                                            { "viewH", "10" } })
                                     << PLAY_FATAL << QStringLiteral("nothing posted")
                                     << QByteArray("QT MACRO: TARGET NOT IDENTIFIED\nLine ");
    QTest::newRow("line edit cursor") << Target::Edit << with({ { "lineEditCursor", "4" } }) << PLAY_DONE
                                      << QStringLiteral("cursor 4") << QByteArray();
    // A differing button text is expected to make the press wait (PLAY_RETRY) with no report,
    // since playAll allows retries.
    QTest::newRow("push button text differs") << Target::Button << with({ { "buttonText", "Cancel" } }) << PLAY_RETRY
                                              << QStringLiteral("nothing posted") << QByteArray();
    QTest::newRow("push button text matches") << Target::Button << with({ { "buttonText", "OK" } }) << PLAY_DONE
                                              << QStringLiteral("posted at centre") << QByteArray();
    // Without outsideCheckBox the press is expected on the indicator, left of the box's centre.
    QTest::newRow("check box indicator") << Target::Check << press << PLAY_DONE << QStringLiteral("posted at indicator")
                                         << QByteArray();
    QTest::newRow("check box outside its indicator") << Target::Check << with({ { "outsideCheckBox", "1" } })
                                                     << PLAY_DONE << QStringLiteral("posted at centre") << QByteArray();
    QTest::newRow("radio button untouched")
        << Target::Radio << press << PLAY_DONE << QStringLiteral("posted at recorded") << QByteArray();
    // The press must land on list-box row 2 and make it current.
    QTest::newRow("legacy list box row") << Target::ListBox << with({ { "Q3ListBoxRow", "2" } }) << PLAY_DONE
                                         << QStringLiteral("list box row 2") << QByteArray();
    QTest::newRow("text browser link") << Target::TextBrowser << with({ { "linkName", "pins" } }) << PLAY_DONE
                                       << QStringLiteral("link pins") << QByteArray();
}

void tst_EventReplay::highLevelCorrections()
{
    QFETCH(Target, target);
    QFETCH(Params, params);
    QFETCH(play_result_t, result);
    QFETCH(QString, outcome);
    QFETCH(QByteArray, stderrStart);

    EngineFixture &f = *m_fixture;
    // Two equal "twin" rows make the item text ambiguous for the list rows.
    f.listModel->setStringList({ "alpha", "twin", "twin", "delta" });
    // Two equal "Twin" columns make the column header ambiguous for the header and table rows.
    f.table->setHorizontalHeaderLabels({ "Name", "Twin", "Twin" });
    // The extra widgets overlap at the top-left corner; they are reached by their path, not by
    // their position.
    auto *radio = new QRadioButton(QStringLiteral("Radio"), &f);
    radio->setObjectName(QStringLiteral("radio"));
    radio->setGeometry(0, 0, 80, 20);
    auto *listBox = new Q3ListBox(&f);
    listBox->setObjectName(QStringLiteral("listBox"));
    listBox->setGeometry(0, 0, 120, 120);
    for (const char *text : { "one", "two", "three" })
        listBox->insertItem(QLatin1String(text));
    auto *browser = new KQTextBrowser(&f);
    browser->setObjectName(QStringLiteral("help"));
    radio->show();
    listBox->show();
    browser->show();

    QObject *receiver = nullptr;
    QString path;
    switch (target) {
    case Target::Button:
        receiver = f.button;
        path = pathOf("[1]okButton:QPushButton");
        break;
    case Target::Tabs:
        receiver = f.tabs;
        path = pathOf("[1]tabs:QTabBar");
        break;
    case Target::List:
        receiver = f.list->viewport();
        path = pathOf("[1]list:QListView/[1]qt_scrollarea_viewport:QWidget");
        break;
    case Target::Tree:
        // Two top-level items named "Nets" make the parent text ambiguous.
        if (QLatin1String(QTest::currentDataTag()) == QLatin1String("parent text duplicated"))
            new QTreeWidgetItem(f.tree, { QStringLiteral("Nets") });
        receiver = f.tree->viewport();
        path = pathOf("[1]tree:QTreeWidget/[1]qt_scrollarea_viewport:QWidget");
        break;
    case Target::Table:
        receiver = f.table->viewport();
        path = pathOf("[1]table:QTableWidget/[1]qt_scrollarea_viewport:QWidget");
        break;
    case Target::Edit:
        receiver = f.edit;
        path = pathOf("[1]edit:QLineEdit");
        break;
    case Target::Check:
        receiver = f.check;
        path = pathOf("[1]check:QCheckBox");
        break;
    case Target::Radio:
        receiver = radio;
        path = pathOf("[1]radio:QRadioButton");
        break;
    case Target::ListBox:
        receiver = listBox->viewport();
        // The list box's viewport has no object name, so its segment has nothing between "]" and
        // ":".
        path = pathOf("[1]listBox:Q3ListBox/[1]:QAbstractScrollAreaWidget");
        break;
    case Target::TextBrowser:
        receiver = browser;
        path = pathOf("[1]help:KQTextBrowser");
        break;
    case Target::Header:
        receiver = f.table->horizontalHeader()->viewport();
        // The horizontal header is addressed as the second unnamed QHeaderView child of the table.
        path = pathOf("[1]table:QTableWidget/[2]:QHeaderView/[1]qt_scrollarea_viewport:QWidget");
        break;
    }
    // Lets the new widgets show and lay out before the log is installed, so the log holds only
    // replayed events.
    QCoreApplication::processEvents();
    params.insert(QStringLiteral("object"), path);
    EventLog log(receiver);

    ScopedEnv autotest("AUTOTEST", "1");
    StderrCapture stderrCapture;
    const QList<play_result_t> results = playAll({ qtEvent(params) });
    QCOMPARE(results, QList<play_result_t> { result });
    const QByteArray reported = stderrCapture.text();
    if (stderrStart.isEmpty())
        QCOMPARE(reported, QByteArray());
    else
        QVERIFY2(reported.startsWith(stderrStart), reported.constData());

    const QList<EventLog::Entry> presses = log.ofType(QEvent::MouseButtonPress);
    const QPoint recorded(2, 3);
    // True only when exactly one press arrived and it arrived at pos.
    const auto postedAt = [&](const QPoint &pos) { return presses.size() == 1 && presses.first().pos == pos; };
    if (outcome == QLatin1String("posted at recorded")) {
        QVERIFY(postedAt(recorded));
    } else if (outcome == QLatin1String("nothing posted")) {
        QVERIFY(presses.isEmpty());
    } else if (outcome == QLatin1String("current tab Parts")) {
        QCOMPARE(presses.size(), 1);
        QCOMPARE(f.tabs->tabAt(presses.first().pos), f.tabs->currentIndex());
        QCOMPARE(f.tabs->tabText(f.tabs->currentIndex()), QStringLiteral("Parts"));
    } else if (outcome.startsWith(QLatin1String("posted in row "))) {
        QCOMPARE(presses.size(), 1);
        // mid(14) skips the 14 characters of "posted in row ", so "posted in row 3" checks row 3.
        QCOMPARE(f.list->indexAt(presses.first().pos).row(), outcome.mid(14).toInt());
    } else if (outcome.startsWith(QLatin1String("posted in cell "))) {
        QCOMPARE(presses.size(), 1);
        const QModelIndex cell = f.table->indexAt(presses.first().pos);
        // The outcome text is rebuilt from the live cell that was hit, so a wrong row or column
        // shows in the failure message.
        QCOMPARE(QStringLiteral("posted in cell %1,%2").arg(cell.row()).arg(cell.column()), outcome);
    } else if (outcome == QLatin1String("posted 12 left of VCC")) {
        QTreeWidgetItem *vcc = f.tree->topLevelItem(0)->child(1);
        const QRect rect = f.tree->visualItemRect(vcc);
        QCOMPARE(presses.size(), 1);
        QCOMPARE(presses.first().pos.x(), rect.left() - 12);
        // The press must be on VCC's row: a point just inside the item's left edge, at the press's
        // height, hits VCC.
        QCOMPARE(f.tree->itemAt(QPoint(rect.left() + 1, presses.first().pos.y())), vcc);
    } else if (outcome.startsWith(QLatin1String("posted in section "))) {
        QCOMPARE(presses.size(), 1);
        // mid(18) skips the 18 characters of "posted in section ".
        QCOMPARE(f.table->horizontalHeader()->logicalIndexAt(presses.first().pos), outcome.mid(18).toInt());
    } else if (outcome == QLatin1String("cursor 4")) {
        QCOMPARE(presses.size(), 1);
        QCOMPARE(f.edit->cursorPosition(), 4);
    } else if (outcome == QLatin1String("posted at centre")) {
        // Half the width and height from the top-left corner, truncated.
        const QSize size = static_cast<QWidget *>(receiver)->size();
        QVERIFY(postedAt(QPoint(size.width() / 2, size.height() / 2)));
    } else if (outcome == QLatin1String("posted at indicator")) {
        QCOMPARE(presses.size(), 1);
        // The indicator sits left of centre in the default style, yet the press must stay inside
        // the box.
        QVERIFY(presses.first().pos != f.check->rect().center());
        QVERIFY(f.check->rect().contains(presses.first().pos));
        QVERIFY(presses.first().pos.x() < f.check->rect().center().x());
    } else if (outcome == QLatin1String("list box row 2")) {
        QCOMPARE(presses.size(), 1);
        // itemAt gives the index of the row under the press, and currentItem shows that the press
        // selected it.
        QCOMPARE(listBox->itemAt(presses.first().pos), 2);
        QCOMPARE(listBox->currentItem(), 2);
    } else if (outcome == QLatin1String("link pins")) {
        QVERIFY(presses.isEmpty());
        // The link is followed through activateLinkByName, with no mouse press at all.
        QCOMPARE(browser->activated, QStringList { QStringLiteral("pins") });
    } else {
        QFAIL(qPrintable("unknown outcome " + outcome));
    }
}

void tst_EventReplay::everyEventNameIsSafe_data()
{
    QTest::addColumn<QString>("eventName");
    // Every name a script may carry, replayed with no parameters but the target.
    static const char *const names[] = { "None", "Timer", "MouseButtonPress", "MouseButtonRelease",
        "MouseButtonDblClick", "MouseMove", "KeyPress", "KeyRelease", "FocusIn", "FocusOut", "Enter", "Leave", "Paint",
        "Move", "Resize", "Show", "Hide", "Close", "ParentChange", "WindowActivate", "WindowDeactivate", "ShowToParent",
        "HideToParent", "Wheel", "WindowTitleChange", "WindowIconChange", "ApplicationWindowIconChange",
        "ApplicationFontChange", "ApplicationLayoutDirectionChange", "ApplicationPaletteChange", "PaletteChange",
        "Clipboard", "MetaCall", "SockAct", "ShortcutOverride", "DeferredDelete", "DragEnter", "DragMove", "DragLeave",
        "Drop", "ChildAdded", "ChildPolished", "ChildRemoved", "PolishRequest", "Polish", "LayoutRequest",
        "UpdateRequest", "UpdateLater", "ContextMenu", "InputMethod", "AccessibilityPrepare", "TabletMove",
        "LocaleChange", "LanguageChange", "LayoutDirectionChange", "TabletPress", "TabletRelease", "IconDrag",
        "FontChange", "EnabledChange", "ActivationChange", "StyleChange", "IconTextChange", "ModifiedChange",
        "WindowBlocked", "WindowUnblocked", "WindowStateChange", "MouseTrackingChange", "ToolTip", "WhatsThis",
        "StatusTip", "ActionChanged", "ActionAdded", "ActionRemoved", "FileOpen", "Shortcut", "WhatsThisClicked",
        "AccessibilityHelp", "ToolBarChange", "ApplicationActivated", "ApplicationDeactivated", "QueryWhatsThis",
        "EnterWhatsThisMode", "LeaveWhatsThisMode", "ZOrderChange", "HoverEnter", "HoverLeave", "HoverMove",
        "AccessibilityDescription", "ParentAboutToChange", "WinEventAct", "MenubarUpdated", "NonClientAreaMouseMove",
        "NonClientAreaMouseButtonPress", "NonClientAreaMouseButtonRelease", "NonClientAreaMouseButtonDblClick" };
    // Each name becomes its own data row, tagged by the name.
    for (const char *name : names)
        QTest::newRow(name) << QString::fromLatin1(name);
}

void tst_EventReplay::everyEventNameIsSafe()
{
    QFETCH(QString, eventName);
    // Eight targets: the window itself, three plain widgets, a scroll bar and three scroll-area
    // viewports.
    const QStringList targets = {
        windowPath,
        pathOf("[1]okButton:QPushButton"),
        pathOf("[1]edit:QLineEdit"),
        pathOf("[1]tabs:QTabBar"),
        pathOf("[1]scroll:QScrollBar"),
        pathOf("[1]list:QListView/[1]qt_scrollarea_viewport:QWidget"),
        pathOf("[1]table:QTableWidget/[1]qt_scrollarea_viewport:QWidget"),
        pathOf("[1]table:QTableWidget/[2]:QHeaderView/[1]qt_scrollarea_viewport:QWidget"),
    };
    QList<macroplayEvent> events;
    // One event per target carries only the object and the event name.
    for (const QString &target : targets)
        events << qtEvent({ { "object", target }, { "eventName", eventName } });
    // A context menu pops up and waits, as it would for the user.
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [] {
        if (QWidget *popup = QApplication::activePopupWidget())
            popup->close();
    });
    closer.start(10);
    // The user closes it before the next action: replay holds input back
    // while a pop-up is open.
    const PopupCloser closesBeforeTheNextEvent;
    const QList<play_result_t> results = playAll(events);
    // Every name must play without failure on every target, even with no parameters.
    QCOMPARE(results, QList<play_result_t>(targets.size(), PLAY_DONE));
    // The window must stay visible, even for names such as Close and Hide.
    QVERIFY(m_fixture->isVisible());
}

void tst_EventReplay::malformedEvents_data()
{
    QTest::addColumn<Params>("params");
    QTest::addColumn<play_result_t>("result");
    // Whether an OBJECT NOT FOUND report must appear on standard error and a failure report must
    // be added.
    QTest::addColumn<bool>("reported");

    const QString button = pathOf("[1]okButton:QPushButton");
    // A name that is not an event name gives PLAY_UNKNOWN_EVENT without a report, as do the next
    // two rows.
    QTest::newRow("unknown event name") << Params { { "object", button }, { "eventName", "MouseButtonSqueeze" } }
                                        << PLAY_UNKNOWN_EVENT << false;
    QTest::newRow("recorded unknown type")
        << Params { { "object", button }, { "eventName", "UNKNOWN:214" } } << PLAY_UNKNOWN_EVENT << false;
    QTest::newRow("no event name") << Params { { "object", button } } << PLAY_UNKNOWN_EVENT << false;
    // Without an object, or with a path that has no "[n]" segment, the target cannot be found and
    // the run fails with a report.
    QTest::newRow("no object") << Params { { "eventName", "MouseButtonPress" } } << PLAY_FATAL << true;
    QTest::newRow("path that is no path")
        << Params { { "object", "okButton" }, { "eventName", "MouseButtonPress" } } << PLAY_FATAL << true;
    QStringList deep;
    // 65 segments make the path one level deeper than the test expects to be accepted.
    for (int i = 0; i < 65; ++i)
        deep << QStringLiteral("[1]:QWidget");
    QTest::newRow("path of 65 levels") << Params { { "object", deep.join('/') }, { "eventName", "MouseButtonPress" } }
                                       << PLAY_FATAL << true;
    // The 600 'n' characters make one object name longer than 511 characters.
    QTest::newRow("name over 511 characters")
        << Params { { "object", "[1]" + QString(600, QLatin1Char('n')) + ":QWidget" }, { "eventName", "Show" } }
        << PLAY_FATAL << true;
    // Mouse and key events with their parameters missing, or not numeric, must still play.
    QTest::newRow("mouse event without parameters")
        << Params { { "object", button }, { "eventName", "MouseButtonPress" } } << PLAY_DONE << false;
    QTest::newRow("non-numeric numbers") << Params { { "object", button }, { "eventName", "MouseMove" }, { "x", "ten" },
        { "y", "1e3" }, { "delay", "soon" } }
                                         << PLAY_DONE << false;
    QTest::newRow("key event without parameters")
        << Params { { "object", pathOf("[1]edit:QLineEdit") }, { "eventName", "KeyPress" } } << PLAY_DONE << false;
    // ChildAdded without a child, and ChildRemoved with one that cannot be found, still play.
    QTest::newRow("child event without child")
        << Params { { "object", windowPath }, { "eventName", "ChildAdded" } } << PLAY_DONE << false;
    QTest::newRow("child event with a lost child")
        << Params { { "object", windowPath }, { "eventName", "ChildRemoved" }, { "child", "[1]nowhere:QWidget" } }
        << PLAY_DONE << false;
    // These event types must report PLAY_DONE without harming their target; DeferredDelete is
    // checked below by the button still being alive.
    QTest::newRow("deferred delete is not replayed")
        << Params { { "object", button }, { "eventName", "DeferredDelete" } } << PLAY_DONE << false;
    QTest::newRow("meta call is not replayed")
        << Params { { "object", button }, { "eventName", "MetaCall" } } << PLAY_DONE << false;
    QTest::newRow("paint is not replayed")
        << Params { { "object", button }, { "eventName", "Paint" } } << PLAY_DONE << false;
    QTest::newRow("timer is not replayed")
        << Params { { "object", button }, { "eventName", "Timer" } } << PLAY_DONE << false;
    QTest::newRow("action event is not replayed")
        << Params { { "object", button }, { "eventName", "ActionAdded" } } << PLAY_DONE << false;
    QTest::newRow("events with neutral data")
        << Params { { "object", button }, { "eventName", "Enter" } } << PLAY_DONE << false;
    QTest::newRow("window state change") << Params { { "object", windowPath }, { "eventName", "WindowStateChange" } }
                                         << PLAY_DONE << false;
    QTest::newRow("focus in") << Params { { "object", pathOf("[1]edit:QLineEdit") }, { "eventName", "FocusIn" } }
                              << PLAY_DONE << false;
    QTest::newRow("tool tip") << Params { { "object", button }, { "eventName", "ToolTip" } } << PLAY_DONE << false;
    QTest::newRow("non-client mouse") << Params { { "object", button }, { "eventName", "NonClientAreaMouseMove" } }
                                      << PLAY_DONE << false;
}

void tst_EventReplay::malformedEvents()
{
    QFETCH(Params, params);
    QFETCH(play_result_t, result);
    QFETCH(bool, reported);

    ScopedEnv autotest("AUTOTEST", "1");
    // With a wait of 0, a missing object fails at once instead of being waited for.
    ScopedEnv noWait("KQT_FIND_WAIT_MS", "0");
    // The QPointer becomes null if the button is deleted, which a replayed DeferredDelete would
    // do.
    const QPointer<QPushButton> button = m_fixture->button;
    // Failure reports accumulate across test functions, so only the growth from this snapshot is
    // checked.
    const QStringList failuresBefore = macroplayControl::getInstance()->failureReports();
    StderrCapture stderrCapture;
    QCOMPARE(playAll({ qtEvent(params) }), QList<play_result_t> { result });
    // Posted deferred deletions are only carried out by this call, so the check below sees whether
    // one was posted for the button.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(button); // nothing deleted it
    const QByteArray text = stderrCapture.text();
    QCOMPARE(text.startsWith("QT MACRO: OBJECT NOT FOUND\n"), reported);
    // A report on standard error must come with exactly one new failure report, and none
    // otherwise.
    QCOMPARE(macroplayControl::getInstance()->failureReports().size(), failuresBefore.size() + (reported ? 1 : 0));
}

void tst_EventReplay::notFoundAnswers_data()
{
    QTest::addColumn<QString>("eventName");
    // Value for qt_macros_retrynotfound; a null QByteArray is the unset case.
    QTest::addColumn<QByteArray>("retryNotFound");
    // Value for KQT_FIND_WAIT_MS; "0" asks for no wait.
    QTest::addColumn<QByteArray>("findWait");
    QTest::addColumn<retry_allowed_t>("retry");
    QTest::addColumn<play_result_t>("result");

    const QByteArray unset;
    const QByteArray noWait("0");
    // A window that is not there yet is retried when retries are allowed, even with no wait; on
    // the last try it is fatal.
    QTest::newRow("window not open yet") << "WindowActivate" << unset << noWait << RETRY_ALLOWED << PLAY_RETRY;
    QTest::newRow("window never opened") << "WindowActivate" << unset << unset << RETRY_NOT_ALLOWED << PLAY_FATAL;
    // A shortcut override for a missing object plays as done, whether or not retries are allowed.
    QTest::newRow("shortcut override dropped") << "ShortcutOverride" << unset << unset << RETRY_ALLOWED << PLAY_DONE;
    QTest::newRow("shortcut override, last try")
        << "ShortcutOverride" << unset << unset << RETRY_NOT_ALLOWED << PLAY_DONE;
    // With qt_macros_retrynotfound set, a missing target is retried until the last try.
    QTest::newRow("retry not found") << "MouseButtonPress" << QByteArray("1") << noWait << RETRY_ALLOWED << PLAY_RETRY;
    QTest::newRow("retry not found, last try")
        << "MouseButtonPress" << QByteArray("1") << unset << RETRY_NOT_ALLOWED << PLAY_FATAL;
    // With no setting, a missing target is waited for and then retried; a wait of 0 makes it fatal
    // at once.
    QTest::newRow("not there yet: waited for") << "MouseButtonPress" << unset << unset << RETRY_ALLOWED << PLAY_RETRY;
    QTest::newRow("not there, no wait asked") << "MouseButtonPress" << unset << noWait << RETRY_ALLOWED << PLAY_FATAL;
    QTest::newRow("not there, last try") << "MouseButtonPress" << unset << unset << RETRY_NOT_ALLOWED << PLAY_FATAL;
}

void tst_EventReplay::notFoundAnswers()
{
    QFETCH(QString, eventName);
    QFETCH(QByteArray, retryNotFound);
    QFETCH(QByteArray, findWait);
    QFETCH(retry_allowed_t, retry);
    QFETCH(play_result_t, result);

    ScopedEnv autotest("AUTOTEST", "1");
    ScopedEnv retryEnv("qt_macros_retrynotfound", retryNotFound);
    ScopedEnv waitEnv("KQT_FIND_WAIT_MS", findWait);
    // No "[1]laterDialog:QDialog" window exists in the fixture, so every row starts with the
    // target missing.
    macroplayEvent event = qtEvent({ { "object", "[1]laterDialog:QDialog" }, { "eventName", eventName } });
    StderrCapture stderrCapture;
    QCOMPARE(KeltaQtMacro::getInstance()->playQTEvent(&event, retry), result);
    // The OBJECT NOT FOUND report appears exactly in the rows that end in PLAY_FATAL.
    QCOMPARE(stderrCapture.text().startsWith("QT MACRO: OBJECT NOT FOUND\n"), result == PLAY_FATAL);
}

void tst_EventReplay::notFoundReportForAutomatedRuns()
{
    // Two live buttons named like the lost one are its likely alternatives.
    auto *box = new QWidget(m_fixture.get());
    box->setObjectName(QStringLiteral("box"));
    for (int i = 0; i < 2; ++i)
        (new QPushButton(box))->setObjectName(QStringLiteral("apply"));
    // The recorded path runs through a settings dialog that does not exist, so only the last
    // segment can match anything.
    const QString path = QStringLiteral("[1]settingsDialog:QDialog/[1]apply:QPushButton");
    macroplayEvent event = qtEvent({ { "object", path }, { "eventName", "MouseButtonRelease" }, { "x", "4" } });

    ScopedEnv autotest("AUTOTEST", "1");
    ScopedEnv noWait("KQT_FIND_WAIT_MS", "0");
    StderrCapture stderrCapture;
    QCOMPARE(KeltaQtMacro::getInstance()->playQTEvent(&event, RETRY_ALLOWED), PLAY_FATAL);
    const macroplayControl *control = macroplayControl::getInstance();
    // The whole report is compared byte for byte: header, play position, path, event info, then
    // both live buttons under LIKELY ALTERNATIVES, and a blank line. Any other output fails.
    const QByteArray expected = "QT MACRO: OBJECT NOT FOUND\n"
                                "Line "
        + QByteArray::number(control->getPlayLineNum()) + " Event " + QByteArray::number(control->getPlayEventNum())
        + " File " + control->getPlayFilename().toLatin1() + "\n" + path.toLatin1() + "\nEVENT INFO\n"
        + event.formatEvent().toLatin1()
        + "\n"
          "LIKELY ALTERNATIVES...\n"
          "[1]fixtureWindow:EngineFixture/[1]box:QWidget/[1]apply:QPushButton\n"
          "[1]fixtureWindow:EngineFixture/[1]box:QWidget/[2]apply:QPushButton\n"
          "\n";
    QCOMPARE(stderrCapture.text(), expected);
}

void tst_EventReplay::notFoundReportForms_data()
{
    QTest::addColumn<QByteArray>("autotest");
    // Value for KQT_MESSAGE_BOXES, which asks for the report in a message box.
    QTest::addColumn<QByteArray>("boxes");
    // Value for qt_macros_debug; "1" also emits an info message, which the test requires.
    QTest::addColumn<QByteArray>("debugLevel");
    // Whether a message box must appear, be answered and carry the report.
    QTest::addColumn<bool>("box");
    // Whether standard error must receive anything.
    QTest::addColumn<bool>("onStderr");

    const QByteArray unset;
    const QByteArray set("1");
    // Boxes are asked for and AUTOTEST is unset: the report goes only to a box.
    QTest::newRow("message box asked for") << unset << set << unset << true << false;
    // Nothing is set: the report goes to standard error, since no one is there to answer a box.
    QTest::newRow("offscreen: nobody to answer a box") << unset << unset << unset << false << true;
    QTest::newRow("debug trace beside AUTOTEST's report") << set << unset << set << false << true;
    QTest::newRow("standard error") << set << unset << QByteArray("0") << false << true;
    // With AUTOTEST set, no box appears even when boxes are asked for.
    QTest::newRow("AUTOTEST wins over boxes") << set << set << unset << false << true;
}

void tst_EventReplay::notFoundReportForms()
{
    QFETCH(QByteArray, autotest);
    QFETCH(QByteArray, boxes);
    QFETCH(QByteArray, debugLevel);
    QFETCH(bool, box);
    QFETCH(bool, onStderr);

    ScopedEnv autotestEnv("AUTOTEST", autotest);
    ScopedEnv boxesEnv("KQT_MESSAGE_BOXES", boxes);
    ScopedEnv debugEnv("qt_macros_debug", debugLevel);
    if (debugLevel == "1")
        QTest::ignoreMessage(QtInfoMsg, QRegularExpression(QStringLiteral("COULDN'T FIND THIS OBJECT")));
    KeltaQtMacro *engine = KeltaQtMacro::getInstance();
    engine->startPlayback(); // reads the debug level
    // Set before the play so the box row can show the blocking is restored after the user's
    // answer.
    theQApp->setBlockLiveInputWhilstPlayingMacros(true);
    BoxCloser closer;
    // Arming only in box rows keeps title and text empty elsewhere, which the next comparison
    // relies on.
    if (box)
        closer.arm();
    // "[1]gone:QDialog" exists nowhere, and RETRY_NOT_ALLOWED below makes the miss final.
    macroplayEvent event = qtEvent({ { "object", "[1]gone:QDialog" }, { "eventName", "Close" } });
    const int failuresBefore = macroplayControl::getInstance()->failureReports().size();
    StderrCapture stderrCapture;
    QCOMPARE(engine->playQTEvent(&event, RETRY_NOT_ALLOWED), PLAY_FATAL);
    engine->stopPlayback();
    // A box titled with the report header must have been seen exactly in the rows that ask for
    // one.
    QCOMPARE(closer.title, box ? QStringLiteral("QT MACRO: OBJECT NOT FOUND") : QString());
    if (box) {
        QVERIFY(closer.text.contains(QLatin1String("\n[1]gone:QDialog\nEVENT INFO\n")));
        // Live input was unblocked for the user's answer and blocked again.
        QVERIFY(theQApp->blockLiveInputWhilstPlayingMacros());
    }
    QCOMPARE(!stderrCapture.text().isEmpty(), onStderr);
    // Every form adds exactly one failure report.
    QCOMPARE(macroplayControl::getInstance()->failureReports().size(), failuresBefore + 1);
    // Restored so later tests run with live input unblocked.
    theQApp->setBlockLiveInputWhilstPlayingMacros(false);
}

void tst_EventReplay::retriesExhausted()
{
    // A disabled button with the recorded text keeps the press from playing, so each try ends in a
    // retry.
    m_fixture->button->setEnabled(false);
    macroplayEvent event = qtEvent({ { "object", pathOf("[1]okButton:QPushButton") },
        { "eventName", "MouseButtonPress" }, { "buttonText", "OK" } });
    ScopedEnv autotest("AUTOTEST", "1");
    StderrCapture stderrCapture;
    KeltaQtMacro *engine = KeltaQtMacro::getInstance();
    // Retries are allowed twice and produce no report.
    QCOMPARE(engine->playQTEvent(&event, RETRY_ALLOWED), PLAY_RETRY);
    QCOMPARE(engine->playQTEvent(&event, RETRY_ALLOWED), PLAY_RETRY);
    QCOMPARE(stderrCapture.text(), QByteArray());
    // The last try, with retries not allowed, turns the same wait into PLAY_FATAL.
    QCOMPARE(engine->playQTEvent(&event, RETRY_NOT_ALLOWED), PLAY_FATAL);
    // The position part is built after the fatal play, so it reads the play position that the
    // report used.
    const QByteArray expected = "QT MACRO: RETRIES EXHAUSTED\n" +
        [] {
            const macroplayControl *control = macroplayControl::getInstance();
            return "Line " + QByteArray::number(control->getPlayLineNum()) + " Event "
                + QByteArray::number(control->getPlayEventNum()) + " File " + control->getPlayFilename().toLatin1()
                + "\n";
        }()
        + pathOf("[1]okButton:QPushButton").toLatin1() + "\nEVENT INFO\n" + event.formatEvent().toLatin1() + "\n";
    QCOMPARE(stderrCapture.text(), expected);
}

void tst_EventReplay::ordinalBeyondTheSiblings_data()
{
    QTest::addColumn<QString>("path");
    // A null QString means no buttonText parameter is added to the event.
    QTest::addColumn<QString>("buttonText"); // null: the record has none
    QTest::addColumn<play_result_t>("result");
    QTest::addColumn<QByteArray>("report");

    const QString second = QStringLiteral("[2]okButton:QPushButton");
    const QString unnamed = QStringLiteral("[1]:QPushButton");
    const QByteArray notFound("QT MACRO: OBJECT NOT FOUND");
    // Only one "okButton" is left, so "[2]" names no sibling; the recorded text "OK" allows the
    // nearest one to be taken.
    QTest::newRow("the facts confirm the last sibling") << second << "OK" << PLAY_DONE << QByteArray();
    // Without recorded facts, no sibling is taken, and the object is reported as not found.
    QTest::newRow("no facts: nothing stands in") << second << QString() << PLAY_FATAL << notFound;
    // Text that does not match keeps the sibling from being taken; the last try then ends in
    // RETRIES EXHAUSTED.
    QTest::newRow("the facts name another button")
        << second << "Cancel" << PLAY_FATAL << QByteArray("QT MACRO: RETRIES EXHAUSTED");
    // The path recorded an unnamed button; the one live button now has a name, and "OK" confirms
    // it is the button meant.
    QTest::newRow("named since the recording, the facts confirm it") << unnamed << "OK" << PLAY_DONE << QByteArray();
    QTest::newRow("named since the recording, no facts") << unnamed << QString() << PLAY_FATAL << notFound;
}

// "[2]okButton" where only one is left, or "[1]:QPushButton" where the one
// button has been given a name: the like sibling is taken only when the
// recorded facts say it is the button meant.
void tst_EventReplay::ordinalBeyondTheSiblings()
{
    QFETCH(QString, path);
    QFETCH(QString, buttonText);
    QFETCH(play_result_t, result);
    QFETCH(QByteArray, report);

    Params params { { "object", pathOf(path) }, { "eventName", "MouseButtonPress" }, { "button", "LeftButton" },
        { "buttons", "LeftButton" }, { "x", "3" }, { "y", "3" } };
    // isNull, not isEmpty, decides: only the rows with a text add the parameter.
    if (!buttonText.isNull())
        params.insert(QStringLiteral("buttonText"), buttonText);
    macroplayEvent event = qtEvent(params);
    ScopedEnv autotest("AUTOTEST", "1");
    // Asks for a "QT MACRO MATCH" line when a target is found by a fallback, which the passing
    // rows check.
    ScopedEnv matches("KQT_REPORT_MATCHES", "1");
    StderrCapture stderrCapture;
    QCOMPARE(playOne({ &event }, RETRY_NOT_ALLOWED), result);
    const QByteArray text = stderrCapture.text();
    // A press without a release leaves the button down, so isDown shows whether the press was
    // delivered.
    QCOMPARE(m_fixture->button->isDown(), result == PLAY_DONE);
    if (report.isEmpty())
        QVERIFY2(
            text.startsWith("QT MACRO MATCH: ") && text.contains(" pass (nearest sibling) for "), text.constData());
    else
        QVERIFY2(text.contains(report + "\n"), text.constData());
}

void tst_EventReplay::navigationKeyReachesTheRecordedItem_data()
{
    QTest::addColumn<QString>("viewText");
    QTest::addColumn<play_result_t>("result");
    QTest::addColumn<QString>("current");

    // "gamma" is found in its new row and made current.
    QTest::newRow("the item moved") << "gamma" << PLAY_DONE << "gamma";
    // "omega" is in no row, so the key fails and the current row stays where it was.
    QTest::newRow("the item is gone") << "omega" << PLAY_FATAL << "delta";
}

// A Down key recorded where it made "gamma" (row 2) current, played on the
// changed list where "gamma" is row 1 and the current row is "delta".
void tst_EventReplay::navigationKeyReachesTheRecordedItem()
{
    QFETCH(QString, viewText);
    QFETCH(play_result_t, result);
    QFETCH(QString, current);

    // The changed layout is the one whose row order this test's comment describes.
    freshFixture(EngineFixture::Changed);
    // Row 0 is made current, so a Down played as recorded would move to row 1.
    m_fixture->list->setCurrentIndex(m_fixture->listModel->index(0, 0));
    macroplayEvent event = qtEvent({ { "object", pathOf("[1]list:QListView") }, { "eventName", "KeyPress" },
        { "key", QString::number(Qt::Key_Down) }, { "modifiers", "0" }, { "text", "" }, { "viewRow", "2" },
        { "viewCol", "0" }, { "viewText", viewText } });
    ScopedEnv autotest("AUTOTEST", "1");
    StderrCapture stderrCapture;
    QCOMPARE(playOne({ &event }, RETRY_NOT_ALLOWED), result);
    // On failure the current row stays at row 0, which holds "delta"; the key was not played.
    QCOMPARE(m_fixture->list->currentIndex().data().toString(), current);
    // The report names the fact that failed and its recorded value.
    if (result == PLAY_FATAL)
        QVERIFY(stderrCapture.text().contains("FACT viewText RECORDED 'omega'"));
}

void tst_EventReplay::valueBeforeTheLastKey_data()
{
    QTest::addColumn<QString>("recorded");
    QTest::addColumn<bool>("closes");
    QTest::addColumn<play_result_t>("result");
    // An empty QString in the passing row; otherwise the live value the report must quote.
    QTest::addColumn<QString>("live"); // what the report says when the run fails

    QTest::newRow("what the field held before the key") << "abcdef" << true << PLAY_DONE << QString();
    // The field held "abcdef" before the key, not "abc", so the check fails.
    QTest::newRow("another value") << "abc" << true << PLAY_FATAL << "abcdef";
    // The field stays shown, so the report quotes "still open" and what it now holds.
    QTest::newRow("the key left the field open") << "abcdef" << false << PLAY_FATAL << "still open, holding abcdefx";
}

// A run whose last key closed its widget is checked by what the widget held
// before that key, seen on replay as that key is played; a widget the key
// left open did not do what was recorded.
void tst_EventReplay::valueBeforeTheLastKey()
{
    QFETCH(QString, recorded);
    QFETCH(bool, closes);
    QFETCH(play_result_t, result);
    QFETCH(QString, live);

    m_fixture->edit->setText(QStringLiteral("abcdef"));
    // Typing "x" turns "abcdef" into "abcdefx".
    macroplayEvent key = qtEvent({ { "object", pathOf("[1]edit:QLineEdit") }, { "eventName", "KeyPress" },
        { "key", QString::number(Qt::Key_X) }, { "modifiers", "0" }, { "text", "x" } });
    // The press after the key carries the edited field's path, the recorded value and the flag
    // saying it was recorded before the last key.
    macroplayEvent next = qtEvent({ { "object", pathOf("[1]okButton:QPushButton") },
        { "eventName", "MouseButtonPress" }, { "button", "LeftButton" }, { "buttons", "LeftButton" }, { "x", "3" },
        { "y", "3" }, { "editedObject", pathOf("[1]edit:QLineEdit") }, { "editedValue", recorded },
        { "editedBeforeLastKey", "1" } });
    ScopedEnv autotest("AUTOTEST", "1");
    StderrCapture stderrCapture;
    KeltaQtMacro *engine = KeltaQtMacro::getInstance();
    engine->startPlayback();
    // The key must be played inside the same playback as the press, since the value before the
    // last key is noted while the key is played.
    QCOMPARE(engine->playQTEvent(&key, RETRY_NOT_ALLOWED), PLAY_DONE);
    // Delivers the posted events the key caused before the field is hidden.
    QCoreApplication::processEvents();
    if (closes)
        m_fixture->edit->hide(); // as the dialog's Return did
    QCOMPARE(engine->playQTEvent(&next, RETRY_NOT_ALLOWED), result);
    engine->stopPlayback();
    // The key itself was played in every row; only the following press is judged.
    QCOMPARE(m_fixture->edit->text(), QStringLiteral("abcdefx"));
    if (result == PLAY_FATAL)
        QVERIFY(stderrCapture.text().contains(
            QStringLiteral("FACT editedValue RECORDED '%1' LIVE '%2'\n").arg(recorded, live).toUtf8()));
}

void tst_EventReplay::editedValueIsChecked_data()
{
    QTest::addColumn<QString>("editedObject");
    QTest::addColumn<QString>("recorded");
    QTest::addColumn<QLineEdit::EchoMode>("echo");
    QTest::addColumn<retry_allowed_t>("retry");
    // Otherwise "retry" when the press must wait, or the live value the report must quote.
    QTest::addColumn<QByteArray>("live"); // empty: the event plays

    const QString edit = pathOf("[1]edit:QLineEdit");
    // The field holds "abcdef", so "abcdef" matches and the press plays at once.
    QTest::newRow("the value the keys left") << edit << "abcdef" << QLineEdit::Normal << RETRY_ALLOWED << QByteArray();
    // A value that differs makes the press wait without a report while retries are allowed.
    QTest::newRow("another value waits first")
        << edit << "abcxy" << QLineEdit::Normal << RETRY_ALLOWED << QByteArray("retry");
    QTest::newRow("another value fails at the last try")
        << edit << "abcxy" << QLineEdit::Normal << RETRY_NOT_ALLOWED << QByteArray("abcdef");
    // A recorded widget that does not exist is reported with "(no such widget)" as its live value.
    QTest::newRow("the widget is gone") << pathOf("[1]gone:QLineEdit") << "abcxy" << QLineEdit::Normal
                                        << RETRY_NOT_ALLOWED << QByteArray("(no such widget)");
    // A password field's text is not compared; the report quotes "(no value)" and the run fails.
    QTest::newRow("a password field shows no value")
        << edit << "abcdef" << QLineEdit::Password << RETRY_NOT_ALLOWED << QByteArray("(no value)");
}

// A run of keys that did something else on replay fails at the event after
// it, naming the widget and both values; the event itself is not played.
void tst_EventReplay::editedValueIsChecked()
{
    QFETCH(QString, editedObject);
    QFETCH(QString, recorded);
    QFETCH(QLineEdit::EchoMode, echo);
    QFETCH(retry_allowed_t, retry);
    QFETCH(QByteArray, live);

    m_fixture->edit->setText(QStringLiteral("abcdef"));
    // In Password mode the field's text stays "abcdef", but the report must not show it.
    m_fixture->edit->setEchoMode(echo);
    // The recorded press aims at the button's centre, so a press that is played hits it.
    const QPoint centre = m_fixture->button->rect().center();
    macroplayEvent event
        = qtEvent({ { "object", pathOf("[1]okButton:QPushButton") }, { "eventName", "MouseButtonPress" },
            { "button", "LeftButton" }, { "buttons", "LeftButton" }, { "x", QString::number(centre.x()) },
            { "y", QString::number(centre.y()) }, { "editedObject", editedObject }, { "editedValue", recorded } });
    ScopedEnv autotest("AUTOTEST", "1");
    StderrCapture stderrCapture;
    const play_result_t result = playOne({ &event }, retry);

    if (live.isEmpty()) {
        QCOMPARE(result, PLAY_DONE);
        // The press was delivered, so the button is held down.
        QVERIFY(m_fixture->button->isDown());
        QCOMPARE(stderrCapture.text(), QByteArray());
    } else if (live == "retry") {
        QCOMPARE(result, PLAY_RETRY);
        // A retry is silent: the report comes only when the run fails.
        QCOMPARE(stderrCapture.text(), QByteArray());
    } else {
        QCOMPARE(result, PLAY_FATAL);
        QVERIFY(!m_fixture->button->isDown());
        const QByteArray text = stderrCapture.text();
        QVERIFY2(text.startsWith("QT MACRO: EFFECT DIFFERS\n"), text.constData());
        // The report must name the recorded widget's path, then the fact with both values, then
        // EVENT INFO.
        QVERIFY2(text.contains("\n" + editedObject.toLatin1() + "\nFACT editedValue RECORDED '" + recorded.toLatin1()
                     + "' LIVE '" + live + "'\nEVENT INFO\n"),
            text.constData());
        // An effect that differs must not list candidate widgets.
        QVERIFY(!text.contains("CANDIDATES"));
    }
}

void tst_EventReplay::pacing_data()
{
    QTest::addColumn<Params>("params");
    // Value for tav_step_delay; a null QByteArray leaves it unset.
    QTest::addColumn<QByteArray>("stepDelay");
    // The bounds are checked against the time one playQTEvent call takes, in milliseconds.
    QTest::addColumn<int>("minimumMs");
    QTest::addColumn<int>("maximumMs");

    // The double-click interval is 150 ms in this test.
    const QString button = pathOf("[1]okButton:QPushButton");
    // A recorded delay of 3000 ms alone is not waited for, so the play must end within 2500 ms.
    QTest::newRow("recorded delay is not slept")
        << Params { { "object", button }, { "eventName", "Enter" }, { "delay", "3000" } } << QByteArray() << 0 << 2500;
    // usegap asks for the recorded gap, but 4000 ms is capped at the 150 ms double-click interval.
    QTest::newRow("gap asked for, capped")
        << Params { { "object", button }, { "eventName", "Enter" }, { "delay", "4000" }, { "usegap", "1" } }
        << QByteArray() << 150 << 2500;
    // A 60 ms gap is under the 150 ms cap, so the play waits at least 60 ms.
    QTest::newRow("gap asked for, short")
        << Params { { "object", button }, { "eventName", "Enter" }, { "delay", "60" }, { "usegap", "1" } }
        << QByteArray() << 60 << 2500;
    // A step delay of 250 replaces the recorded 5 ms.
    QTest::newRow("fixed step delay") << Params { { "object", button }, { "eventName", "Enter" }, { "delay", "5" } }
                                      << QByteArray("250") << 250 << 2500;
    // No recorded delay means no sleep, even with a 2600 ms step delay: the 2500 ms ceiling would
    // catch one.
    QTest::newRow("no delay, no sleep") << Params { { "object", button }, { "eventName", "Enter" }, { "usegap", "1" } }
                                        << QByteArray("2600") << 0 << 2500;
    // Window activation waits for its recorded 100 ms even without usegap.
    QTest::newRow("window activation sleeps its delay")
        << Params { { "object", windowPath }, { "eventName", "WindowActivate" }, { "delay", "100" } } << QByteArray()
        << 100 << 2500;
    // Under a 250 ms step delay, activation waits at least 250 ms rather than its recorded 100.
    QTest::newRow("window activation with a step delay")
        << Params { { "object", windowPath }, { "eventName", "WindowActivate" }, { "delay", "100" } }
        << QByteArray("250") << 250 << 2500;
}

void tst_EventReplay::pacing()
{
    QFETCH(Params, params);
    QFETCH(QByteArray, stepDelay);
    QFETCH(int, minimumMs);
    QFETCH(int, maximumMs);

    // The interval is application-wide, so it is saved here and put back below.
    const int interval = QApplication::doubleClickInterval();
    // 150 ms is the cap the data rows are computed from.
    QApplication::setDoubleClickInterval(150);
    ScopedEnv step("tav_step_delay", stepDelay);
    macroplayEvent event = qtEvent(params);
    QElapsedTimer clock;
    clock.start();
    const play_result_t result = KeltaQtMacro::getInstance()->playQTEvent(&event, RETRY_ALLOWED);
    // Only the play call is timed.
    const qint64 elapsed = clock.elapsed();
    // Restored before the checks, since a failing QCOMPARE returns at once and would leave the
    // interval changed.
    QApplication::setDoubleClickInterval(interval);
    QCOMPARE(result, PLAY_DONE);
    // The failure message is the measured time.
    QVERIFY2(elapsed >= minimumMs && elapsed <= maximumMs, qPrintable(QString::number(elapsed)));
}

void tst_EventReplay::comboPopupClickWaits()
{
    auto *combo = new QComboBox(m_fixture.get());
    combo->setObjectName(QStringLiteral("layerCombo"));
    combo->addItems({ QStringLiteral("Top"), QStringLiteral("Bottom") });
    combo->show();
    // The pop-up must be open, so the click is recorded against the list inside it.
    combo->showPopup();
    QWidget *popupViewport = combo->view()->viewport();
    QTRY_VERIFY(popupViewport->isVisible());
    // The path comes from the engine's own converter, so replay resolves the same string it would
    // record.
    const QString path = KeltaQtMacro::convertQTObjectToString(popupViewport);
    // The viewport's path runs through the combo's private container and list view classes, which
    // is what this test is about.
    QVERIFY(path.contains(QLatin1String("QComboBoxPrivateContainer")));
    QVERIFY(path.contains(QLatin1String("QComboBoxListView")));

    const int interval = QApplication::doubleClickInterval();
    QApplication::setDoubleClickInterval(150);
    // The recorded delay is only 5 ms.
    macroplayEvent event = qtEvent({ { "object", path }, { "eventName", "MouseButtonPress" },
        { "button", "LeftButton" }, { "buttons", "LeftButton" }, { "x", "3" }, { "y", "3" }, { "delay", "5" } });
    QElapsedTimer clock;
    clock.start();
    const play_result_t result = KeltaQtMacro::getInstance()->playQTEvent(&event, RETRY_ALLOWED);
    const qint64 elapsed = clock.elapsed();
    // Restored before the checks, for the same reason as in pacing.
    QApplication::setDoubleClickInterval(interval);
    QCOMPARE(result, PLAY_DONE);
    // A pop-up list takes a click only after a while: the whole double-click
    // interval, not the 5 ms recorded.
    QVERIFY2(elapsed >= 150, qPrintable(QString::number(elapsed)));
    // Closes the pop-up before cleanup checks for leftover top-level widgets.
    combo->hidePopup();
}

void tst_EventReplay::otherEventKinds()
{
    KeltaQtMacro *engine = KeltaQtMacro::getInstance();

    // "FILEBROWSER": handed to the next file dialog once.
    macroplayEvent browse(QStringLiteral("FILEBROWSER"));
    // The path is handed over only through the engine, not to any live dialog here.
    browse.addParam(QStringLiteral("path"), QStringLiteral("/data/board.pcb"));
    QCOMPARE(engine->playQTEvent(&browse, RETRY_ALLOWED), PLAY_DONE);
    // The path is valid until it is read once: the first read returns it, and after that it is
    // invalid and reads empty.
    QVERIFY(engine->isFileBrowserPathValid());
    QCOMPARE(engine->getFileBrowserPath(), QStringLiteral("/data/board.pcb"));
    QVERIFY(!engine->isFileBrowserPathValid());
    QCOMPARE(engine->getFileBrowserPath(), QString());

    // "QTSIG": nothing happens.
    macroplayEvent signal(QStringLiteral("QTSIG"));
    // A QTSIG event names a real object, yet the test only expects PLAY_DONE from it.
    signal.addParam(QStringLiteral("object"), pathOf("[1]okButton:QPushButton"));
    QCOMPARE(engine->playQTEvent(&signal, RETRY_ALLOWED), PLAY_DONE);

    // "UIC": handed to the host's callback through the event loop.
    static QList<macroplayEvent> received;
    // The static list outlives each run, so it is emptied first.
    received.clear();
    // The UIC handler is the third argument; all others are left null. The handler copies each
    // event it receives and returns 1.
    KQApplication::bindToLegacyGUIS(
        nullptr, nullptr,
        [](macroplayEvent *event) {
            received << *event;
            return 1;
        },
        nullptr, nullptr, nullptr);
    macroplayEvent uic(QStringLiteral("UIC"));
    uic.addParam(QStringLiteral("command"), QStringLiteral("zoomAll"));
    QCOMPARE(engine->playQTEvent(&uic, RETRY_ALLOWED), PLAY_DONE);
    // Empty right after the play: the event reaches the handler only later, through the event
    // loop, which QTRY_COMPARE spins.
    QVERIFY(received.isEmpty());
    QTRY_COMPARE(received.size(), 1);
    // Unbound before the remaining checks, so later tests run with no UIC handler.
    KQApplication::bindToLegacyGUIS(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    QCOMPARE(received.first().getType(), QStringLiteral("UIC"));
    QCOMPARE(received.first().param(QStringLiteral("command")), QStringLiteral("zoomAll"));
}

// Both Q_OBJECT classes are declared in this .cpp, so the moc output for this file is included
// after the entry point.
KQT_TEST_MAIN(tst_EventReplay)
#include "tst_eventreplay.moc"
