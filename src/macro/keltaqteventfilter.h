// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include <QObject>
#include <QPointer>

class KQMacroEngine;

// The recorder's application-wide event filter: hands every event to the
// engine and swallows the ones the engine has already delivered itself.
class KeltaQtEventFilter : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY(KeltaQtEventFilter)
public:
    explicit KeltaQtEventFilter(KQMacroEngine *engine);

    bool eventFilter(QObject *receiver, QEvent *event) override;

private:
    QPointer<KQMacroEngine> m_engine;
};
