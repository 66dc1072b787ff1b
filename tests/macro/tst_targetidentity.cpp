// SPDX-License-Identifier: BSD-3-Clause
// Replay acts only on the target the recorded facts name: a layout that
// moved it finds it again (and says so), a layout that lost it fails with
// the fact, never a click on something else.
#include "kqtestmain.h"
#include "scopedenv.h"
#include "stderrcapture.h"

#include "eventrecord/macroplayevent.h"
#include "macro/keltaqtmacro.h"
#include "macro/widgetkinds/kqwidgetkind.h"

#include <QAction>
#include <QHeaderView>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QTabBar>
#include <QTableWidget>
#include <QVBoxLayout>

#include <memory>

// Lets play_result_t be a QTest data column and be fetched with QFETCH.
Q_DECLARE_METATYPE(play_result_t)

namespace {

using Params = QList<QPair<QString, QString>>;

// Builds a "QT" record of a left-button press at pos on the object path; facts are appended after
// the fixed parameters, in order.
macroplayEvent pressEvent(const QString &object, const QPoint &pos, const Params &facts)
{
    macroplayEvent event(QStringLiteral("QT"));
    event.addParam(QStringLiteral("object"), object);
    event.addParam(QStringLiteral("eventName"), QStringLiteral("MouseButtonPress"));
    event.addParam(QStringLiteral("button"), QStringLiteral("LeftButton"));
    event.addParam(QStringLiteral("buttons"), QStringLiteral("LeftButton"));
    event.addParam(QStringLiteral("x"), pos.x());
    event.addParam(QStringLiteral("y"), pos.y());
    // Each fact becomes a further parameter, like the ones describe() records.
    for (const auto &fact : facts)
        event.addParam(fact.first, fact.second);
    return event;
}

// Which widget a press reached, and where.
class PressLog : public QObject
{
public:
    // One filter can watch several objects; each press is logged with the object that received it.
    void watch(QObject *object) { object->installEventFilter(this); }
    QList<QPair<QObject *, QPoint>> presses;

protected:
    // Logs each press with its receiving object and the position in that object's coordinates.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::MouseButtonPress)
            presses.append({ watched, static_cast<QMouseEvent *>(event)->position().toPoint() });
        // Returning false lets the press go on to the widget.
        return false;
    }
};

// The window every case plays on: a table, unnamed buttons and a menu,
// each in the recorded layout or in one where the recorded target moved.
class Window : public QWidget
{
public:
    // An empty or unknown variant gives the recorded layout: rows A1, B2 and C7, one "Add to
    // table" button and a File menu with Open and Quit.
    explicit Window(const QString &variant)
    {
        setObjectName(QStringLiteral("identityWindow"));
        auto *layout = new QVBoxLayout(this);
        table = new QTableWidget(3, 2, this);
        table->setObjectName(QStringLiteral("parts"));
        table->setHorizontalHeaderLabels({ QStringLiteral("Name"), QStringLiteral("Value") });
        // The recorded target cell is row 2, column 0, holding "C7".
        QStringList names { QStringLiteral("A1"), QStringLiteral("B2"), QStringLiteral("C7") };
        if (variant == QLatin1String("rows reordered"))
            names = { QStringLiteral("C7"), QStringLiteral("A1"), QStringLiteral("B2") };
        if (variant == QLatin1String("row removed"))
            names = { QStringLiteral("A1"), QStringLiteral("B2"), QStringLiteral("D2") };
        if (variant == QLatin1String("row duplicated"))
            names = { QStringLiteral("C7"), QStringLiteral("C7"), QStringLiteral("B2") };
        for (int row = 0; row < names.size(); ++row) {
            table->setItem(row, 0, new QTableWidgetItem(names.at(row)));
            // The second column holds the row number.
            table->setItem(row, 1, new QTableWidgetItem(QString::number(row)));
        }
        layout->addWidget(table);
        if (variant == QLatin1String("sibling inserted"))
            layout->addWidget(new QPushButton(QStringLiteral("Help"), this));
        addButton = new QPushButton(QStringLiteral("Add to table"), this);
        layout->addWidget(addButton);
        menu = new QMenu(this);
        menu->setObjectName(QStringLiteral("fileMenu"));
        menu->setTitle(QStringLiteral("File"));
        menu->addAction(QStringLiteral("Open"));
        if (variant == QLatin1String("menu entry inserted"))
            menu->addAction(QStringLiteral("Clear all..."));
        quit = menu->addAction(
            variant == QLatin1String("menu entry renamed") ? QStringLiteral("Exit") : QStringLiteral("Quit"));
        // In the "menu entry disabled" variant Quit is still there but disabled.
        quit->setEnabled(variant != QLatin1String("menu entry disabled"));
    }

