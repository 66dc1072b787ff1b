// SPDX-License-Identifier: BSD-3-Clause
#include "dialogs/qtkeltamsgboxdlg.h"

#include "app/kqapplication.h"
#include "settings/kqsettings.h"

#include "kqtestmain.h"
#include "modalanswerer.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QStyle>
#include <QTest>

namespace {

using Dlg = qtKeltaMsgBoxDlg;

// The buttons of a box, in layout order, with the spacers around them.
QStringList buttonRow(Dlg *box)
{
    // The button row is the layout in cell (1,0) of the named grid. If the grid, the cell or the
    // inner layout is missing, a single marker entry is returned, so QTEST fails with a readable
    // value instead of touching a null pointer.
    auto *grid = box->findChild<QGridLayout *>(QStringLiteral("qtKeltaMsgBoxDlgLayout"));
    if (!grid || !grid->itemAtPosition(1, 0) || !grid->itemAtPosition(1, 0)->layout())
        return { QStringLiteral("(no button row)") };
    QLayout *row = grid->itemAtPosition(1, 0)->layout();
    QStringList items;
    for (int i = 0; i < row->count(); ++i) {
        QLayoutItem *item = row->itemAt(i);
        // Spacers are listed as "spacer" and widgets by their object name, so both the order of
        // the buttons and the spacers around them are checked.
        items << (item->spacerItem() ? QStringLiteral("spacer") : item->widget()->objectName());
    }
    return items;
}

QString defaultButton(Dlg *box)
{
    const QList<QPushButton *> buttons = box->findChildren<QPushButton *>();
    QStringList defaults;
    for (QPushButton *button : buttons) {
        if (button->isDefault())
            defaults << button->objectName();
    }
    // Names of all default buttons, joined with commas. The result is empty when there are none,
    // and reads "a,b" if there are two, so a check on one name also rules out extra defaults.
    return defaults.join(QLatin1Char(','));
}

QString checkBoxText(Dlg *box)
{
    auto *check = box->findChild<QCheckBox *>(QStringLiteral("checkBoxDontAskAgain"));
    // Gives an empty string when the box has no check box, which is how the data rows mean "none".
    return check ? check->text() : QString();
}

QImage styleIcon(QStyle::StandardPixmap which)
{
    // The icon is rendered at the message box icon size of the current style, so its image can
    // equal the label's pixmap pixel for pixel.
    const int size = QApplication::style()->pixelMetric(QStyle::PM_MessageBoxIconSize);
    return QApplication::style()->standardIcon(which).pixmap(QSize(size, size)).toImage();
}

// Which standard icon the icon label shows.
QString iconName(Dlg *box)
{
    auto *label = box->findChild<QLabel *>(QStringLiteral("theIcon"));
    if (!label)
        return QStringLiteral("(no icon label)");
    const QPixmap shown = label->pixmap();
    if (shown.isNull())
        return QStringLiteral("none");
    // Each standard icon is tried in turn and the first equal image wins. initTestCase has already
    // checked that the four differ, so at most one can match. A null pixmap gives "none" and no
    // match gives "other".
    const std::pair<const char *, QStyle::StandardPixmap> icons[] = {
        { "question", QStyle::SP_MessageBoxQuestion },
        { "information", QStyle::SP_MessageBoxInformation },
        { "warning", QStyle::SP_MessageBoxWarning },
        { "critical", QStyle::SP_MessageBoxCritical },
    };
    for (const auto &icon : icons) {
        if (shown.toImage() == styleIcon(icon.second))
            return QLatin1String(icon.first);
    }
    return QStringLiteral("other");
}

// Collects the ids passed to the help callback. recordHelp is a plain function pointer with no
// context, so the list lives at file level and each help test clears it before use.
QList<long> helpRequests;
void recordHelp(long id)
{
    helpRequests << id;
}

} // namespace

class tst_QtKeltaMsgBoxDlg : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanup();
    void layout_data();
    void layout();
    void eachButton_data();
    void eachButton();
    void answerAndCheckBox();
    void escapeCode_data();
    void escapeCode();
    void help();
    void namesAndTexts();
    void modelessBoxIsDeletedAndStoresNothing();
};

