// SPDX-License-Identifier: BSD-3-Clause
// Replay: playing one macro event on the live interface.
#include "macroengine_p.h"

#include "app/kq8bittext.h"
#include "app/kqapplication.h"
#include "app/kqrunenvironment.h"
#include "eventrecord/macroplayevent.h"
#include "kqtlogging.h"
#include "macro/deliverygate_p.h"
#include "macro/editeffects_p.h"
#include "macro/eventnames_p.h"
#include "macro/highlevelreplay_p.h"
#include "macro/inputdelivery.h"
#include "macro/keyscheme_p.h"
#include "macro/macrocontroller_p.h"
#include "macro/macroreport_p.h"
#include "macro/macrosession_p.h"
#include "macro/objectlookup_p.h"
#include "macro/replayevents_p.h"
#include "macro/widgetkinds/eventparameters_p.h"
#include "macro/widgetkinds/widgetkindregistry_p.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QMessageBox>
#include <QMouseEvent>
#include <QThread>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <cstdlib>

using namespace KQtMacroReport;
using namespace KQtMacroReplay;

namespace {

// What a press from the window system does before the widget sees it
// (QApplication does it for those alone): the nearest enabled widget that
// takes the focus by a click gets it, unless the focus is already on the way
// there. For a press the player performs or sends itself.
void takeClickFocus(QObject *target)
{
    for (QWidget *widget = qobject_cast<QWidget *>(target); widget; widget = widget->parentWidget()) {
        const QWidget *taker = widget->focusProxy() ? widget->focusProxy() : widget;
        if (widget->isEnabled() && (taker->focusPolicy() & Qt::ClickFocus) == Qt::ClickFocus) {
            widget->setFocus(Qt::MouseFocusReason);
            return;
        }
        if (widget->isWindow() || taker->hasFocus())
            return;
    }
}

// "Line L Event E File F\nP\nEVENT INFO\nV\n": the body of both failure reports.
QByteArray failureBody(const macroplayEvent &record, const QString &path)
{
    return positionWithFile() + bytes(path) + "\nEVENT INFO\n" + bytes(record.formatEvent()) + "\n";
}

// The recorded delay, slept only when the pacing rules ask for it. The sleep
// blocks the GUI thread on purpose: nothing queued may run in between.
void pace(const macroplayEvent &record, bool gap, int minimumDelay)
{
    const int delay = intParam(record, QLatin1String("delay"));
    if (delay <= 0)
        return;
    int ms = qMin(delay, QApplication::doubleClickInterval());
    if (minimumDelay >= 0)
        ms = minimumDelay;
    if (!gap) {
        const std::optional<int> step = KQRunEnvironment::stepDelay();
        if (!step)
            return;
        ms = *step;
    }
    if (ms > 0)
        QThread::msleep(ulong(ms));
}

// With KQT_REPORT_MATCHES set, says on standard error which pass and rules
// a path needed beyond exact names and classes, so a suite runner can hold
// scripts to paths that still match exactly.
void reportWidenedMatch(const QString &path, int mode)
{
    if (!KQRunEnvironment::reportMatches())
        return;
    const QStringList rules = KQT::Lookup::lastMatchRules();
    const QByteArray line = KQ8BitText::fromUnicode(QStringLiteral("QT MACRO MATCH: %1 pass (%2) for %3\n")
                                                        .arg(mode == 1      ? QStringLiteral("name+class")
                                                                : mode == 2 ? QStringLiteral("name+subclass")
                                                                            : QStringLiteral("special cases"),
                                                            rules.join(QStringLiteral(", ")), path));
    std::fwrite(line.constData(), 1, size_t(line.size()), stderr);
    std::fflush(stderr);
}

// With KQT_REPORT_MATCHES set, says on standard error that the recorded
// facts named another live target than the path found, and which.
void reportWidenedFact(const QString &path, const KQWidgetKind::Identity &identity)
{
    if (!KQRunEnvironment::reportMatches())
        return;
    writeStderr(bytes(QStringLiteral("QT MACRO MATCH: fact %1 '%2' for %3 (live '%4', now %5)\n")
                          .arg(identity.fact, identity.recorded, path, identity.live,
                              identity.candidates.value(0, QStringLiteral("elsewhere")))));
}

// A paste inserts what the clipboard held when it was recorded.
void restorePastedText(const macroplayEvent &record)
{
    QClipboard *clipboard = QGuiApplication::clipboard();
    if (record.hasParam(QStringLiteral("clipboardText")))
        clipboard->setText(record.param(QStringLiteral("clipboardText")), QClipboard::Clipboard);
    if (record.hasParam(QStringLiteral("selectionText")) && clipboard->supportsSelection())
        clipboard->setText(record.param(QStringLiteral("selectionText")), QClipboard::Selection);
}

// "FACT f RECORDED 'r' LIVE 'l'": why the facts name no single target.
QByteArray factLine(const KQWidgetKind::Identity &identity)
{
    return "FACT " + bytes(identity.fact) + " RECORDED '" + bytes(identity.recorded) + "' LIVE '" + bytes(identity.live)
        + "'\n";
}

// Laid out like the object-not-found report, with the fact after the path
// and the live candidates, one a line, where the alternatives go. A value
// that differs after edits is reported the same way, without candidates.
enum class Candidates { Listed, None };
void reportUnidentified(const char *title, const macroplayEvent &record, const QString &path,
    const KQWidgetKind::Identity &identity, Candidates listed = Candidates::Listed)
{
    const QByteArray body = positionWithFile() + bytes(path) + "\n" + factLine(identity) + "EVENT INFO\n"
        + bytes(record.formatEvent()) + "\n";
    QByteArray candidates = listed == Candidates::Listed ? QByteArray("CANDIDATES...\n") : QByteArray();
    for (const QString &candidate : identity.candidates)
        candidates += bytes(candidate) + "\n";
    fail({ QLatin1String(title) + QLatin1Char('\n') + KQ8BitText::toUnicode(body + candidates), QStringLiteral("\n") });
}

} // namespace

