// SPDX-License-Identifier: BSD-3-Clause
#include "dialogs/selectstringdlg.h"

#include "app/kqapplication.h"

#include "kqtestmain.h"
#include "modalanswerer.h"

#include <QDialogButtonBox>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

namespace {

// The list holds "GND" twice and "gnd" in another case, so the currentRow rows can check the
// first-match and case rules.
const QStringList nets = { "GND", "VCC", "gnd", "CLK", "GND" };

QListWidget *list(QWidget *dialog)
{
    return dialog->findChild<QListWidget *>(QStringLiteral("listWidget"));
}

QAbstractButton *standardButton(QWidget *dialog, QDialogButtonBox::StandardButton which)
{
    auto *box = dialog->findChild<QDialogButtonBox *>(QStringLiteral("buttonBox"));
    // Gives null when the box or the button is missing; press checks this with QVERIFY before
    // clicking.
    return box ? box->button(which) : nullptr;
}

ModalAnswerer::Action press(QDialogButtonBox::StandardButton which)
{
    // Makes a ModalAnswerer action that clicks one standard button of whatever dialog is shown.
    return [which](QWidget *dialog) {
        QAbstractButton *button = standardButton(dialog, which);
        QVERIFY(button);
        QTest::mouseClick(button, Qt::LeftButton);
    };
}

QList<long> helpRequests;
// Adds each id passed to the help callback, so help() can compare the whole sequence.
void recordHelp(long id)
{
    helpRequests << id;
}

} // namespace

class tst_SelectStringDlg : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void cleanup();
    void generatedInterface();
    void currentRow_data();
    void currentRow();
    void choosing_data();
    void choosing();
    void help();
    void resizeKeepsMargin();
};

