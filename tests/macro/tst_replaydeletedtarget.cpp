// SPDX-License-Identifier: BSD-3-Clause
// The player never touches a target that has died: widgets deleted by the
// very event replayed (a button deleting itself when clicked, a scroll bar
// and line edits handed to deferred deletion by their signals or a press,
// also with regeneration, where the engine delivers some events itself and
// reads the widget afterwards) and widgets deleted between lookup and delivery (by a
// zero timer, or while the step box is open).
#include "enginefixture.h"
#include "kqtestmain.h"
#include "macro/keltaqtmacro.h"
#include "macro/macroplaycontrol.h"
#include "scopedenv.h"
#include "scriptinginterpreter.h"
#include "stderrcapture.h"

#include <pybind11/embed.h>

#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTemporaryDir>
#include <QTimer>
#include <QVBoxLayout>

#include <memory>

namespace {

const QString windowPath = QStringLiteral("[1]doomedWindow:QWidget");

// Hands its widget to the application's deferred deletion when it is
// pressed, as a host that closes a panel on a click does.
class DeleteOnPress : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::MouseButtonPress)
            theQApp->deleteLater(watched);
        return false;
    }
};

// Widgets that go away when used, and one that stays.
struct DoomedWindow : QWidget
{
    QPointer<QPushButton> selfDeleting;
    QPointer<QScrollBar> scroll;
    QPointer<QLineEdit> edit;
    // With regeneration the engine delivers a press on a line edit itself
    // and then reads the cursor position.
    QPointer<QLineEdit> pressClosing;
    QPushButton *survivor = nullptr;
    int survivorClicks = 0;

    DoomedWindow()
    {
        setObjectName(QStringLiteral("doomedWindow"));
        auto *layout = new QVBoxLayout(this);
        selfDeleting = new QPushButton(QStringLiteral("Delete me"));
        selfDeleting->setObjectName(QStringLiteral("selfDeleting"));
        // Deleted at once from its own clicked(), which Qt allows.
        connect(selfDeleting, &QPushButton::clicked, this, [this] { delete selfDeleting.data(); });
        scroll = new QScrollBar(Qt::Horizontal);
        scroll->setObjectName(QStringLiteral("doomedScroll"));
        scroll->setRange(0, 100);
        connect(scroll, &QScrollBar::valueChanged, scroll, &QObject::deleteLater);
        edit = new QLineEdit(QStringLiteral("name"));
        edit->setObjectName(QStringLiteral("closingEdit"));
        connect(edit, &QLineEdit::returnPressed, this, [this] { theQApp->deleteLater(edit); });
        pressClosing = new QLineEdit(QStringLiteral("press to close"));
        pressClosing->setObjectName(QStringLiteral("pressClosing"));
        pressClosing->installEventFilter(new DeleteOnPress(this));
        survivor = new QPushButton(QStringLiteral("Still here"));
        survivor->setObjectName(QStringLiteral("survivor"));
        connect(survivor, &QPushButton::clicked, this, [this] { ++survivorClicks; });
        for (QWidget *widget : std::initializer_list<QWidget *> { selfDeleting, scroll, edit, pressClosing, survivor })
            layout->addWidget(widget);
        resize(300, 200);
    }

    QPoint scrollPageRight() const
    {
        QStyleOptionSlider option;
        option.initFrom(scroll);
        option.orientation = scroll->orientation();
        option.minimum = scroll->minimum();
        option.maximum = scroll->maximum();
        option.pageStep = scroll->pageStep();
        option.singleStep = scroll->singleStep();
        return scroll->style()
            ->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarAddPage, scroll)
            .center();
    }
};

macroplayEvent qtEvent(const QString &name, const QString &objectTail, const QHash<QString, QString> &more = {})
{
    macroplayEvent event(QStringLiteral("QT"));
    event.addParam(QStringLiteral("eventName"), name);
    event.addParam(QStringLiteral("object"), windowPath + QLatin1Char('/') + objectTail);
    event.addParam(QStringLiteral("button"), QStringLiteral("LeftButton"));
    event.addParam(QStringLiteral("buttons"),
        name == QLatin1String("MouseButtonRelease") ? QStringLiteral("NoButton") : QStringLiteral("LeftButton"));
    event.addParam(QStringLiteral("x"), 5);
    event.addParam(QStringLiteral("y"), 5);
    event.addParam(QStringLiteral("modifiers"), 0);
    for (auto it = more.cbegin(); it != more.cend(); ++it)
        event.addParam(it.key(), it.value());
    return event;
}