    QTableWidget *table = nullptr;
    QPushButton *addButton = nullptr;
    QMenu *menu = nullptr;
    QAction *quit = nullptr;
};

const QString windowPath = QStringLiteral("[1]identityWindow:QWidget");
// The press goes to the table's viewport, the widget the log watches for cells.
const QString cellPath = windowPath + QStringLiteral("/[1]parts:QTableWidget/[1]qt_scrollarea_viewport:QWidget");
// "[1]:QPushButton" names the first QPushButton without an object name.
const QString buttonPath = windowPath + QStringLiteral("/[1]:QPushButton");
const QString menuPath = windowPath + QStringLiteral("/[1]fileMenu:QMenu");

// A custom widget whose "items" a host's own kind names by text.
class Board : public QWidget
{
public:
    // describe() records the first entry; correct() writes selected.
    QStringList parts { QStringLiteral("U1"), QStringLiteral("R5") };
    QString selected;
};

class BoardKind : public KQWidgetKind
{
public:
    const char *name() const override { return "board"; }
    // Takes only Board objects.
    bool claims(const QObject *object) const override { return dynamic_cast<const Board *>(object); }
    void describe(Recording &recording) const override
    {
        // Records the text of the board's first part as the "part" fact.
        const auto *board = static_cast<const Board *>(recording.receiver);
        recording.record.addParam(QStringLiteral("part"), board->parts.value(0));
    }
    // Looks the recorded part up by text; for example "R5" is found at index 1 and is Confirmed,
    // and "C9" gives index -1 and Missing.
    Identity identify(const macroplayEvent &record, QObject *target, const QEvent *) const override
    {
        Identity identity;
        identity.target = target;
        identity.fact = QStringLiteral("part");
        identity.recorded = record.param(QStringLiteral("part"));
        identity.index = int(static_cast<Board *>(target)->parts.indexOf(identity.recorded));
        identity.status = identity.index < 0 ? Identity::Missing : Identity::Confirmed;
        return identity;
    }
    // Selects the part at the identified index; after the "R5" press the test checks that selected
    // holds "R5".
    Correction correct(const macroplayEvent &, const Identity &identity, const QEvent *) const override
    {
        auto *board = static_cast<Board *>(identity.target.data());
        board->selected = board->parts.at(identity.index);
        // Performed, with the second member left empty.
        return { Correction::Performed, {} };
    }
};

} // namespace

class tst_TargetIdentity : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup();
    void replayFollowsTheFacts_data();
    void replayFollowsTheFacts();
    void unidentifiedTargetReport();
    void menuClickRecordsTheEntry();
    void hostKindTakesItsWidget();
};

void tst_TargetIdentity::cleanup()
{
    // Every case must have destroyed its windows and menus by the end.
    QVERIFY(QApplication::topLevelWidgets().isEmpty());
}