play_result_t KQMacroEngine::playQTEvent(macroplayEvent *record, retry_allowed_t retry)
{
    if (!record)
        return PLAY_DONE;
    KQMacroController *control = &m_session.controller();
    const QString kind = record->getType();
    if (kind == QLatin1String("UIC")) {
        control->regenerationHook(record);
        if (theQApp)
            QCoreApplication::postEvent(theQApp, new KeltaQtCustomEvent_UICEvent(new macroplayEvent(*record)));
        return PLAY_DONE;
    }
    if (kind == QLatin1String("FILEBROWSER")) {
        // Without a path the next file dialog gets an empty answer (as if
        // cancelled) rather than waiting for a user who is not there.
        if (!record->hasParam(QStringLiteral("path")))
            qCWarning(lcMacroReplay).noquote() << "FILEBROWSER event without 'path' at" << positionWithFile().trimmed();
        m_fileBrowserPath = record->param(QStringLiteral("path"));
        control->regenerationHook(record);
        return PLAY_DONE;
    }
    if (kind == QLatin1String("QTSIG"))
        return PLAY_DONE;

    warnAboutNonNumbers(*record, *control);
    const QString name = record->param(QStringLiteral("eventName"));
    int type = 0;
    if (!KQtMacroNames::eventTypeFromName(name, &type)) {
        // Types without a name are recorded as "UNKNOWN:<number>" on purpose.
        if (name.startsWith(QLatin1String("UNKNOWN:"))) {
            if (tracing(1))
                trace(1, "QT MACRO : IGNORING THIS EVENT - %s\n", bytes(name).constData());
        } else {
            qCWarning(lcMacroReplay).noquote()
                << "unknown event name" << ("'" + name + "'") << "skipped at" << positionWithFile().trimmed();
        }
        return PLAY_UNKNOWN_EVENT;
    }
    if (isDroppedType(type)) {
        if (tracing(1))
            trace(1, "QT MACRO : IGNORING THIS EVENT - %s events carry data a script does not hold\n",
                bytes(name).constData());
        return PLAY_DONE;
    }

    const QString path = record->param(QStringLiteral("object"));
    bool gap = false;
    int minimumDelay = -1;
    if (const std::optional<int> pause = KQWidgetKinds::replayPause(*record, type)) {
        gap = true;
        minimumDelay = *pause;
    }
    if (record->hasParam(QStringLiteral("usegap")))
        gap = true;
    if (type == QEvent::WindowActivate && !KQRunEnvironment::stepDelay())
        gap = true;

    // The lookup looks at the event's type, and at the key of key events:
    // only these are rebuilt for it, and they are the same for any target.
    const bool keyEvent = type == QEvent::KeyPress || type == QEvent::KeyRelease || type == QEvent::ShortcutOverride;
    std::unique_ptr<QEvent> probe = keyEvent ? rebuildQtEvent(*record, type, nullptr) : nullptr;
    QEvent plain { QEvent::Type(type) };
    QEvent *lookupEvent = probe ? probe.get() : &plain;
    QObject *target = nullptr;
    int mode = 1;
    int found = KeltaQtMacro::convertStringToQTObject(path, lookupEvent, mode, &target);
    while (found == 2 && mode < 3)
        found = KeltaQtMacro::convertStringToQTObject(path, lookupEvent, ++mode, &target);
    const bool standIn = found == 1 && KQT::Lookup::tookNearestSibling();
    if (found == 1 && (mode > 1 || standIn))
        reportWidenedMatch(path, mode);

    if (found == 1) {
        m_missingTarget.clear();
        return playFoundEvent(record, type, target, retry, gap, minimumDelay, std::move(probe), standIn);
    }
    if (found == 3) {
        if (tracing(1))
            traceText(1, "QT MACRO : IGNORING THIS EVENT\n" + bytes(record->formatEvent()));
        return PLAY_DONE;
    }
    return playNotFound(record, path, retry);
}

