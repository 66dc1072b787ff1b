// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include <QPointer>
#include <QSet>
#include <QString>

class KQ_ASSERT_console_dialog;

// What the user chose in assertion dialogs; process-wide, never persisted.
struct KQAssertState
{
    bool ignoreAll = false;
    bool logAll = false;
    QSet<QString> ignored; // identities: "file : line : expression"
    QSet<QString> logged;
    // Null once the console was reset, even before its deferred deletion.
    QPointer<KQ_ASSERT_console_dialog> console;
};

KQAssertState &kqAssertState();

// The single console, created on first use.
KQ_ASSERT_console_dialog *kqAssertConsole();