void tst_TargetIdentity::replayFollowsTheFacts_data()
{
    QTest::addColumn<QString>("variant");
    // target picks the cell, the unnamed button or the Quit entry.
    QTest::addColumn<QString>("target"); // "cell", "button", "menu"
    QTest::addColumn<play_result_t>("result");
    // What the press reached: "C7", "Add to table", "Quit", or "" for nothing.
    QTest::addColumn<QString>("reached");
    // The start of the report on standard error; empty for none.
    QTest::addColumn<QByteArray>("report");

    // The report printed when a moved target is found again; rows in the recorded layout expect no
    // report.
    const QByteArray widened("QT MACRO MATCH: fact ");
    const QByteArray unidentified("QT MACRO: TARGET NOT IDENTIFIED\nLine ");
    // The recorded layout: the press reaches C7 and nothing is printed.
    QTest::newRow("cell in place") << ""
                                   << "cell" << PLAY_DONE << "C7" << QByteArray();
    QTest::newRow("cell rows reordered") << "rows reordered"
                                         << "cell" << PLAY_DONE << "C7" << widened;
    // With no C7 row, playback fails and no press reaches any watched widget.
    QTest::newRow("cell row removed") << "row removed"
                                      << "cell" << PLAY_FATAL << "" << unidentified;
    // Two C7 rows also fail rather than pressing either one.
    QTest::newRow("cell text twice") << "row duplicated"
                                     << "cell" << PLAY_FATAL << "" << unidentified;
    QTest::newRow("button in place") << ""
                                     << "button" << PLAY_DONE << "Add to table" << QByteArray();
    QTest::newRow("unnamed sibling inserted before the button") << "sibling inserted"
                                                                << "button" << PLAY_DONE << "Add to table" << widened;
    QTest::newRow("menu entry in place") << ""
                                         << "menu" << PLAY_DONE << "Quit" << QByteArray();
    QTest::newRow("menu entry inserted above") << "menu entry inserted"
                                               << "menu" << PLAY_DONE << "Quit" << widened;
    QTest::newRow("menu entry renamed") << "menu entry renamed"
                                        << "menu" << PLAY_FATAL << "" << unidentified;
    // The disabled entry fails too, even though its text still matches.
    QTest::newRow("menu entry disabled") << "menu entry disabled"
                                         << "menu" << PLAY_FATAL << "" << unidentified;
}

