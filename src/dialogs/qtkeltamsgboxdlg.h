// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include "dialogs/kqdialog.h"

class QCheckBox;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QSpacerItem;
class QVBoxLayout;

// The library's question and message box.
//
// The style word picks any of eleven buttons, an icon and an optional "don't
// ask / tell me again" check box. Every answer is one bit, so a host can
// combine answers into masks and remember them per question. However the box
// is closed it ends in accept(): exec() returns 1 and the answer is read with
// getButtonPressed(); Escape and the window frame report the escape code.
//
// Object names ("buttonYes", "checkBoxDontAskAgain", ...) are what recorded
// scripts address the widgets by; they must not change.
class KQT_EXPORT qtKeltaMsgBoxDlg : public KQDialog
{
    Q_OBJECT
public:
    // Button bits; each is also the code its button reports.
    enum Button : unsigned long {
        Yes = 0x1,
        YesToAll = 0x2,
        No = 0x4,
        NoToAll = 0x8,
        Ok = 0x10,
        OkToAll = 0x20,
        Cancel = 0x40,
        CancelToAll = 0x80,
        Apply = 0x100,
        ApplyToAll = 0x200,
        Help = 0x400,
    };
    // Other style bits.
    enum Style : unsigned long {
        DontAskAgain = 0x800,
        DontTellAgain = 0x1000,
        QuestionIcon = 0x10000,
        InformationIcon = 0x20000,
        WarningIcon = 0x40000,
        CriticalIcon = 0x80000,
    };

    // caption is translated; text is 8-bit and shown unchanged. defaultCode
    // selects the default button by its bit (none when that button is not
    // shown). A null name gives the object name "qtKeltaMsgBoxDlg"; any other
    // name, and modal, are accepted for old callers and not used.
    qtKeltaMsgBoxDlg(QWidget *parent, const char *caption, const char *text, unsigned long style,
        unsigned long escapeCode = 0, unsigned long defaultCode = 0, unsigned long helpContextId = 0,
        const char *name = nullptr, bool modal = false, Qt::WindowFlags f = Qt::WindowFlags());

    // The code stored when the box closed; 0 before that.
    virtual unsigned long getButtonPressed();
    // 1 when the check box is shown and ticked.
    virtual int getCheckboxValue();

public Q_SLOTS:
    virtual void buttonYes_clicked();
    virtual void buttonNo_clicked();
    virtual void buttonYesToAll_clicked();
    virtual void buttonNoToAll_clicked();
    virtual void buttonOk_clicked();
    virtual void buttonCancel_clicked();
    // Asks the application for help on the help context; the box stays open.
    virtual void buttonHelp_clicked();
    virtual void buttonOkToAll_clicked();
    virtual void buttonCancelToAll_clicked();
    virtual void buttonApply_clicked();
    virtual void buttonApplyToAll_clicked();

protected Q_SLOTS:
    // Escape or the window frame: reports the escape code and accepts.
    void reject() override;

private:
    void answer(unsigned long code);
    void buildButtons(unsigned long style, unsigned long defaultCode);

    QPushButton *buttonYes = nullptr;
    QPushButton *buttonYesToAll = nullptr;
    QPushButton *buttonNo = nullptr;
    QPushButton *buttonNoToAll = nullptr;
    QPushButton *buttonOk = nullptr;
    QPushButton *buttonOkToAll = nullptr;
    QPushButton *buttonCancel = nullptr;
    QPushButton *buttonCancelToAll = nullptr;
    QPushButton *buttonApply = nullptr;
    QPushButton *buttonApplyToAll = nullptr;
    QPushButton *buttonHelp = nullptr;
    QLabel *label1 = nullptr;
    QLabel *theIcon = nullptr;
    QCheckBox *checkBoxDontAskAgain = nullptr;
    QGridLayout *qtKeltaMsgBoxDlgLayout = nullptr;
    QHBoxLayout *buttonRow = nullptr;
    QVBoxLayout *textColumn = nullptr;
    QSpacerItem *leftSpacer = nullptr;
    QSpacerItem *rightSpacer = nullptr;

    unsigned long m_buttonPressed = 0;
    unsigned long m_helpContextId = 0;
    unsigned long m_escapeCode = 0;
};