play_result_t play(macroplayEvent event)
{
    return KeltaQtMacro::getInstance()->playQTEvent(&event, RETRY_ALLOWED);
}

} // namespace

class tst_ReplayDeletedTarget : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void deletedByTheReplayedEvent_data();
    void deletedByTheReplayedEvent();
    void deletedByAZeroTimerBeforeDelivery();
    void deletedBetweenPressAndRelease();
    void deletedWhileTheStepBoxIsOpen();

private:
    std::unique_ptr<DoomedWindow> m_window;
    std::unique_ptr<ScriptingInterpreter> m_python;
};

void tst_ReplayDeletedTarget::initTestCase()
{
    m_python = std::make_unique<ScriptingInterpreter>();
    QVERIFY2(m_python->isReady(), qPrintable(m_python->error()));
}

void tst_ReplayDeletedTarget::cleanupTestCase()
{
    m_python.reset();
}

void tst_ReplayDeletedTarget::init()
{
    m_window = std::make_unique<DoomedWindow>();
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
}

void tst_ReplayDeletedTarget::cleanup()
{
    macroplayControl::getInstance()->stop();
    m_window.reset();
    QVERIFY(QApplication::topLevelWidgets().isEmpty());
}

void tst_ReplayDeletedTarget::deletedByTheReplayedEvent_data()
{
    QTest::addColumn<bool>("regenerate");
    QTest::newRow("plain replay") << false;
    // The engine delivers the scroll bar's press itself, then reads the bar.
    QTest::newRow("with regeneration") << true;
}

void tst_ReplayDeletedTarget::deletedByTheReplayedEvent()
{
    QFETCH(bool, regenerate);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("doomed.py"));
    // Recorded with the same widgets going away, which the recorder survives too.
    QVERIFY(recordToFile(file, [this] {
        QTest::mouseClick(m_window->selfDeleting, Qt::LeftButton);
        QTest::mouseClick(m_window->scroll, Qt::LeftButton, {}, m_window->scrollPageRight());
        QTest::keyClick(m_window->edit, Qt::Key_Return);
        QTest::mouseClick(m_window->pressClosing, Qt::LeftButton);
        QTest::mouseClick(m_window->survivor, Qt::LeftButton);
    }));
    theQApp->processEvents(); // with the application's deferred deletions
    QTRY_VERIFY(!m_window->selfDeleting && !m_window->scroll && !m_window->edit && !m_window->pressClosing);
    QCOMPARE(m_window->survivorClicks, 1);

    // What reached a widget after the event that deleted it went, in the
    // recording, to a widget that was about to go; a replay would rightly
    // report it not found, so the script leaves it out.
    QList<macroplayEvent> events;
    for (const macroplayEvent &event : readRecordedScript(file)) {
        const QString object = event.param(QStringLiteral("object"));
        const QString name = event.param(QStringLiteral("eventName"));
        if ((object.endsWith(QLatin1String("doomedScroll:QScrollBar")) && name == QLatin1String("MouseButtonRelease"))
            || (object.endsWith(QLatin1String("closingEdit:QLineEdit")) && name == QLatin1String("KeyRelease"))
            || (object.endsWith(QLatin1String("pressClosing:QLineEdit"))
                && name == QLatin1String("MouseButtonRelease")))
            continue;
        events.append(event);
        // Without the cursor position (a hand-written line) the press is
        // delivered, not applied; with regeneration the engine delivers it
        // itself and then reads the line edit.
        if (object.endsWith(QLatin1String("pressClosing:QLineEdit")))
            events.last().removeParam(QStringLiteral("lineEditCursor"));
    }
    QVERIFY(
        !eventsNamed(events, QStringLiteral("MouseButtonPress"), QStringLiteral("doomedScroll:QScrollBar")).isEmpty());
    QVERIFY(!eventsNamed(events, QStringLiteral("KeyPress"), QStringLiteral("closingEdit:QLineEdit")).isEmpty());
    QVERIFY(
        !eventsNamed(events, QStringLiteral("MouseButtonPress"), QStringLiteral("pressClosing:QLineEdit")).isEmpty());
    QVERIFY(writeScript(file, events));

    m_window = std::make_unique<DoomedWindow>();
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    {
        ScopedEnv autotest("AUTOTEST", "1");
        ScopedEnv regen("qt_macros_regen", regenerate ? QByteArray("1") : QByteArray());
        QVERIFY(macroplayControl::getInstance()->startPlayback(QFile::encodeName(file).constData()));
    }
    QVERIFY2(!macroplayControl::getInstance()->runFailed(),
        qPrintable(macroplayControl::getInstance()->failureReports().join('\n')));
    QTRY_VERIFY(!m_window->selfDeleting && !m_window->scroll && !m_window->edit && !m_window->pressClosing);
    QCOMPARE(m_window->survivorClicks, 1);
    if (regenerate) {
        const QList<macroplayEvent> regenerated = readRecordedScript(file + QStringLiteral(".regen"));
        QCOMPARE(eventsNamed(regenerated, QStringLiteral("MouseButtonPress"), QStringLiteral("pressClosing:QLineEdit"))
                     .size(),
            1);
        QCOMPARE(eventsNamed(regenerated, QStringLiteral("MouseButtonRelease"), QStringLiteral("survivor:QPushButton"))
                     .size(),
            1);
    }
}

