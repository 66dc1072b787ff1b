// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include "kqt_export.h"

#include <QKeySequence>
#include <QPersistentModelIndex>
#include <QPointF>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class macroplayEvent;
class QEvent;
class QObject;

// One kind of widget as the macro engine sees it. A kind answers three
// questions about the objects it claims:
//
//  describe  (recording) which layout-independent facts an event adds: the
//            text of the tab, item, button or menu entry that was hit;
//  identify  (replay) which live object and which part of it those facts
//            name now, or that they name none, several, or nothing yet;
//  correct   (replay) what to deliver there: a new position, or an action
//            performed directly.
//
// A kind may also name the value its widgets hold (a text, the current item,
// a checked state): the recorder writes it at the end of each run of key
// events into such a widget, and replay compares it at the same point, so
// keys that did something else on replay fail there.
//
// The engine asks the registered kinds in order; the first that claims an
// object answers for it. A host adds kinds for its own widgets (a board
// canvas whose items the facts name) with KQWidgetKinds::registerKind().
class KQT_EXPORT KQWidgetKind
{
public:
    // One event while recording. deliverNow() hands the event to the
    // receiver at once, unrecorded, for facts that are only known after it
    // (a scroll bar's value); the filter then swallows the event.
    struct Recording
    {
        macroplayEvent &record;
        QObject *receiver;
        QEvent *event;
        std::function<void()> deliverNow;
    };

    // What the recorded facts say about the live target.
    struct Identity
    {
        enum Status {
            NoFacts, // the record names nothing this kind can check
            Confirmed, // the live target is the recorded one
            Widened, // another live target holds the recorded fact; it is used
            Ambiguous, // several live targets hold the recorded fact
            Missing, // no live target holds it (or it is hidden or disabled)
            NotReady, // the target is there but cannot take the event yet
        };
        Status status = NoFacts;
        // The object the event goes to; the looked-up target unless widened.
        QPointer<QObject> target;
        // Which part of the target: a tab, a section, a row, an action.
        int index = -1;
        QPersistentModelIndex item;
        // For reports: the deciding fact, its recorded and live values, and
        // the live candidates, one line each.
        QString fact;
        QString recorded;
        QString live;
        QStringList candidates;

        bool identified() const { return status == NoFacts || status == Confirmed || status == Widened; }
    };

    struct Correction
    {
        enum Kind {
            Unchanged, // deliver the event as rebuilt
            MoveTo, // deliver the mouse event at `position` in the target
            Performed, // the kind has acted itself; deliver nothing
            NotReady, // try the event again later
        };
        Kind kind = Unchanged;
        QPointF position;
    };

    KQWidgetKind() = default;
    virtual ~KQWidgetKind();
    Q_DISABLE_COPY(KQWidgetKind)

    // A short name for traces ("tab bar", "item view").
    virtual const char *name() const = 0;
    virtual bool claims(const QObject *object) const = 0;
    // True when describe() may deliver the event itself; only such kinds
    // see events that are not written.
    virtual bool describesBeforeDelivery() const { return false; }

    virtual void describe(Recording &recording) const = 0;
    virtual Identity identify(const macroplayEvent &record, QObject *target, const QEvent *event) const;
    virtual Correction correct(const macroplayEvent &record, const Identity &identity, const QEvent *event) const;
    // What an edit leaves in `object`; nothing when this kind keeps no
    // value there (or none that may be written down, such as a password).
    virtual std::optional<QString> editedValue(const QObject *object) const;
    // Does what a standard editing key does in `target` on platforms that
    // bind a key to it, for a replay on one that binds none; false when this
    // kind does not know the key.
    virtual bool performEditingKey(QKeySequence::StandardKey key, QObject *target) const;
};

namespace KQWidgetKinds {

// Puts `kind` ahead of the built-in kinds and behind kinds registered
// before it, so a host's unit for a subclass of a Qt widget wins.
KQT_EXPORT void registerKind(std::unique_ptr<KQWidgetKind> kind);
// Removes and destroys a kind added with registerKind().
KQT_EXPORT void unregisterKind(const KQWidgetKind *kind);
// The kind that answers for `object`, or null.
KQT_EXPORT const KQWidgetKind *kindFor(const QObject *object);
// The value the kind of `object` names for it, if any.
KQT_EXPORT std::optional<QString> editedValue(const QObject *object);

} // namespace KQWidgetKinds