play_result_t KQMacroEngine::checkEditedValue(const macroplayEvent &record, retry_allowed_t retry)
{
    if (!record.hasParam(QStringLiteral("editedObject")))
        return PLAY_DONE;
    const QString path = record.param(QStringLiteral("editedObject"));
    KQWidgetKind::Identity identity;
    identity.fact = QStringLiteral("editedValue");
    identity.recorded = record.param(QStringLiteral("editedValue"));
    QObject *edited = path == m_editedPath ? m_editedTarget.data() : nullptr;
    std::optional<QString> value;
    if (record.hasParam(QStringLiteral("editedBeforeLastKey")) && path == m_editedPath) {
        // The run's last key closed or hid the widget where it was recorded;
        // one still shown here kept what the key did from taking effect (a
        // cell editor that refuses its text stays open). An item view closes
        // its editor by a queued call, so the loop gets a turn first.
        const auto shown = [this] {
            const auto *widget = qobject_cast<const QWidget *>(m_editedTarget.data());
            return widget && widget->isVisible() ? widget : nullptr;
        };
        if (shown())
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        if (const QWidget *widget = shown()) {
            const std::optional<QString> held = KQWidgetKinds::editedValue(widget);
            identity.live = QStringLiteral("still open, holding ")
                + (held ? KQtEditEffects::storedForm(*held) : QStringLiteral("(no value)"));
        } else {
            value = m_editedValueBefore;
        }
    } else if (edited || KeltaQtMacro::convertStringToQTObject(path, &edited)) {
        value = KQWidgetKinds::editedValue(edited);
    } else {
        identity.live = QStringLiteral("(no such widget)");
    }
    if (identity.live.isEmpty())
        identity.live = value ? KQtEditEffects::storedForm(*value) : QStringLiteral("(no value)");
    if (identity.live == identity.recorded)
        return PLAY_DONE;
    // What the keys did may still be on its way (a validator, a queued
    // update); a difference that stays fails.
    if (retry == RETRY_ALLOWED)
        return PLAY_RETRY;
    reportUnidentified("QT MACRO: EFFECT DIFFERS", record, path, identity, Candidates::None);
    return PLAY_FATAL;
}