void tst_ReplayDeletedTarget::deletedByAZeroTimerBeforeDelivery()
{
    QPointer<QPushButton> button = m_window->selfDeleting;
    int pressesSeen = 0;
    connect(button, &QPushButton::pressed, this, [&pressesSeen] { ++pressesSeen; });
    // Queued before the replayed press, so it runs first.
    QTimer::singleShot(0, m_window.get(), [button] { delete button.data(); });
    QCOMPARE(
        play(qtEvent(QStringLiteral("MouseButtonPress"), QStringLiteral("[1]selfDeleting:QPushButton"))), PLAY_DONE);
    QTRY_VERIFY(!button);
    QCoreApplication::processEvents();
    QCOMPARE(pressesSeen, 0);
}

void tst_ReplayDeletedTarget::deletedBetweenPressAndRelease()
{
    QPointer<QPushButton> button = m_window->selfDeleting;
    const QString path = QStringLiteral("[1]selfDeleting:QPushButton");
    QCOMPARE(play(qtEvent(QStringLiteral("MouseButtonPress"), path)), PLAY_DONE);
    QTRY_VERIFY(button->isDown());
    delete button.data();
    ScopedEnv autotest("AUTOTEST", "1");
    ScopedEnv noWait("KQT_FIND_WAIT_MS", "0");
    StderrCapture capture;
    QCOMPARE(play(qtEvent(QStringLiteral("MouseButtonRelease"), path)), PLAY_FATAL);
    QVERIFY(capture.text().startsWith("QT MACRO: OBJECT NOT FOUND\n"));
}

void tst_ReplayDeletedTarget::deletedWhileTheStepBoxIsOpen()
{
    QPointer<QPushButton> button = m_window->survivor;
    bool boxSeen = false;
    // The step box shows the event after the lookup; the target dies while
    // the user reads it.
    QTimer answer;
    connect(&answer, &QTimer::timeout, this, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box)
            return;
        boxSeen = true;
        delete button.data();
        box->accept();
    });
    answer.start(10);
    ScopedEnv step("tav_step_macro", "1");
    ScopedEnv autotest("AUTOTEST", "1");
    ScopedEnv noWait("KQT_FIND_WAIT_MS", "0");
    StderrCapture capture;
    QCOMPARE(play(qtEvent(QStringLiteral("MouseButtonPress"), QStringLiteral("[1]survivor:QPushButton"))), PLAY_FATAL);
    QVERIFY(boxSeen);
    QVERIFY(!button);
    QVERIFY(capture.text().startsWith("QT MACRO: OBJECT NOT FOUND\n"));
    QCOMPARE(m_window->survivorClicks, 0);
}

KQT_TEST_MAIN(tst_ReplayDeletedTarget)
#include "tst_replaydeletedtarget.moc"
