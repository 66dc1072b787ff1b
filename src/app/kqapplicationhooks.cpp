// SPDX-License-Identifier: BSD-3-Clause
#include "kqapplicationhooks.h"

#include <QApplication>
#include <QEventLoop>
#include <QThread>
#include <QTimer>

// QEvent befriends a class of this name so that input can be marked as coming
// from the window system. Same definition as QtTest's, which uses it for the
// same purpose.
class QSpontaneKeyEvent
{
public:
    static inline void setSpontaneous(QEvent *ev) { ev->setSpontaneous(); }
};

namespace {
KQApplicationHooks *s_instance = nullptr;
}

KQApplicationHooks::KQApplicationHooks(QCoreApplication *application)
    : QObject(application)
{
    s_instance = this;
}

KQApplicationHooks::~KQApplicationHooks()
{
    if (m_viaNotifyCallback)
        QInternal::unregisterCallback(QInternal::EventNotifyCallback, &KQApplicationHooks::notifyCallback);
    if (s_instance == this)
        s_instance = nullptr;
}

KQApplicationHooks *KQApplicationHooks::instance()
{
    return s_instance;
}

KQApplicationHooks *KQApplicationHooks::attach(QCoreApplication *application)
{
    auto *hooks = new KQApplicationHooks(application);
    // Called for every event before the application's notify(), the place
    // where KQApplication calls the filter itself.
    hooks->m_viaNotifyCallback
        = QInternal::registerCallback(QInternal::EventNotifyCallback, &KQApplicationHooks::notifyCallback);
    return hooks;
}

bool KQApplicationHooks::notifyCallback(void **data)
{
    if (!s_instance)
        return false;
    auto *receiver = static_cast<QObject *>(data[0]);
    auto *event = static_cast<QEvent *>(data[1]);
    if (!s_instance->filter(receiver, event))
        return false;
    *static_cast<bool *>(data[2]) = true; // swallowed counts as handled
    return true;
}

void KQApplicationHooks::kick(int ms)
{
    if (!m_kickTimer) {
        m_kickTimer = new QTimer(this);
        m_kickTimer->setSingleShot(true);
        connect(m_kickTimer, &QTimer::timeout, this, &KQApplicationHooks::onKick);
    }
    if (!m_kickTimer->isActive()) // else the earlier deadline stands
        m_kickTimer->start(ms);
}

bool KQApplicationHooks::isKickPending() const
{
    return m_kickTimer && m_kickTimer->isActive();
}

void KQApplicationHooks::onKick()
{
    ++m_kickDepth;
    if (m_kickDepth == 1) {
        m_kickMissed = false;
        if (m_kickHandler)
            m_kickHandler();
        // A kick swallowed by a nested loop inside the handler would leave
        // the player without a pending kick; ask for the one it missed.
        if (m_kickMissed && !isKickPending())
            kick(0);
        m_kickMissed = false;
    } else {
        m_kickMissed = true;
    }
    --m_kickDepth;
}

bool KQApplicationHooks::setBlockLiveInput(bool block)
{
    const bool previous = m_blockLiveInput;
    m_blockLiveInput = block;
    return previous;
}

void KQApplicationHooks::deleteLater(QObject *object)
{
    if (!object)
        return;
    // Qt deletes it once control is back in an event loop, whichever runs,
    // and never inside the handler that queued it.
    object->deleteLater();
    if (!(m_isReplaying && m_isReplaying()))
        m_deferredDeletions.append(QPointer<QObject>(object));
}

void KQApplicationHooks::deleteDeferredObjects()
{
    while (!m_deferredDeletions.isEmpty()) {
        QPointer<QObject> guard = m_deferredDeletions.takeFirst();
        delete guard.data();
    }
}

int KQApplicationHooks::exec()
{
    if (QThread::currentThread()->loopLevel() == 0)
        return QApplication::exec();
    QEventLoop loop;
    return loop.exec();
}

void KQApplicationHooks::markSpontaneous(QEvent *event)
{
    QSpontaneKeyEvent::setSpontaneous(event);
}
