// SPDX-License-Identifier: BSD-3-Clause
// Unnamed input fields are named by what a person reads beside them, so a
// field inserted above the recorded one does not take its input.
#include "kqtestmain.h"
#include "scopedenv.h"
#include "stderrcapture.h"

#include "eventrecord/macroplayevent.h"
#include "macro/keltaqtmacro.h"
#include "macro/widgetkinds/fieldlabels_p.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QVBoxLayout>

#include <memory>

// QFETCH in keysFollowTheLabel reads a play_result_t column, so the type must be registered as a
// metatype before the data rows use it.
Q_DECLARE_METATYPE(play_result_t)

namespace {

// Each value picks one way labelOf gives the test's field a description; Nothing leaves the field
// with no row label, buddy, placeholder or accessible name.
enum class Described { FormRow, Buddy, Placeholder, AccessibleName, Named, SpinBoxEditor, LiteralAmpersand, Nothing };

// The object path points at the first unnamed QLineEdit in the window named "form". When a "Code:"
// row is inserted above "Name:", that path matches the wrong field, so only the fieldLabel
// parameter can send the key to "Name:".
macroplayEvent keyPress(const QString &label)
{
    macroplayEvent event(QStringLiteral("QT"));
    event.addParam(QStringLiteral("object"), QStringLiteral("[1]form:QWidget/[1]:QLineEdit"));
    event.addParam(QStringLiteral("eventName"), QStringLiteral("KeyPress"));
    event.addParam(QStringLiteral("key"), int(Qt::Key_X));
    event.addParam(QStringLiteral("modifiers"), 0);
    event.addParam(QStringLiteral("text"), QStringLiteral("x"));
    event.addParam(QStringLiteral("isAutoRepeat"), 0);
    event.addParam(QStringLiteral("count"), 1);
    // The recorded label is compared on replay with the live labels of the candidate fields; an
    // unmatched label gives PLAY_FATAL.
    event.addParam(QStringLiteral("fieldLabel"), label);
    return event;
}

} // namespace

// Registered so that Described can serve as a QTest data column.
Q_DECLARE_METATYPE(Described)

class tst_FieldLabels : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void labelOf_data();
    void labelOf();
    void keysFollowTheLabel_data();
    void keysFollowTheLabel();
};

void tst_FieldLabels::labelOf_data()
{
    QTest::addColumn<Described>("described");
    QTest::addColumn<QString>("label");

    // The row is added as "&Name:", and labelOf drops the mnemonic ampersand to give "Name:".
    QTest::newRow("form layout row, mnemonic dropped") << Described::FormRow << "Name:";
    QTest::newRow("buddy label") << Described::Buddy << "Value:";
    QTest::newRow("placeholder text") << Described::Placeholder << "Search parts";
    QTest::newRow("accessible name") << Described::AccessibleName << "Comment";
    // Because the field has an object name, labelOf returns an empty label even though the row has
    // one.
    QTest::newRow("a named field needs none") << Described::Named << "";
    QTest::newRow("a spin box's own editor: the box's label") << Described::SpinBoxEditor << "Count:";
    // The row is added as "R&&D:", an escaped ampersand, which comes back as a literal "R&D:"
    // rather than being dropped as a mnemonic.
    QTest::newRow("a doubled ampersand stays") << Described::LiteralAmpersand << "R&D:";
    QTest::newRow("nothing describes it") << Described::Nothing << "";
}

