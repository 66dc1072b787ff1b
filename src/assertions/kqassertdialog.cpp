// SPDX-License-Identifier: BSD-3-Clause
#include "kqassertdialog.h"

#include "kqassert_p.h"
#include "kqassertconsoledialog.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

// Lays out the two log check boxes above the message and a row of five buttons. logCode only
// presets the check boxes; the choice the user finally makes is read back through getResponse.
KQ_ASSERT_dialog::KQ_ASSERT_dialog(const QString &message, logCode_s logCode, QWidget *parent)
    : KQDialog(parent)
{
    setWindowTitle(QStringLiteral("KQ_ASSERT"));

    m_logType = new QCheckBox(QStringLiteral("Log Type"), this);
    m_logAll = new QCheckBox(QStringLiteral("Log All"), this);
    m_message = new QLabel(message, this);
    m_message->setTextFormat(Qt::PlainText); // expressions such as a<b are not markup
    m_ignore = new QPushButton(QStringLiteral("Ignore"), this);
    m_ignoreType = new QPushButton(QStringLiteral("Ignore Type"), this);
    m_ignoreAll = new QPushButton(QStringLiteral("Ignore All"), this);
    m_retry = new QPushButton(QStringLiteral("Retry"), this);
    m_console = new QPushButton(QStringLiteral("Console"), this);

    auto *checkRow = new QHBoxLayout;
    checkRow->addWidget(m_logType);
    checkRow->addWidget(m_logAll);
    auto *buttonRow = new QHBoxLayout;
    for (QPushButton *button : { m_ignore, m_ignoreType, m_ignoreAll, m_retry, m_console })
        buttonRow->addWidget(button);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(checkRow);
    layout->addWidget(m_message);
    layout->addLayout(buttonRow);

    // Ignore is the default button, so pressing Enter dismisses this one failure without
    // suppressing any later ones.
    m_ignore->setDefault(true);
    m_logType->setChecked(logCode == logType);
    m_logAll->setChecked(logCode == logAll);

    connect(m_ignore, &QPushButton::clicked, this, &KQ_ASSERT_dialog::ignore);
    connect(m_ignoreType, &QPushButton::clicked, this, &KQ_ASSERT_dialog::ignoreType);
    connect(m_ignoreAll, &QPushButton::clicked, this, &KQ_ASSERT_dialog::ignoreAll);
    connect(m_retry, &QPushButton::clicked, this, &KQ_ASSERT_dialog::retry);
    connect(m_console, &QPushButton::clicked, this, &KQ_ASSERT_dialog::console);
}

// The log choice is read from the check boxes when this is called, not when a button was pressed.
// Call it after exec returns, while the dialog object still exists.
void KQ_ASSERT_dialog::getResponse(retCode_s *response, logCode_s *log) const
{
    if (response)
        *response = m_response;
    if (log)
        *log = m_logAll->isChecked() ? logAll : m_logType->isChecked() ? logType : logNone;
}

// Every button except Console ends here. The choice is stored before done(0), so the dialog's
// result code is 0 for every button and only getResponse tells them apart.
void KQ_ASSERT_dialog::respond(retCode_s response)
{
    m_response = response;
    done(0);
}

void KQ_ASSERT_dialog::ignore()
{
    respond(retIgnore);
}

void KQ_ASSERT_dialog::ignoreType()
{
    respond(retIgnoreType);
}

void KQ_ASSERT_dialog::ignoreAll()
{
    respond(retIgnoreAll);
}

void KQ_ASSERT_dialog::retry()
{
    respond(retRetry);
}

// kqAssertConsole hands out the single console, so repeated presses show the same window until its
// reset discards it.
void KQ_ASSERT_dialog::console()
{
    kqAssertConsole()->show();
}