void tst_TargetIdentity::replayFollowsTheFacts()
{
    QFETCH(QString, variant);
    QFETCH(QString, target);
    QFETCH(play_result_t, result);
    QFETCH(QString, reached);
    QFETCH(QByteArray, report);

    // What the recording saw, in the recorded layout.
    macroplayEvent event(QStringLiteral("QT"));
    {
        // An empty variant gives the recorded layout.
        Window recorded(QString {});
        recorded.show();
        QVERIFY(QTest::qWaitForWindowExposed(&recorded));
        if (target == QLatin1String("cell")) {
            // Row 2, column 0 is C7 in the recorded layout; its rectangle and texts become the
            // facts.
            const QRect rect = recorded.table->visualItemRect(recorded.table->item(2, 0));
            event = pressEvent(cellPath, rect.center(),
                { { "viewX", QString::number(rect.x()) }, { "viewY", QString::number(rect.y()) },
                    { "viewW", QString::number(rect.width()) }, { "viewH", QString::number(rect.height()) },
                    { "viewRow", "2" }, { "viewCol", "0" }, { "viewText", "C7" }, { "viewColHead", "Name" },
                    { "viewRowHead", "3" } });
        } else if (target == QLatin1String("button")) {
            // QPoint(3, 3) lies inside the button.
            event = pressEvent(buttonPath, QPoint(3, 3), { { "buttonText", "Add to table" } });
        } else {
            recorded.menu->popup(recorded.mapToGlobal(QPoint(10, 10)));
            QVERIFY(QTest::qWaitForWindowExposed(recorded.menu));
            // The press position is the centre of Quit's rectangle in the shown menu.
            event = pressEvent(menuPath, recorded.menu->actionGeometry(recorded.quit).center(),
                { { "menuAction", "Quit" }, { "menuPath", "File" } });
        }
    }

    Window live(variant);
    live.show();
    QVERIFY(QTest::qWaitForWindowExposed(&live));
    PressLog log;
    log.watch(live.table->viewport());
    // Every button is watched, so a press that reached Help would show up in the log.
    for (QPushButton *button : live.findChildren<QPushButton *>())
        log.watch(button);
    log.watch(live.menu);
    if (target == QLatin1String("menu")) {
        // In menu cases the live menu must be shown before the event is played.
        live.menu->popup(live.mapToGlobal(QPoint(10, 10)));
        QVERIFY(QTest::qWaitForWindowExposed(live.menu));
    }

    ScopedEnv autotest("AUTOTEST", "1");
    // Asks playback to report a target it found somewhere else; a target in place stays silent.
    ScopedEnv matches("KQT_REPORT_MATCHES", "1");
    // Standard error is captured so the report can be compared.
    StderrCapture stderrCapture;
    KeltaQtMacro *engine = KeltaQtMacro::getInstance();
    engine->startPlayback();
    QCOMPARE(engine->playQTEvent(&event, RETRY_ALLOWED), result);
    // Lets pending events be delivered before playback stops and the log is read.
    QCoreApplication::processEvents();
    engine->stopPlayback();
    const QByteArray text = stderrCapture.text();
    if (report.isEmpty())
        QCOMPARE(text, QByteArray());
    else
        QVERIFY2(text.startsWith(report), text.constData());

    if (reached.isEmpty()) {
        // Failing rows must not have pressed anything.
        QVERIFY(log.presses.isEmpty());
        return;
    }
    // Exactly one press must reach a watched widget.
    QCOMPARE(log.presses.size(), 1);
    QObject *receiver = log.presses.first().first;
    const QPoint pos = log.presses.first().second;
    // Cells and menu entries are checked by what lies under the press position, buttons by the
    // receiver's text.
    if (target == QLatin1String("cell"))
        QCOMPARE(live.table->itemAt(pos)->text(), reached);
    else if (target == QLatin1String("button"))
        QCOMPARE(static_cast<QPushButton *>(receiver)->text(), reached);
    else
        QCOMPARE(live.menu->actionAt(pos)->text(), reached);
}

void tst_TargetIdentity::unidentifiedTargetReport()
{
    // Row 2 holds D2 instead of the recorded C7.
    Window live(QStringLiteral("row removed"));
    live.show();
    QVERIFY(QTest::qWaitForWindowExposed(&live));
    // The same facts as the replay test, less viewRowHead, with a small made-up rectangle.
    macroplayEvent event = pressEvent(cellPath, QPoint(5, 5),
        { { "viewX", "0" }, { "viewY", "0" }, { "viewW", "50" }, { "viewH", "20" }, { "viewRow", "2" },
            { "viewCol", "0" }, { "viewText", "C7" }, { "viewColHead", "Name" } });

    ScopedEnv autotest("AUTOTEST", "1");
    StderrCapture stderrCapture;
    KeltaQtMacro *engine = KeltaQtMacro::getInstance();
    engine->startPlayback();
    // Retry is not allowed here, and the target still cannot be identified.
    QCOMPARE(engine->playQTEvent(&event, RETRY_NOT_ALLOWED), PLAY_FATAL);
    engine->stopPlayback();
    // The report names the target path, the failing fact with its recorded 'C7' and live 'D2'
    // values, the event, then each row of column 0 as a candidate, and ends with an empty line.
    const QByteArray expected = "QT MACRO: TARGET NOT IDENTIFIED\n"
                                "Line 0 Event 0 File \n"
        + cellPath.toLatin1()
        + "\n"
          "FACT viewText RECORDED 'C7' LIVE 'D2'\n"
          "EVENT INFO\n"
        + event.formatEvent().toLatin1()
        + "\n"
          "CANDIDATES...\n"
          "row 0 column 0: 'A1'\n"
          "row 1 column 0: 'B2'\n"
          "row 2 column 0: 'D2'\n"
          "\n";
    QCOMPARE(stderrCapture.text(), expected);
}