void tst_SelectStringDlg::cleanup()
{
    KQDialog::dismissAllDialogs();
    KQApplication::bindToLegacyGUIS(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
}

void tst_SelectStringDlg::generatedInterface()
{
    // The last argument is the help context, which help() varies.
    KQT::SelectStringDlg dialog(QStringLiteral("Pick a net"), nets, QString(), 0);
    QCOMPARE(dialog.objectName(), QStringLiteral("SelectStringDialog"));
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Pick a net"));
    QCOMPARE(dialog.size(), QSize(400, 436));
    QVERIFY(!dialog.isSizeGripEnabled());

    auto *container = dialog.findChild<QWidget *>(QStringLiteral("layoutWidget"));
    QVERIFY(container);
    QCOMPARE(container->parentWidget(), &dialog);
    // At construction the container sits at (10,10), 381 by 421, inside the 400 by 436 dialog.
    QCOMPARE(container->geometry(), QRect(10, 10, 381, 421));
    auto *layout = container->findChild<QVBoxLayout *>(QStringLiteral("verticalLayout"));
    QVERIFY(layout);
    QCOMPARE(layout->contentsMargins(), QMargins(0, 0, 0, 0));
    QCOMPARE(layout->itemAt(0)->widget(), list(&dialog));
    auto *box = dialog.findChild<QDialogButtonBox *>(QStringLiteral("buttonBox"));
    QCOMPARE(layout->itemAt(1)->widget(), box);
    QCOMPARE(box->orientation(), Qt::Horizontal);
    QCOMPARE(box->standardButtons(), QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Help);

    QStringList rows;
    for (int i = 0; i < list(&dialog)->count(); ++i)
        rows << list(&dialog)->item(i)->text();
    // The list shows the strings in the order given, with duplicates kept.
    QCOMPARE(rows, nets);
}

void tst_SelectStringDlg::currentRow_data()
{
    QTest::addColumn<QString>("current");
    QTest::addColumn<int>("row");
    // Matching is exact and case-sensitive. With duplicates, the first row is chosen. An empty or
    // absent current string leaves no current row, yet GetName still returns it unchanged.
    QTest::newRow("empty") << "" << -1;
    QTest::newRow("present") << "CLK" << 3;
    QTest::newRow("twice: the first one") << "GND" << 0;
    QTest::newRow("case differs") << "Vcc" << -1;
    QTest::newRow("absent") << "RESET" << -1;
}

void tst_SelectStringDlg::currentRow()
{
    QFETCH(QString, current);
    KQT::SelectStringDlg dialog(QStringLiteral("Pick"), nets, current, 0);
    QTEST(list(&dialog)->currentRow(), "row");
    QCOMPARE(dialog.GetName(), current);
}

void tst_SelectStringDlg::choosing_data()
{
    QTest::addColumn<QStringList>("strings");
    QTest::addColumn<QString>("current");
    QTest::addColumn<int>("chooseRow"); // -1: leave the list alone
    QTest::addColumn<int>("button");
    QTest::addColumn<int>("result");
    QTest::addColumn<QString>("name");
    // OK returns 1 and takes the clicked row's text. Cancel returns 0 and keeps the initial name.
    // OK with no click keeps the current string, even when it is absent or the list is empty.
    QTest::newRow("choose and OK") << nets << "GND" << 1 << int(QDialogButtonBox::Ok) << 1 << "VCC";
    QTest::newRow("choose and Cancel") << nets << "GND" << 1 << int(QDialogButtonBox::Cancel) << 0 << "GND";
    QTest::newRow("absent current, Cancel") << nets << "RESET" << -1 << int(QDialogButtonBox::Cancel) << 0 << "RESET";
    QTest::newRow("OK on the preset row") << nets << "CLK" << -1 << int(QDialogButtonBox::Ok) << 1 << "CLK";
    QTest::newRow("OK with no current item")
        << QStringList() << "RESET" << -1 << int(QDialogButtonBox::Ok) << 1 << "RESET";
}

void tst_SelectStringDlg::choosing()
{
    QFETCH(QStringList, strings);
    QFETCH(QString, current);
    QFETCH(int, chooseRow);
    QFETCH(int, button);
    KQT::SelectStringDlg dialog(QStringLiteral("Pick"), strings, current, 0);
    ModalAnswerer answerer;
    // The first action only picks a row, clicking the centre of its rectangle in the viewport.
    // With a negative row it does nothing, but it still counts as used.
    answerer.enqueue([chooseRow](QWidget *modal) {
        if (chooseRow < 0)
            return;
        QListWidget *rows = list(modal);
        QTest::mouseClick(rows->viewport(), Qt::LeftButton, {}, rows->visualItemRect(rows->item(chooseRow)).center());
        QCOMPARE(rows->currentRow(), chooseRow);
    });
    answerer.enqueue(press(QDialogButtonBox::StandardButton(button)));
    QTEST(dialog.exec(), "result");
    QTEST(dialog.GetName(), "name");
    // No queued action is left, so both the row click and the button press ran before exec
    // returned.
    QCOMPARE(answerer.pendingActions(), 0);
}

void tst_SelectStringDlg::help()
{
    KQApplication::bindToLegacyGUIS(nullptr, nullptr, nullptr, nullptr, nullptr, recordHelp);
    helpRequests.clear();
    // Each pass presses Help, sees that the dialog is still open, then rejects it, so exec returns
    // 0.
    for (unsigned long context : { 0ul, 77ul }) {
        KQT::SelectStringDlg dialog(QStringLiteral("Pick"), nets, QString(), context);
        ModalAnswerer answerer;
        bool openAfterHelp = false;
        answerer.enqueue(press(QDialogButtonBox::Help));
        answerer.enqueue([&](QWidget *modal) {
            openAfterHelp = modal->isVisible();
            static_cast<QDialog *>(modal)->reject();
        });
        QCOMPARE(dialog.exec(), 0);
        QVERIFY(openAfterHelp);
    }
    // Unlike the message box, the id is passed on even when it is 0.
    QCOMPARE(helpRequests, (QList<long> { 0, 77 }));
}

void tst_SelectStringDlg::resizeKeepsMargin()
{
    // The dialog is shown without exec, so the resize below applies to a visible window.
    QPointer<KQT::SelectStringDlg> dialog = new KQT::SelectStringDlg(QStringLiteral("Pick"), nets, QString(), 0);
    dialog->show();
    auto *container = dialog->findChild<QWidget *>(QStringLiteral("layoutWidget"));
    dialog->resize(600, 500);
    // A resize of a shown window may only be applied after the window system answers, so the size
    // is polled.
    QTRY_COMPARE(dialog->size(), QSize(600, 500));
    // After the resize the container keeps a 10-pixel margin on every side: 600 - 20 = 580 and 500
    // - 20 = 480.
    QCOMPARE(container->geometry(), QRect(10, 10, 580, 480));
    // The list and the buttons fill it.
    auto *box = dialog->findChild<QDialogButtonBox *>(QStringLiteral("buttonBox"));
    QCOMPARE(list(dialog)->width(), 580);
    // The bottom of the button box maps to y = 10 + 480 = 490, the container's lower edge, so the
    // list and buttons fill its height.
    QCOMPARE(box->mapTo(dialog, QPoint(0, box->height())).y(), 490);
}

KQT_TEST_MAIN(tst_SelectStringDlg)
#include "tst_selectstringdlg.moc"
