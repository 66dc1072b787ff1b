// SPDX-License-Identifier: BSD-3-Clause
#include "kqtextbrowser.h"

#include <QTextBlock>
#include <QTextDocument>

bool KQTextBrowser::activateLinkByName(const QString &name)
{
    // Walks every block and fragment in document order, so the first matching anchor wins. For <a
    // href="drc">Run DRC</a>, both "Run DRC" and "drc" match. Emitting anchorClicked reaches the
    // same handlers as a real click.
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QTextCharFormat format = fragment.charFormat();
            if (!format.isAnchor())
                continue;
            const QString target = format.anchorHref();
            if (fragment.text() == name || target == name) {
                Q_EMIT anchorClicked(QUrl(target));
                return true;
            }
        }
    }
    return false;
}
