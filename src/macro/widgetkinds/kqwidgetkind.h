// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include "kqt_export.h"

#include <QKeySequence>
#include <QPersistentModelIndex>
#include <QPoint>
#include <QPointF>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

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
// A kind may also turn the events of one user action on its widgets into a
// call of the `kqt` module for a readable script (readableAction): which
// call, which arguments, and the text that identifies the target in the
// object map. It decides from the recorded events alone, since a recording
// is converted where the application does not run.
//
// A kind may also name the value its widgets hold (a text, the current item,
// a checked state): the recorder writes it at the end of each run of key
// events into such a widget, and after a click on a widget whose clicks set
// that value (a check box), and replay compares it at the same point, so
// input that did something else on replay fails there.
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

    // One user action as a readable script spells it: `kqt.<function>(
    // <target>, <arguments>)`, or `kqt.<function>(<arguments>)` when it
    // names no target.
    struct ReadableAction
    {
        enum Kind {
            NoAction, // this kind does not know these events
            Call, // the events read as one kqt call
            KeepRaw, // the events stay as recorded, for `reason`
            Implied, // the next action does what they do (opening the menu it chooses from)
        };
        Kind kind = NoAction;
        // How many events, from the first one asked about, the action covers.
        int events = 0;
        QString function;
        // Python literals, in order, after the target.
        QStringList arguments;
        bool hasTarget = true;
        // The target is this many levels above the recorded receiver (an
        // item view above its viewport).
        int targetLevelsUp = 0;
        // What a user sees on the target (a button's text) for its map
        // entry; empty when its name identifies it.
        QString targetText;
        QString reason;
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
    // True when a click on `object` may change the value editedValue()
    // names (a check box's state): the recording then checks that value at
    // the step after the click, as it does after keys. False by default.
    virtual bool clickSetsValue(const QObject *object) const;
    // Does what a standard editing key does in `target` on platforms that
    // bind a key to it, for a replay on one that binds none; false when this
    // kind does not know the key.
    virtual bool performEditingKey(QKeySequence::StandardKey key, QObject *target) const;
    // The action that the recorded events starting at events[first] make on
    // an object of this kind; NoAction (the default) when they are none of
    // this kind's.
    virtual ReadableAction readableAction(const std::vector<macroplayEvent> &events, size_t first) const;
    // Where the item `text` names is drawn in `target` now (a part on a
    // board), for kqt.select on a widget whose items kqt does not know; the
    // selection is a left click there. Nothing (the default) when no item
    // holds the text.
    virtual std::optional<QPoint> itemPosition(const QObject *target, const QString &text) const;
    // Qt once gave a scroll area's viewport a class of its own,
    // QAbstractScrollAreaViewport, and older recordings name it so. True
    // when that name below `scrollArea`, one of this kind's widgets, stands
    // for its viewport today; `container` is the object the path names
    // above `scrollArea`, null at the top level. False by default.
    virtual bool hadViewportClass(const QObject *scrollArea, const QObject *container) const;
    // The pause in milliseconds that replaces the recorded delay of an event
    // (when it has one) into one of this kind's widgets, even in a replay
    // that skips delays: a widget that takes input only a while after it
    // appears (a pop-up list) needs it. `eventType` is the QEvent::Type of
    // the record. Nothing (the default) paces the event like any other.
    virtual std::optional<int> replayPause(const macroplayEvent &record, int eventType) const;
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
// Whether the kind of `object` says that a click may change that value.
KQT_EXPORT bool clickSetsValue(const QObject *object);
// The first kind's action for the events from events[first], host kinds
// first; NoAction when none has one.
KQT_EXPORT KQWidgetKind::ReadableAction readableAction(const std::vector<macroplayEvent> &events, size_t first);

// For readableAction(): `text` as a Python string literal, for arguments.
KQT_EXPORT QString pythonLiteral(const QString &text);
// The class of a recorded receiver, from the last
// element of its object path ("[1]okButton:QPushButton" is a QPushButton).
KQT_EXPORT QString recordedClass(const macroplayEvent &record);

// One mouse click as recorded: a press, what came between (moves, focus and
// activation events), its release, and for a double click the second press,
// the double-click event and the second release, all with one button.
struct RecordedClick
{
    int events = 0; // how many events, the press first
    bool doubleClick = false;
    bool dragged = false; // the mouse moved with the button held
    QString button; // "LeftButton"
    QString modifiers; // as recorded, a number
};
// The click starting at events[first], when that event is a press.
KQT_EXPORT std::optional<RecordedClick> recordedClick(const std::vector<macroplayEvent> &events, size_t first);

} // namespace KQWidgetKinds
