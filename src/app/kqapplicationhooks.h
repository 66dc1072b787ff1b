// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

#include <functional>

#include "kqt_export.h"

class QCoreApplication;
class QEvent;
class QTimer;

// What the application object offers the layers above it, the macro engine
// first: an input filter that sees every event before it is delivered, the
// single-shot "macro kick" that paces a replay, whether the real user's input
// is held back, and deferred deletion.
//
// A KQApplication owns one and calls the filter from notify(). Any other
// QApplication (a program the library is attached to) gets one from
// attach(), which sees the events through Qt's notify callback instead.
class KQT_EXPORT KQApplicationHooks : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY(KQApplicationHooks)
public:
    // Owned by `application`; the hooks of the running application until
    // they die.
    explicit KQApplicationHooks(QCoreApplication *application);
    ~KQApplicationHooks() override;

    // The hooks of the running application, or null.
    static KQApplicationHooks *instance();
    // Hooks for an application that is no KQApplication.
    static KQApplicationHooks *attach(QCoreApplication *application);

    // Sees every event before it is delivered; true swallows the event.
    typedef std::function<bool(QObject *receiver, QEvent *event)> InputFilter;
    void setInputFilter(InputFilter filter) { m_inputFilter = std::move(filter); }
    bool filter(QObject *receiver, QEvent *event) const { return m_inputFilter && m_inputFilter(receiver, event); }

    // What each macro kick runs.
    void setKickHandler(std::function<void()> handler) { m_kickHandler = std::move(handler); }
    // Runs the kick handler once `ms` have passed; an earlier pending kick stands.
    void kick(int ms);
    bool isKickPending() const;

    bool setBlockLiveInput(bool block);
    bool blockLiveInput() const { return m_blockLiveInput; }

    // True while a replay runs (see deleteLater()).
    void setReplayQuery(std::function<bool()> isReplaying) { m_isReplaying = std::move(isReplaying); }
    // The object dies when control is back in an event loop (whichever runs)
    // or at the next deleteDeferredObjects(), never inside its own handler.
    // An object destroyed meanwhile is skipped. While a replay runs, only the
    // event loop deletes: a replay step runs inside nested loops whose
    // callers may still be in the object's handlers.
    void deleteLater(QObject *object);
    void deleteDeferredObjects();

    // Runs the event loop until QCoreApplication::exit(): the application's
    // own, or a nested one when a loop runs already (a session started from
    // inside a program's exec()), since Qt refuses a second exec().
    static int exec();

    // Makes input that the replay delivers look as if the window system sent it.
    static void markSpontaneous(QEvent *event);

private:
    void onKick();
    static bool notifyCallback(void **data);

    InputFilter m_inputFilter;
    std::function<void()> m_kickHandler;
    std::function<bool()> m_isReplaying;
    QTimer *m_kickTimer = nullptr;
    int m_kickDepth = 0;
    bool m_kickMissed = false;
    bool m_blockLiveInput = false;
    bool m_viaNotifyCallback = false;
    QList<QPointer<QObject>> m_deferredDeletions;
};
