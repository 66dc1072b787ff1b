// SPDX-License-Identifier: BSD-3-Clause
#include "qtkeltamsgboxdlg.h"

#include "app/kq8bittext.h"
#include "app/kqapplication.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QPushButton>
#include <QSpacerItem>
#include <QStyle>
#include <QVBoxLayout>

#include <utility>

namespace {

// One row of the button table: the style bit that selects the button, its object name, label and
// shortcut, and member pointers to the field that keeps the button and to the slot it triggers, so
// one loop can build all eleven buttons.
struct ButtonSpec
{
    unsigned long bit;
    const char *objectName;
    const char *text; // translated with QT_tr
    const char *shortcut; // translated with the dialog's tr
    QPushButton *qtKeltaMsgBoxDlg::*member;
    void (qtKeltaMsgBoxDlg::*slot)();
};

// The icon QMessageBox shows for the same kind of message.
QPixmap standardIcon(QStyle::StandardPixmap which)
{
    // Sized by the style's PM_MessageBoxIconSize so the icon matches the one QMessageBox would
    // show.
    const QStyle *style = QApplication::style();
    const int size = style->pixelMetric(QStyle::PM_MessageBoxIconSize);
    return style->standardIcon(which).pixmap(QSize(size, size));
}

} // namespace

// Called from the constructor after the left spacer and before the right one, so the buttons land
// centred between them. The field of a button whose bit is not in style stays null.
void qtKeltaMsgBoxDlg::buildButtons(unsigned long style, unsigned long defaultCode)
{
    using D = qtKeltaMsgBoxDlg;
    // Layout order; a button and its variant for all share one shortcut.
    static const ButtonSpec buttons[] = {
        { Yes, "buttonYes", QT_TRANSLATE_NOOP("global", "&Yes"), QT_TR_NOOP("Alt+Y"), &D::buttonYes,
            &D::buttonYes_clicked },
        { YesToAll, "buttonYesToAll", QT_TRANSLATE_NOOP("global", "&Yes To All"), QT_TR_NOOP("Alt+Y"),
            &D::buttonYesToAll, &D::buttonYesToAll_clicked },
        { No, "buttonNo", QT_TRANSLATE_NOOP("global", "&No"), QT_TR_NOOP("Alt+N"), &D::buttonNo, &D::buttonNo_clicked },
        { NoToAll, "buttonNoToAll", QT_TRANSLATE_NOOP("global", "&No To All"), QT_TR_NOOP("Alt+N"), &D::buttonNoToAll,
            &D::buttonNoToAll_clicked },
        { Ok, "buttonOk", QT_TRANSLATE_NOOP("global", "OK"), QT_TR_NOOP("Alt+O"), &D::buttonOk, &D::buttonOk_clicked },
        { OkToAll, "buttonOkToAll", QT_TRANSLATE_NOOP("global", "&Ok To All"), QT_TR_NOOP("Alt+O"), &D::buttonOkToAll,
            &D::buttonOkToAll_clicked },
        { Cancel, "buttonCancel", QT_TRANSLATE_NOOP("global", "&Cancel"), QT_TR_NOOP("Alt+C"), &D::buttonCancel,
            &D::buttonCancel_clicked },
        { CancelToAll, "buttonCancelToAll", QT_TRANSLATE_NOOP("global", "&Cancel To All"), QT_TR_NOOP("Alt+C"),
            &D::buttonCancelToAll, &D::buttonCancelToAll_clicked },
        { Apply, "buttonApply", QT_TRANSLATE_NOOP("global", "&Apply"), QT_TR_NOOP("Alt+A"), &D::buttonApply,
            &D::buttonApply_clicked },
        { ApplyToAll, "buttonApplyToAll", QT_TRANSLATE_NOOP("global", "&Apply To All"), QT_TR_NOOP("Alt+A"),
            &D::buttonApplyToAll, &D::buttonApplyToAll_clicked },
        { Help, "buttonHelp", QT_TRANSLATE_NOOP("global", "&Help"), QT_TR_NOOP("Alt+H"), &D::buttonHelp,
            &D::buttonHelp_clicked },
    };
    for (const ButtonSpec &spec : buttons) {
        // Example: style 0x40005 (Yes | No | WarningIcon) creates buttonYes and buttonNo; the icon
        // bit matches no row and is left to the constructor.
        if (!(style & spec.bit))
            continue;
        auto *button = new QPushButton(this);
        button->setObjectName(QLatin1String(spec.objectName));
        button->setText(QT_tr(spec.text));
        // The label goes through QT_tr, the shortcut through the dialog's own tr, so they are
        // translated in different contexts.
        button->setShortcut(QKeySequence(tr(spec.shortcut)));
        // An exact match is needed: a defaultCode of 0, a combined mask, or the bit of a button
        // not shown gives no default button.
        if (spec.bit == defaultCode)
            button->setDefault(true);
        connect(button, &QPushButton::clicked, this, spec.slot);
        buttonRow->addWidget(button);
        // Stores the button in the field named by the table row, so getters and scripts can reach
        // it.
        this->*spec.member = button;
    }
}

