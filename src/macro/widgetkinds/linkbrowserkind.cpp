// SPDX-License-Identifier: BSD-3-Clause
#include "macro/widgetkinds/linkbrowserkind.h"

#include "eventrecord/macroplayevent.h"
#include "kqtlogging.h"
#include "macro/macroreport_p.h"

#include <QMetaMethod>

namespace {

const char activateSignature[] = "activateLinkByName(QString)";

} // namespace

const char *LinkBrowserKind::name() const
{
    return "link browser";
}

bool LinkBrowserKind::claims(const QObject *object) const
{
    return object->metaObject()->indexOfMethod(activateSignature) >= 0;
}

void LinkBrowserKind::describe(Recording & /*recording*/) const
{
    // Links are named by hand in scripts; a recorded click stays a click.
}

KQWidgetKind::Correction LinkBrowserKind::correct(
    const macroplayEvent &record, const Identity &identity, const QEvent * /*event*/) const
{
    QObject *browser = identity.target;
    if (!browser || !record.hasParam(QStringLiteral("linkName")))
        return {};
    // Activated by name, not delivered: the browser lays its text out
    // itself and tells no link's place, so a click has nowhere sure to go.
    const QString link = record.param(QStringLiteral("linkName"));
    const QMetaMethod method = browser->metaObject()->method(browser->metaObject()->indexOfMethod(activateSignature));
    // The browser's slot may tell whether the link was there.
    bool activated = true;
    if (method.returnType() == QMetaType::Bool)
        method.invoke(browser, Qt::DirectConnection, Q_RETURN_ARG(bool, activated), Q_ARG(QString, link));
    else
        method.invoke(browser, Qt::DirectConnection, Q_ARG(QString, link));
    if (!activated)
        qCWarning(lcMacroReplay).noquote()
            << "link" << link << "not found in" << (browser->objectName() + ':' + browser->metaObject()->className())
            << "at" << KQtMacroReport::positionWithFile().trimmed();
    return { Correction::Performed, {} };
}