void tst_FieldLabels::labelOf()
{
    QFETCH(Described, described);
    QFETCH(QString, label);

    QWidget window;
    auto *form = new QFormLayout(&window);
    auto *edit = new QLineEdit;
    // field is the widget passed to labelOf; the spin box case replaces it with the box's internal
    // editor.
    QWidget *field = edit;
    switch (described) {
    case Described::FormRow:
        form->addRow(QStringLiteral("&Name:"), edit);
        break;
    case Described::Buddy: {
        auto *buddy = new QLabel(QStringLiteral("&Value:"));
        buddy->setBuddy(edit);
        form->addRow(buddy);
        form->addRow(edit);
        break;
    }
    case Described::Placeholder:
        edit->setPlaceholderText(QStringLiteral("Search parts"));
        form->addRow(edit);
        break;
    case Described::AccessibleName:
        edit->setAccessibleName(QStringLiteral("Comment"));
        form->addRow(edit);
        break;
    case Described::Named:
        edit->setObjectName(QStringLiteral("nameEdit"));
        form->addRow(QStringLiteral("Name:"), edit);
        break;
    case Described::SpinBoxEditor: {
        // The line edit is never added to the layout in this case, so nothing else would delete
        // it.
        delete edit;
        auto *box = new QSpinBox;
        form->addRow(QStringLiteral("Count:"), box);
        // The spin box's own QLineEdit is a child with no row of its own, so labelOf must take the
        // label of the enclosing box, "Count:".
        field = box->findChild<QLineEdit *>();
        QVERIFY(field);
        break;
    }
    case Described::LiteralAmpersand:
        form->addRow(QStringLiteral("R&&D:"), edit);
        break;
    case Described::Nothing:
        form->addRow(edit);
        break;
    }
    QCOMPARE(KQtFieldLabels::labelOf(field), label);
}

void tst_FieldLabels::keysFollowTheLabel_data()
{
    QTest::addColumn<bool>("inserted"); // a "Code:" row above "Name:"
    QTest::addColumn<QString>("label");
    QTest::addColumn<play_result_t>("result");
    QTest::addColumn<QString>("nameText");

    QTest::newRow("recorded layout") << false << "Name:" << PLAY_DONE << "x";
    QTest::newRow("a field inserted above is passed over") << true << "Name:" << PLAY_DONE << "x";
    // No live field is labelled "Title:", so replay fails instead of falling back to the path's
    // first QLineEdit, which here is "Code:".
    QTest::newRow("no field carries the label") << true << "Title:" << PLAY_FATAL << "";
}

void tst_FieldLabels::keysFollowTheLabel()
{
    QFETCH(bool, inserted);
    QFETCH(QString, label);
    QFETCH(play_result_t, result);
    QFETCH(QString, nameText);

    QWidget window;
    window.setObjectName(QStringLiteral("form"));
    auto *form = new QFormLayout(&window);
    auto *code = new QLineEdit;
    // code is added to the window only when a row is inserted; otherwise unused owns it and
    // deletes it at scope end.
    std::unique_ptr<QLineEdit> unused; // owned by the window only once in it
    if (inserted)
        form->addRow(QStringLiteral("Code:"), code);
    else
        unused.reset(code);
    auto *name = new QLineEdit;
    form->addRow(QStringLiteral("&Name:"), name);
    form->addRow(QStringLiteral("Value:"), new QLineEdit);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    // AUTOTEST stays set only for this scope, and StderrCapture collects the diagnostic that the
    // PLAY_FATAL row checks.
    ScopedEnv autotest("AUTOTEST", "1");
    StderrCapture stderrCapture;
    KeltaQtMacro *engine = KeltaQtMacro::getInstance();
    engine->startPlayback();
    macroplayEvent event = keyPress(label);
    // With RETRY_NOT_ALLOWED, a target that cannot be identified returns PLAY_FATAL at once
    // instead of being retried.
    QCOMPARE(engine->playQTEvent(&event, RETRY_NOT_ALLOWED), result);
    // Lets the played key event reach its target before the texts are compared.
    QCoreApplication::processEvents();
    engine->stopPlayback();
    QCOMPARE(name->text(), nameText);
    // "Code:" must stay empty in every row, including the one where it is the first QLineEdit the
    // path could match.
    QCOMPARE(code->text(), QString());
    // The report names the recorded label, the live one at the path ('Code:') and the fields the
    // label could have meant.
    if (result == PLAY_FATAL) {
        const QByteArray text = stderrCapture.text();
        QVERIFY2(text.startsWith("QT MACRO: TARGET NOT IDENTIFIED\n"), text.constData());
        QVERIFY2(text.contains("FACT fieldLabel RECORDED 'Title:' LIVE 'Code:'\n"), text.constData());
        QVERIFY2(text.contains("QLineEdit field: 'Name:'\n"), text.constData());
    }
}

KQT_TEST_MAIN(tst_FieldLabels)
#include "tst_fieldlabels.moc"