qtKeltaMsgBoxDlg::qtKeltaMsgBoxDlg(QWidget *parent, const char *caption, const char *text, unsigned long style,
    unsigned long escapeCode, unsigned long defaultCode, unsigned long helpContextId, const char *name, bool,
    Qt::WindowFlags f)
    : KQDialog(parent, f)
    , m_helpContextId(helpContextId)
    , m_escapeCode(escapeCode)
{
    if (!name)
        setObjectName(QStringLiteral("qtKeltaMsgBoxDlg"));
    // A null caption gives an empty title instead of passing null to QT_tr.
    setWindowTitle(QT_tr(caption ? caption : ""));

    qtKeltaMsgBoxDlgLayout = new QGridLayout(this);
    qtKeltaMsgBoxDlgLayout->setObjectName(QStringLiteral("qtKeltaMsgBoxDlgLayout"));
    qtKeltaMsgBoxDlgLayout->setContentsMargins(8, 8, 8, 8);
    qtKeltaMsgBoxDlgLayout->setSpacing(16);

    // Buttons centred between two spacers.
    buttonRow = new QHBoxLayout;
    buttonRow->setContentsMargins(0, 0, 0, 0);
    buttonRow->setSpacing(6);
    leftSpacer = new QSpacerItem(90, 20, QSizePolicy::Expanding, QSizePolicy::Minimum);
    buttonRow->addItem(leftSpacer);
    buildButtons(style, defaultCode);
    rightSpacer = new QSpacerItem(90, 20, QSizePolicy::Expanding, QSizePolicy::Minimum);
    buttonRow->addItem(rightSpacer);

    textColumn = new QVBoxLayout;
    textColumn->setContentsMargins(4, 4, 4, 4);
    textColumn->setSpacing(8);
    label1 = new QLabel(this);
    label1->setObjectName(QStringLiteral("label1"));
    label1->setText(KQ8BitText::toUnicode(text));
    textColumn->addWidget(label1);
    // Either bit shows the check box; when both are set the "ask" wording is used.
    if (style & (DontAskAgain | DontTellAgain)) {
        checkBoxDontAskAgain = new QCheckBox(this);
        checkBoxDontAskAgain->setObjectName(QStringLiteral("checkBoxDontAskAgain"));
        checkBoxDontAskAgain->setText(
            (style & DontAskAgain) ? QT_tr("Don't ask me this again.") : QT_tr("Don't tell me this again."));
        textColumn->addWidget(checkBoxDontAskAgain);
    }

    theIcon = new QLabel(this);
    theIcon->setObjectName(QStringLiteral("theIcon"));
    theIcon->setScaledContents(false);
    // Applied in this order: the last icon bit set wins.
    const std::pair<unsigned long, QStyle::StandardPixmap> icons[] = {
        { QuestionIcon, QStyle::SP_MessageBoxQuestion },
        { InformationIcon, QStyle::SP_MessageBoxInformation },
        { WarningIcon, QStyle::SP_MessageBoxWarning },
        { CriticalIcon, QStyle::SP_MessageBoxCritical },
    };
    // The table is walked in order and each match replaces the pixmap, so Question | Critical
    // shows the critical icon; with no icon bit the label stays empty.
    for (const auto &icon : icons) {
        if (style & icon.first)
            theIcon->setPixmap(standardIcon(icon.second));
    }

    qtKeltaMsgBoxDlgLayout->addWidget(theIcon, 0, 0);
    qtKeltaMsgBoxDlgLayout->addLayout(textColumn, 0, 1);
    // The button row spans both columns of the second grid row, under the icon and the text.
    qtKeltaMsgBoxDlgLayout->addLayout(buttonRow, 1, 0, 1, 2, Qt::AlignTop);

    // The box is fixed at its minimum size hint, never smaller than 30 by 30, so the user cannot
    // resize it.
    const QSize size = minimumSizeHint().expandedTo(QSize(30, 30));
    resize(size);
    setFixedSize(size);

    // With position memory off, exec() does not restore a stored place and closing saves no
    // geometry under the title key.
    setPersistentPosition(false);
}

unsigned long qtKeltaMsgBoxDlg::getButtonPressed()
{
    return m_buttonPressed;
}

int qtKeltaMsgBoxDlg::getCheckboxValue()
{
    // Without either check box bit the pointer is null and the value is 0.
    return checkBoxDontAskAgain && checkBoxDontAskAgain->isChecked() ? 1 : 0;
}

// accept() goes through KQDialog, which deregisters the dialog and then calls
// QDialog::done(Accepted). So exec() returns 1 whichever button was pressed, and the code stored
// here is the real answer.
void qtKeltaMsgBoxDlg::answer(unsigned long code)
{
    m_buttonPressed = code;
    accept();
}

void qtKeltaMsgBoxDlg::buttonYes_clicked()
{
    answer(Yes);
}

void qtKeltaMsgBoxDlg::buttonNo_clicked()
{
    answer(No);
}

void qtKeltaMsgBoxDlg::buttonYesToAll_clicked()
{
    answer(YesToAll);
}

void qtKeltaMsgBoxDlg::buttonNoToAll_clicked()
{
    answer(NoToAll);
}

void qtKeltaMsgBoxDlg::buttonOk_clicked()
{
    answer(Ok);
}

void qtKeltaMsgBoxDlg::buttonCancel_clicked()
{
    answer(Cancel);
}

void qtKeltaMsgBoxDlg::buttonHelp_clicked()
{
    // Help does not call answer(), so the box stays open. A context of 0 asks for no help.
    if (m_helpContextId != 0 && theQApp)
        theQApp->helpContext(long(m_helpContextId));
}

void qtKeltaMsgBoxDlg::buttonOkToAll_clicked()
{
    answer(OkToAll);
}

void qtKeltaMsgBoxDlg::buttonCancelToAll_clicked()
{
    answer(CancelToAll);
}

void qtKeltaMsgBoxDlg::buttonApply_clicked()
{
    answer(Apply);
}

void qtKeltaMsgBoxDlg::buttonApplyToAll_clicked()
{
    answer(ApplyToAll);
}

// Escape and the window frame (KQDialog::closeEvent calls reject()) both end here. They store the
// escape code and still accept, so exec() returns 1. With the default escape code of 0,
// getButtonPressed() reads as if the box had not closed.
void qtKeltaMsgBoxDlg::reject()
{
    answer(m_escapeCode);
}