play_result_t KQMacroEngine::playFoundEvent(macroplayEvent *record, int type, QObject *target, retry_allowed_t retry,
    bool gap, int minimumDelay, std::unique_ptr<QEvent> rebuilt, bool standIn)
{
    KQMacroController *control = &m_session.controller();
    const QPointer<QObject> guard(target);
    std::unique_ptr<QEvent> qtEvent = rebuilt ? std::move(rebuilt) : rebuildQtEvent(*record, type, target);
    if (!qtEvent)
        return PLAY_DONE; // a child event whose child is not there
    const QString path = record->param(QStringLiteral("object"));

    // The facts say which object the event is for before anything acts on
    // it: the delivery rules, the editing keys and the corrections apply to
    // that object, not to the one the path found.
    AppliedFacts applied = identifyTarget(*record, target, qtEvent.get());
    if (applied.result == AppliedFacts::NotReady || applied.result == AppliedFacts::Unidentified) {
        const bool waited = applied.result == AppliedFacts::NotReady;
        // Facts that name no target are retried like a target that is not
        // there; a target that is not ready yet is always waited for.
        if (retry == RETRY_ALLOWED && (waited || KQRunEnvironment::retryNotFound()))
            return PLAY_RETRY;
        if (applied.identity.fact.isEmpty())
            reportRetriesExhausted(*record, path);
        else
            reportUnidentified(waited ? "QT MACRO: RETRIES EXHAUSTED" : "QT MACRO: TARGET NOT IDENTIFIED", *record,
                path, applied.identity);
        return PLAY_FATAL;
    }
    // A sibling standing in for an ordinal beyond the live ones is taken only
    // where the recorded facts say which object it is.
    if (standIn && applied.identity.status != KQWidgetKind::Identity::Confirmed
        && applied.identity.status != KQWidgetKind::Identity::Widened)
        return playNotFound(record, path, retry);
    const QPointer<QObject> identified = applied.identity.target;
    if (const std::optional<play_result_t> refused = KQtDeliveryGate::holdBack(*record, identified, type, retry))
        return *refused;
    // A window that blocks the event says more than the values behind it.
    if (const play_result_t edited = checkEditedValue(*record, retry); edited != PLAY_DONE)
        return edited;

    const bool keyEvent = type == QEvent::KeyPress || type == QEvent::KeyRelease || type == QEvent::ShortcutOverride;
    const bool click
        = type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease || type == QEvent::MouseButtonDblClick;
    if (keyEvent || (click && KQWidgetKinds::clickSetsValue(identified))) {
        m_editedPath = path;
        m_editedTarget = identified;
        m_editedValueBefore = KQWidgetKinds::editedValue(identified);
    }
    if (KQRunEnvironment::stepBoxes())
        showBox(QStringLiteral("macroplay"), record->formatEvent());
    pace(*record, gap, minimumDelay);
    if (!guard || !identified) // closed while the step box was open
        return playNotFound(record, path, retry);

    const KQtKeyScheme::Translation keys = KQtKeyScheme::translate(*record, identified, qtEvent);
    if (keys == KQtKeyScheme::Translation::Dropped || keys == KQtKeyScheme::Translation::Performed)
        return PLAY_DONE;
    const QList<QKeyCombination> applicationKeys = type == QEvent::ShortcutOverride
        ? KQtKeyScheme::liveApplicationKeys(*record, static_cast<const QKeyEvent *>(qtEvent.get()))
        : QList<QKeyCombination>();

    QEvent *raw = qtEvent.release();
    correctEvent(*record, &applied, &raw);
    qtEvent.reset(raw);
    if (applied.identity.status == KQWidgetKind::Identity::Widened)
        reportWidenedFact(path, applied.identity);
    QObject *receiver = applied.identity.target;
    const bool press = type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick;
    if (applied.result == AppliedFacts::Performed) {
        if (press)
            takeClickFocus(receiver);
        // Acting on the target (activating a link, say) may have closed it.
        if (control->regenerating() && receiver) {
            record->addParam(QStringLiteral("object"), KeltaQtMacro::convertQTObjectToString(receiver));
            control->regenerationHook(record);
        }
        return PLAY_DONE;
    }
    // A corrected position is regenerated too, so the new file holds where
    // the click really went.
    if (control->regenerating() && receiver && press && KQWidgetKinds::deliveringKindFor(receiver))
        takeClickFocus(receiver); // delivered on the way by the kind, not by the window system
    if (control->regenerating() && receiver && regenerate(record, receiver, qtEvent.get()))
        return PLAY_DONE;
    if (!receiver)
        return PLAY_DONE;
    restorePastedText(*record);
    deliver(receiver, type, std::move(qtEvent), applicationKeys);
    return PLAY_DONE;
}