// Fails early if the style gives a null icon, or two equal ones, because iconName could not tell
// them apart.
void tst_QtKeltaMsgBoxDlg::initTestCase()
{
    // Telling the icons apart needs four distinct images.
    const QList<QImage> images
        = { styleIcon(QStyle::SP_MessageBoxQuestion), styleIcon(QStyle::SP_MessageBoxInformation),
              styleIcon(QStyle::SP_MessageBoxWarning), styleIcon(QStyle::SP_MessageBoxCritical) };
    for (int i = 0; i < images.size(); ++i) {
        QVERIFY(!images.at(i).isNull());
        for (int j = i + 1; j < images.size(); ++j)
            QVERIFY(images.at(i) != images.at(j));
    }
}

void tst_QtKeltaMsgBoxDlg::cleanup()
{
    // Closes any dialog a failed test left open and unbinds the help callback, so a binding made
    // in one test never reaches the next.
    KQDialog::dismissAllDialogs();
    KQApplication::bindToLegacyGUIS(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
}

void tst_QtKeltaMsgBoxDlg::layout_data()
{
    QTest::addColumn<qulonglong>("style");
    QTest::addColumn<qulonglong>("defaultCode");
    QTest::addColumn<QStringList>("buttons");
    QTest::addColumn<QString>("defaultButton");
    QTest::addColumn<QString>("checkBox");
    QTest::addColumn<QString>("icon");

    const QString ask = QStringLiteral("Don't ask me this again.");
    const QString tell = QStringLiteral("Don't tell me this again.");
    // As these rows use them, bits 0x1 to 0x400 are the buttons (0x400 is Help). 0x800 adds the
    // "ask" check box and 0x1000 the "tell" one. 0x10000, 0x20000, 0x40000 and 0x80000 pick the
    // question, information, warning and critical icons. Here the default code 0x1 makes Yes the
    // default.
    QTest::newRow("yes no, ask, question")
        << qulonglong(0x1 | 0x4 | 0x800 | 0x10000) << qulonglong(0x1)
        << QStringList { "spacer", "buttonYes", "buttonNo", "spacer" } << "buttonYes" << ask << "question";
    QTest::newRow("ok, tell") << qulonglong(0x10 | 0x1000) << qulonglong(0)
                              << QStringList { "spacer", "buttonOk", "spacer" } << "" << tell << "none";
    // When both check box bits are set, the "ask" text is used.
    QTest::newRow("ask wins over tell") << qulonglong(0x10 | 0x800 | 0x1000) << qulonglong(0x10)
                                        << QStringList { "spacer", "buttonOk", "spacer" } << "buttonOk" << ask
                                        << "none";
    // Default code 0x2 names Yes To All, which is not shown, so no button becomes the default.
    QTest::newRow("default button not shown")
        << qulonglong(0x1 | 0x4) << qulonglong(0x2) << QStringList { "spacer", "buttonYes", "buttonNo", "spacer" } << ""
        << ""
        << "none";
    // Code 0x5 holds both the Yes and the No bit and equals neither, so no button becomes the
    // default.
    QTest::newRow("default code of two bits")
        << qulonglong(0x1 | 0x4) << qulonglong(0x5) << QStringList { "spacer", "buttonYes", "buttonNo", "spacer" } << ""
        << ""
        << "none";
    // 0x7ff sets all eleven button bits. The buttons appear in bit order from 0x1 up, with Help at
    // 0x400 last.
    QTest::newRow("all buttons in table order")
        << qulonglong(0x7ff) << qulonglong(0x400)
        << QStringList { "spacer", "buttonYes", "buttonYesToAll", "buttonNo", "buttonNoToAll", "buttonOk",
               "buttonOkToAll", "buttonCancel", "buttonCancelToAll", "buttonApply", "buttonApplyToAll", "buttonHelp",
               "spacer" }
        << "buttonHelp"
        << ""
        << "none";
    // With no bits set, the row holds only its two spacers.
    QTest::newRow("no buttons") << qulonglong(0) << qulonglong(0) << QStringList { "spacer", "spacer" } << ""
                                << ""
                                << "none";
    QTest::newRow("information") << qulonglong(0x10 | 0x20000) << qulonglong(0)
                                 << QStringList { "spacer", "buttonOk", "spacer" } << ""
                                 << ""
                                 << "information";
    // When several icon bits are set, the highest one wins: warning over question, critical over
    // information, and critical when all four are set.
    QTest::newRow("warning over question")
        << qulonglong(0x10 | 0x10000 | 0x40000) << qulonglong(0) << QStringList { "spacer", "buttonOk", "spacer" } << ""
        << ""
        << "warning";
    QTest::newRow("critical over information")
        << qulonglong(0x10 | 0x20000 | 0x80000) << qulonglong(0) << QStringList { "spacer", "buttonOk", "spacer" } << ""
        << ""
        << "critical";
    QTest::newRow("all icons") << qulonglong(0x10 | 0xf0000) << qulonglong(0)
                               << QStringList { "spacer", "buttonOk", "spacer" } << ""
                               << ""
                               << "critical";
}

void tst_QtKeltaMsgBoxDlg::layout()
{
    QFETCH(qulonglong, style);
    QFETCH(qulonglong, defaultCode);
    // Arguments in the order used across these tests: parent, caption, message, style, escape
    // code, default code, then a help context and a name.
    Dlg box(nullptr, "Caption", "Message", style, 0, defaultCode);
    QTEST(buttonRow(&box), "buttons");
    QTEST(defaultButton(&box), "defaultButton");
    QTEST(checkBoxText(&box), "checkBox");
    QTEST(iconName(&box), "icon");

    // Icon left of the text column (message, then check box); buttons below.
    auto *grid = box.findChild<QGridLayout *>(QStringLiteral("qtKeltaMsgBoxDlgLayout"));
    QVERIFY(grid);
    QCOMPARE(grid->itemAtPosition(0, 0)->widget(), box.findChild<QLabel *>(QStringLiteral("theIcon")));
    QLayout *text = grid->itemAtPosition(0, 1)->layout();
    QVERIFY(text);
    QCOMPARE(text->itemAt(0)->widget(), box.findChild<QLabel *>(QStringLiteral("label1")));
    // The text column holds a second item only when a check box was made.
    QCOMPARE(text->count(), checkBoxText(&box).isEmpty() ? 1 : 2);
    // The same item in cells (1,0) and (1,1) shows that the button row spans both columns.
    QCOMPARE(grid->itemAtPosition(1, 1), grid->itemAtPosition(1, 0)); // the row spans both columns

    // The box is fixed at its minimum size.
    QCOMPARE(box.minimumSize(), box.maximumSize());
    // The box takes its minimum size hint, raised to at least 30 by 30.
    QCOMPARE(box.size(), box.minimumSizeHint().expandedTo(QSize(30, 30)));
}

void tst_QtKeltaMsgBoxDlg::eachButton_data()
{
    QTest::addColumn<qulonglong>("bit");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shortcut");
    QTest::newRow("yes") << qulonglong(0x1) << "buttonYes"
                         << "&Yes"
                         << "Alt+Y";
    QTest::newRow("yes to all") << qulonglong(0x2) << "buttonYesToAll"
                                << "&Yes To All"
                                << "Alt+Y";
    QTest::newRow("no") << qulonglong(0x4) << "buttonNo"
                        << "&No"
                        << "Alt+N";
    QTest::newRow("no to all") << qulonglong(0x8) << "buttonNoToAll"
                               << "&No To All"
                               << "Alt+N";
    QTest::newRow("ok") << qulonglong(0x10) << "buttonOk"
                        << "OK"
                        << "Alt+O";
    QTest::newRow("ok to all") << qulonglong(0x20) << "buttonOkToAll"
                               << "&Ok To All"
                               << "Alt+O";
    QTest::newRow("cancel") << qulonglong(0x40) << "buttonCancel"
                            << "&Cancel"
                            << "Alt+C";
    QTest::newRow("cancel to all") << qulonglong(0x80) << "buttonCancelToAll"
                                   << "&Cancel To All"
                                   << "Alt+C";
    QTest::newRow("apply") << qulonglong(0x100) << "buttonApply"
                           << "&Apply"
                           << "Alt+A";
    QTest::newRow("apply to all") << qulonglong(0x200) << "buttonApplyToAll"
                                  << "&Apply To All"
                                  << "Alt+A";
}

void tst_QtKeltaMsgBoxDlg::eachButton()
{
    QFETCH(qulonglong, bit);
    QFETCH(QString, name);
    QFETCH(QString, text);
    QFETCH(QString, shortcut);
    // Shown with Help, which does not close the box.
    Dlg box(nullptr, "Caption", "Message", bit | 0x400, 0x8000);
    // Buttons are looked up by object name; the text and shortcut are then checked against the
    // row.
    auto *button = box.findChild<QPushButton *>(name);
    QVERIFY(button);
    QCOMPARE(button->text(), text);
    QCOMPARE(button->shortcut(), QKeySequence(shortcut));

    ModalAnswerer answerer;
    // The answerer clicks the button with this text. exec then returns 1, and getButtonPressed
    // gives that button's bit.
    answerer.enqueue(ModalAnswerer::click(text));
    QCOMPARE(box.exec(), 1);
    QCOMPARE(qulonglong(box.getButtonPressed()), bit);
    // Only one modal, titled Caption, was answered, so the click closed the box at once.
    QCOMPARE(answerer.seen(), QStringList { "Caption" });
}

void tst_QtKeltaMsgBoxDlg::answerAndCheckBox()
{
    Dlg box(nullptr, "Question", "Go on?", 0x1 | 0x4 | 0x800 | 0x10000, 0, 0x1);
    // Before exec nothing has been pressed, so the code is 0.
    QCOMPARE(box.getButtonPressed(), 0ul); // nothing answered yet
    ModalAnswerer answerer;
    answerer.enqueue([](QWidget *modal) {
        QTest::mouseClick(modal->findChild<QCheckBox *>(QStringLiteral("checkBoxDontAskAgain")), Qt::LeftButton);
        // The check box is clicked before No, so its checked state is still read after the box
        // closes.
        QTest::mouseClick(ModalAnswerer::button(modal, QStringLiteral("&No")), Qt::LeftButton);
    });
    QCOMPARE(box.exec(), 1);
    QCOMPARE(box.getButtonPressed(), 0x4ul);
    // getCheckboxValue gives 1 for a checked box.
    QCOMPARE(box.getCheckboxValue(), 1);

    // No check box: the value is 0.
    Dlg plain(nullptr, "Note", "Done.", 0x10);
    answerer.enqueue(ModalAnswerer::click(QStringLiteral("OK")));
    QCOMPARE(plain.exec(), 1);
    QCOMPARE(answerer.seen(), (QStringList { "Question", "Note" }));
    QCOMPARE(plain.getButtonPressed(), 0x10ul);
    QCOMPARE(plain.getCheckboxValue(), 0);
}

void tst_QtKeltaMsgBoxDlg::escapeCode_data()
{
    QTest::addColumn<qulonglong>("style");
    QTest::addColumn<qulonglong>("escapeCode");
    QTest::addColumn<bool>("byFrame");
    // In every row, Escape or closing the window frame ends exec with 1 and emits accepted.
    // getButtonPressed then gives the escape code, even when it belongs to no shown button, as in
    // the 0x80 row.
    QTest::newRow("escape key, ok box") << qulonglong(0x10 | 0x1000) << qulonglong(0x10) << false;
    QTest::newRow("escape key, yes/cancel") << qulonglong(0x1 | 0x40) << qulonglong(0x40) << false;
    QTest::newRow("window frame") << qulonglong(0x1 | 0x4) << qulonglong(0x4) << true;
    QTest::newRow("code of no shown button") << qulonglong(0x1) << qulonglong(0x80) << false;
}

void tst_QtKeltaMsgBoxDlg::escapeCode()
{
    QFETCH(qulonglong, style);
    QFETCH(qulonglong, escapeCode);
    QFETCH(bool, byFrame);
    Dlg box(nullptr, "Caption", "Message", style, escapeCode);
    // Counts accepted to show that escape is reported as an accepted answer, not as a rejection.
    QSignalSpy accepted(&box, &QDialog::accepted);
    ModalAnswerer answerer;
    answerer.enqueue([byFrame](QWidget *modal) {
        if (byFrame)
            modal->close();
        else
            QTest::keyClick(modal, Qt::Key_Escape);
    });
    QCOMPARE(box.exec(), 1);
    QCOMPARE(qulonglong(box.getButtonPressed()), escapeCode);
    QCOMPARE(accepted.count(), 1);
}

void tst_QtKeltaMsgBoxDlg::help()
{
    KQApplication::bindToLegacyGUIS(nullptr, nullptr, nullptr, nullptr, nullptr, recordHelp);
    helpRequests.clear();
    // The box is shown once with help context 0 and once with 4711. In both passes the Help click
    // leaves the box open until OK is pressed. Only 4711 reaches recordHelp, so a Help click with
    // context 0 calls nothing.
    for (unsigned long context : { 0ul, 4711ul }) {
        Dlg box(nullptr, "Caption", "Message", 0x10 | 0x400, 0, 0, context);
        ModalAnswerer answerer;
        bool openAfterHelp = false;
        answerer.enqueue(ModalAnswerer::click(QStringLiteral("&Help")));
        answerer.enqueue([&](QWidget *modal) {
            openAfterHelp = modal->isVisible();
            QTest::mouseClick(ModalAnswerer::button(modal, QStringLiteral("OK")), Qt::LeftButton);
        });
        QCOMPARE(box.exec(), 1);
        QVERIFY(openAfterHelp);
        QCOMPARE(box.getButtonPressed(), 0x10ul);
        QCOMPARE(answerer.seen(), QStringList { "Caption" });
    }
    QCOMPARE(helpRequests, QList<long> { 4711 });
}

void tst_QtKeltaMsgBoxDlg::namesAndTexts()
{
    // The message holds a Latin-1 byte for é, and the label shows the right character. The
    // expected value is decoded from UTF-8 bytes, so the test checks characters, not bytes.
    Dlg unnamed(nullptr, "My caption", "Caf\xe9 au lait", 0x10);
    QCOMPARE(unnamed.objectName(), QStringLiteral("qtKeltaMsgBoxDlg"));
    QCOMPARE(unnamed.windowTitle(), QStringLiteral("My caption"));
    QCOMPARE(unnamed.findChild<QLabel *>(QStringLiteral("label1"))->text(), QString::fromUtf8("Caf\xc3\xa9 au lait"));

    // When a name is passed, the object name stays empty. Without a name it is qtKeltaMsgBoxDlg,
    // as checked above.
    Dlg named(nullptr, "Caption", "Message", 0x10, 0, 0, 0, "hostName");
    QCOMPARE(named.objectName(), QString());
}

void tst_QtKeltaMsgBoxDlg::modelessBoxIsDeletedAndStoresNothing()
{
    // The QPointer turns null once the box is deleted, which is how the test sees the deletion
    // after the click.
    QPointer<Dlg> box = new Dlg(nullptr, "Modeless box", "Message", 0x1 | 0x4);
    unsigned long code = 0;
    // The code is read inside the accepted handler, while the box still exists.
    connect(box.data(), &QDialog::accepted, this, [&] { code = box->getButtonPressed(); });
    box->show();
    box->move(100, 100);
    QTest::mouseClick(box->findChild<QPushButton *>(QStringLiteral("buttonYes")), Qt::LeftButton);
    QCOMPARE(code, 0x1ul);
    QVERIFY(!box->isVisible());
    // The box is still alive right after the click; it is deleted only once pending events are
    // processed.
    theQApp->processEvents();
    QVERIFY(!box);
    // The default value comes back, so no position was stored under DialogPositions/ with the box
    // title.
    QCOMPARE(KQSettingsReadStringQ(QStringLiteral("DialogPositions/Modeless box"), QStringLiteral("(none)")),
        QStringLiteral("(none)"));
}

KQT_TEST_MAIN(tst_QtKeltaMsgBoxDlg)
#include "tst_qtkeltamsgboxdlg.moc"
