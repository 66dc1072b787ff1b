// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include "macro/widgetkinds/kqwidgetkind.h"

// Browsers that offer a slot activateLinkByName(QString), such as a host's
// help browser: replay activates the link named by `linkName` directly,
// because a link's position depends on fonts and window size.
class LinkBrowserKind : public KQWidgetKind
{
public:
    const char *name() const override;
    bool claims(const QObject *object) const override;
    void describe(Recording &recording) const override;
    Correction correct(const macroplayEvent &record, const Identity &identity, const QEvent *event) const override;
};