// The one point where a replayed event leaves the engine.
void KQMacroEngine::deliver(
    QObject *target, int type, std::unique_ptr<QEvent> qtEvent, const QList<QKeyCombination> &applicationKeys)
{
    if (isMouseEvent(type)) {
        m_lastMouseTarget = target;
        m_lastMousePos = static_cast<QMouseEvent *>(qtEvent.get())->position().toPoint();
    }
    auto *window = qobject_cast<QWidget *>(target);
    if (type == QEvent::WindowActivate && window && window->isWindow()) {
        // Where the script was recorded the window system made this window
        // the active one, and shortcuts and focus follow the application's
        // active window. The window system's own activation event is held
        // back like all live input; the widget sees the replayed one.
        window->activateWindow();
    }
    if (type != QEvent::ShortcutOverride) {
        KQInputDelivery::post(target, std::move(qtEvent));
        return;
    }
    // Qt sends the override first and, unless the focus widget claims the
    // key, fires the matching shortcut instead of delivering a key press;
    // the recording then holds the override but no key press, so replay
    // does the same: the recorded key first, for a shortcut bound to that
    // very key, and when none fires, the live keys of the standard key it
    // meant.
    const auto *press = static_cast<const QKeyEvent *>(qtEvent.get());
    const QPointer<QObject> receiver(target);
    KQInputDelivery::postCall([receiver, key = press->key(), modifiers = press->modifiers(), text = press->text(),
                                  autoRepeat = press->isAutoRepeat(), count = press->count(), applicationKeys] {
        if (!receiver || KQInputDelivery::sendShortcutOverride(receiver, key, modifiers, text, autoRepeat, count))
            return;
        for (const QKeyCombination &live : applicationKeys) {
            if (!receiver
                || KQInputDelivery::sendShortcutOverride(
                    receiver, live.key(), live.keyboardModifiers(), QString(), false, 1))
                return;
        }
    });
}

play_result_t KQMacroEngine::playNotFound(macroplayEvent *record, const QString &path, retry_allowed_t retry)
{
    // Keys that did something else may be why the target is not there.
    if (const play_result_t edited = checkEditedValue(*record, retry); edited != PLAY_DONE)
        return edited;
    const QString name = record->param(QStringLiteral("eventName"));
    if (name == QLatin1String("WindowActivate") && retry == RETRY_ALLOWED) {
        trace(2, "WindowActivate .. window not (yet?) found .. retrying\n");
        return PLAY_RETRY;
    }
    if (name == QLatin1String("ShortcutOverride")) {
        if (tracing(1))
            traceText(1, "QT MACRO : IGNORING THIS EVENT - due to ShortcutOverride\n" + bytes(record->formatEvent()));
        return PLAY_DONE;
    }
    if (KQRunEnvironment::retryNotFound() && retry == RETRY_ALLOWED) {
        trace(2, "qt_macros_retrynotfound is TRUE .. retrying\n");
        return PLAY_RETRY;
    }
    if (retry == RETRY_ALLOWED && waitsForMissingTarget(*record, path)) {
        trace(2, "target not there yet .. waiting\n");
        return PLAY_RETRY;
    }
    reportObjectNotFound(*record, path);
    return PLAY_FATAL;
}

bool KQMacroEngine::waitsForMissingTarget(const macroplayEvent &record, const QString &path)
{
    // A pop-up that opens asynchronously (a completer's list, a dialog that
    // loads first) may be late on replay. It is waited for as long as the
    // user waited before the event when it was recorded, at least
    // KQT_FIND_WAIT_MS (2000 ms by default, 0 for no wait), at most ten times
    // that; the retries then give the bound its one-second steps.
    const int least = KQRunEnvironment::findWaitMs();
    const qint64 bound = qBound(qint64(least), qint64(intParam(record, QLatin1String("delay"))), qint64(least) * 10);
    const QString key = path + QLatin1Char('\n') + QString::fromLatin1(positionWithFile());
    if (key != m_missingTarget || !m_missingSince.isValid()) {
        m_missingTarget = key;
        m_missingSince.start();
    }
    return m_missingSince.elapsed() < bound;
}