void tst_TargetIdentity::menuClickRecordsTheEntry()
{
    QMenu bar;
    bar.setTitle(QStringLiteral("File"));
    // Recent is a submenu of the File menu.
    QMenu *recent = bar.addMenu(QStringLiteral("Recent"));
    recent->addAction(QStringLiteral("one.pcb"));
    QAction *two = recent->addAction(QStringLiteral("two.pcb"));
    bar.popup(QPoint(20, 20));
    // Both menus are shown, the submenu beside its parent.
    recent->popup(QPoint(200, 20));
    QVERIFY(QTest::qWaitForWindowExposed(recent));

    // The menu kind must claim the submenu.
    const KQWidgetKind *kind = KQWidgetKinds::kindFor(recent);
    QVERIFY(kind);
    QCOMPARE(kind->name(), "menu");
    // A press at the centre of the "two.pcb" entry, with its global position from the same point.
    QMouseEvent press(QEvent::MouseButtonPress, recent->actionGeometry(two).center(),
        recent->mapToGlobal(recent->actionGeometry(two).center()), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    macroplayEvent record(QStringLiteral("QT"));
    // The record, the submenu receiving the press, the press itself and an empty callable.
    KQWidgetKind::Recording recording { record, recent, &press, [] {} };
    kind->describe(recording);
    QCOMPARE(record.param(QStringLiteral("menuAction")), QStringLiteral("two.pcb"));
    // The entry's menu path gives the submenu title first, then its parent's, joined by "#@@#".
    QCOMPARE(record.param(QStringLiteral("menuPath")), QStringLiteral("Recent#@@#File"));
    // Closing both menus leaves no top-level widget for cleanup() to find.
    recent->close();
    bar.close();
}

void tst_TargetIdentity::hostKindTakesItsWidget()
{
    auto owned = std::make_unique<BoardKind>();
    // A raw pointer is kept before ownership moves to the registry, for the comparison and the
    // unregistration below.
    const KQWidgetKind *boardKind = owned.get();
    KQWidgetKinds::registerKind(std::move(owned));
    Board board;
    board.setObjectName(QStringLiteral("board"));
    board.show();
    QVERIFY(QTest::qWaitForWindowExposed(&board));
    // The registered kind is the one chosen for a Board.
    QCOMPARE(KQWidgetKinds::kindFor(&board), boardKind);

    // "R5" is present, so the press is played through BoardKind and selects it.
    macroplayEvent event = pressEvent(QStringLiteral("[1]board:QWidget"), QPoint(1, 1), { { "part", "R5" } });
    // "C9" is on no part, so this press must fail.
    macroplayEvent gone = pressEvent(QStringLiteral("[1]board:QWidget"), QPoint(1, 1), { { "part", "C9" } });
    ScopedEnv autotest("AUTOTEST", "1");
    StderrCapture stderrCapture;
    KeltaQtMacro *engine = KeltaQtMacro::getInstance();
    engine->startPlayback();
    QCOMPARE(engine->playQTEvent(&event, RETRY_ALLOWED), PLAY_DONE);
    QCOMPARE(board.selected, QStringLiteral("R5"));
    QCOMPARE(engine->playQTEvent(&gone, RETRY_ALLOWED), PLAY_FATAL);
    engine->stopPlayback();
    // The report names the fact and its recorded value, with the live value empty.
    QVERIFY(stderrCapture.text().contains("FACT part RECORDED 'C9' LIVE ''\n"));

    // Unregistered so no other case finds a kind for this board; the check below confirms it.
    KQWidgetKinds::unregisterKind(boardKind);
    QVERIFY(KQWidgetKinds::kindFor(&board) == nullptr);
}

KQT_TEST_MAIN(tst_TargetIdentity)
#include "tst_targetidentity.moc"
