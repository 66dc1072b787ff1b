// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include <QTextBrowser>

// The host's text browser. Replay activates its links by name, because a
// link's position depends on fonts and window size.
class KQTextBrowser : public QTextBrowser
{
    Q_OBJECT
public:
    using QTextBrowser::QTextBrowser;

public Q_SLOTS:
    // Activates the first anchor whose text or target equals `name`; false
    // when there is none.
    bool activateLinkByName(const QString &name);
};