bool KQMacroEngine::regenerate(macroplayEvent *record, QObject *target, QEvent *qtEvent)
{
    for (const QLatin1String &fact : KQtEventParameters::regeneratedKeys())
        record->removeParam(fact);
    if (isMouseEvent(qtEvent->type())) {
        const QPoint pos = static_cast<QMouseEvent *>(qtEvent)->position().toPoint();
        record->addParam(QStringLiteral("x"), pos.x());
        record->addParam(QStringLiteral("y"), pos.y());
    }
    const QPointer<QObject> guard(target);
    const bool delivered = deduceHighLevelEventInformation(record, target, qtEvent) == 2;
    if (guard)
        record->addParam(QStringLiteral("object"), KeltaQtMacro::convertQTObjectToString(target));
    m_session.controller().regenerationHook(record);
    return delivered;
}

void KQMacroEngine::reportObjectNotFound(const macroplayEvent &record, const QString &path)
{
    const QByteArray body = failureBody(record, path);
    if (KeltaQtMacro::debugLevel() >= 1 && lcMacroReplay().isInfoEnabled()) {
        // The object dump is a trace of its own ("kqt.macro").
        const QByteArray dashes("------------------------------------------------");
        const QByteArray text = dashes + "\nQT MACRO ERROR - COULDN'T FIND THIS OBJECT ...\n" + bytes(path) + "\n"
            + positionWithFile() + "EVENT INFO\n" + bytes(record.formatEvent()) + "\n\nDump of all Qt objects ....";
        qCInfo(lcMacroReplay).noquote() << KQ8BitText::toUnicode(text);
        KeltaQtMacro::dumpAllObjects();
        qCInfo(lcMacroReplay).noquote() << QString::fromLatin1(dashes);
    }
    fail({ QStringLiteral("QT MACRO: OBJECT NOT FOUND\n") + KQ8BitText::toUnicode(body),
        QStringLiteral("LIKELY ALTERNATIVES...\n") + KQT::Lookup::likelyAlternatives(path) + QLatin1Char('\n') });
}

void KQMacroEngine::reportRetriesExhausted(const macroplayEvent &record, const QString &path)
{
    fail({ QStringLiteral("QT MACRO: RETRIES EXHAUSTED\n") + KQ8BitText::toUnicode(failureBody(record, path)) });
}

int KQMacroEngine::dialogPlayback(const char *target)
{
    useOwnDialogs();
    holdQuitOnLastWindowClosed();
    KeltaQtMacro::readDebugLevel();
    m_awaitedDialogPath = KQ8BitText::toUnicode(target ? target : "");
    m_awaitingDialog = true;
    QTimer::singleShot(0, this, &KQMacroEngine::dialogPlaybackDelayHandler);
    return 1;
}

void KQMacroEngine::dialogPlaybackDelayHandler()
{
    if (!m_awaitingDialog)
        return;
    // A run stopped while waiting must not start later by itself.
    if (!m_session.controller().isPlaying()) {
        m_awaitingDialog = false;
        m_awaitedDialogPath.clear();
        return;
    }
    QEvent none(QEvent::None);
    QObject *found = nullptr;
    if (KeltaQtMacro::convertStringToQTObject(m_awaitedDialogPath, &none, 1, &found) == 1
        && !KQT::Lookup::tookNearestSibling()) {
        m_awaitingDialog = false;
        m_awaitedDialogPath.clear();
        m_state = Playing;
        if (KQApplicationHooks *hooks = KQApplicationHooks::instance())
            hooks->kick(0);
        return;
    }
    // Often enough to start without a noticeable pause, seldom enough to
    // leave the processor idle while the user takes their time.
    QTimer::singleShot(dialogPollInterval, this, &KQMacroEngine::dialogPlaybackDelayHandler);
}
