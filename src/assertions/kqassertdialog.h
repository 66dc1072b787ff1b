// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include "dialogs/kqdialog.h"

class QCheckBox;
class QLabel;
class QPushButton;

// The dialog of a failed KQ_ASSERT: ignore it once, every later failure of
// the same assertion, or all assertions; optionally log them; open the
// console of ignored assertions.
class KQT_EXPORT KQ_ASSERT_dialog : public KQDialog
{
    Q_OBJECT
public:
    enum logCode_s { logNone = 0, logType = 1, logAll = 2 };
    enum retCode_s { retIgnore = 0, retIgnoreType = 1, retIgnoreAll = 2, retRetry = 3 };

    // Checks "Log Type" for logType and "Log All" for logAll.
    KQ_ASSERT_dialog(const QString &message, logCode_s logCode, QWidget *parent = nullptr);

    // The button pressed (retIgnore when the dialog was closed otherwise) and
    // the log choice: logAll when "Log All" is checked, else logType when
    // "Log Type" is, else logNone. Either pointer may be null.
    void getResponse(retCode_s *response, logCode_s *log) const;

private Q_SLOTS:
    void ignore();
    void ignoreType();
    void ignoreAll();
    void retry();
    // Shows the console; this dialog stays open.
    void console();

private:
    void respond(retCode_s response);

    QCheckBox *m_logType;
    QCheckBox *m_logAll;
    QLabel *m_message;
    QPushButton *m_ignore;
    QPushButton *m_ignoreType;
    QPushButton *m_ignoreAll;
    QPushButton *m_retry;
    QPushButton *m_console;
    retCode_s m_response = retIgnore;
};
