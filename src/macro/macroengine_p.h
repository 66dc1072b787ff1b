// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include <QElapsedTimer>
#include <QKeyCombination>
#include <QList>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QString>

#include <memory>
#include <optional>

#include "macro/keltaqtmacro.h"

class KeltaQtEventFilter;
class KQApplicationHooks;
class KQMacroSession;
class macroplayEvent;
class QEvent;
namespace KQtEditEffects {
class EditRun;
}

// The session's recorder and player: what KeltaQtMacro documents of its
// instance happens here. Made for the application the engine is installed
// into, and ended with it.
class KQMacroEngine : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY(KQMacroEngine)
public:
    enum State { Idle = KeltaQtMacro::Idle, Recording = KeltaQtMacro::Recording, Playing = KeltaQtMacro::Playing };

    explicit KQMacroEngine(KQMacroSession &session);
    ~KQMacroEngine() override;

    int state() const { return m_state; }
    bool isPlaying() const { return m_state == Playing; }
    bool isRecording() const { return m_state == Recording; }

    int startRecording();
    int stopRecording();
    int logQTEvent(QObject *receiver, QEvent *event);
    int logFILEBROWSERInfo(QString path);

    int startPlayback();
    int stopPlayback();
    play_result_t playQTEvent(macroplayEvent *event, retry_allowed_t retry);
    int dialogPlayback(const char *target);
    bool isFileBrowserPathValid() const { return m_fileBrowserPath.has_value(); }
    QString getFileBrowserPath();

private:
    // Milliseconds between looks for the dialog dialogPlayback() waits for.
    static constexpr int dialogPollInterval = 20;
    void dialogPlaybackDelayHandler();
    // Adds the layout-independent facts of `event` on `receiver` to `record`.
    // Returns 2 when it has delivered the event itself (scroll bars and line
    // edits report their state after the event), else 0 or 1.
    int deduceHighLevelEventInformation(macroplayEvent *record, QObject *receiver, QEvent *event);
    // Delivers an event synchronously without recording it.
    bool guardedSendEvent(QObject *receiver, QEvent *event);
    // Applies the layout-independent facts of `record` to `target`: 0 nothing
    // applied, 1 *event replaced by a mouse event at the recomputed position,
    // 2 the action was performed directly, 3 the target is not ready yet.
    int replayHighLevelEventInformation(macroplayEvent *record, QObject *target, QEvent **event);
    void installApplicationHooks(KQApplicationHooks *hooks);
    void installFileDialogHooks();
    // Qt's own dialogs while recording or playing, the host's before and after.
    void useOwnDialogs();
    void restoreHostDialogs();
    void holdQuitOnLastWindowClosed();
    void releaseQuitOnLastWindowClosed();
    void installRecordingFilter();
    void removeRecordingFilter();
    // The Qt event a "QT" record describes, aimed at `target` (positions in
    // its coordinates); null when the record cannot be turned into one.
    std::unique_ptr<QEvent> rebuildQtEvent(const macroplayEvent &record, int type, QObject *target) const;
    // Where an event that needs a position the record does not carry goes.
    QPoint neutralPosition(QObject *target) const;
    // `rebuilt`: the Qt event already rebuilt from the record when it does
    // not depend on the target (a key event), else null. `standIn`: the
    // target stands in for an ordinal beyond its like siblings, and is taken
    // only when the recorded facts confirm it.
    play_result_t playFoundEvent(macroplayEvent *record, int type, QObject *target, retry_allowed_t retry, bool gap,
        int minimumDelay, std::unique_ptr<QEvent> rebuilt, bool standIn);
    // Posts a replayed event of the recorded `type` to its target.
    // `applicationKeys`: for a shortcut override, the live keys of the
    // standard key it meant, tried when its own key fires no shortcut.
    void deliver(
        QObject *target, int type, std::unique_ptr<QEvent> qtEvent, const QList<QKeyCombination> &applicationKeys);
    play_result_t playNotFound(macroplayEvent *record, const QString &path, retry_allowed_t retry);
    // True while a target that is not there (yet) is still waited for.
    bool waitsForMissingTarget(const macroplayEvent &record, const QString &path);
    // Gives a replayed event fresh facts and its target's present path and
    // appends it to the regeneration file. True when the event has been
    // delivered on the way (scroll bars, line edits).
    bool regenerate(macroplayEvent *record, QObject *target, QEvent *qtEvent);
    void reportObjectNotFound(const macroplayEvent &record, const QString &path);
    void reportRetriesExhausted(const macroplayEvent &record, const QString &path);
    // Before an event that follows a run of key events is delivered, or
    // reported not found: whether the widget they went to holds what it held
    // when they were recorded.
    play_result_t checkEditedValue(const macroplayEvent &record, retry_allowed_t retry);

    KQMacroSession &m_session;
    int m_state = Idle;
    std::optional<bool> m_hostNativeDialogsAttribute;
    std::optional<bool> m_hostQuitOnLastWindowClosed;
    QPointer<KeltaQtEventFilter> m_eventFilter;
    // The run of key events being recorded into one widget, for its value.
    std::unique_ptr<KQtEditEffects::EditRun> m_editRun;
    QElapsedTimer m_eventTimer;
    std::optional<QString> m_fileBrowserPath;
    QString m_awaitedDialogPath;
    bool m_awaitingDialog = false;
    // Where the last replayed mouse event went, for events that need a
    // position the record does not carry (context menus, tool tips).
    QPointer<QObject> m_lastMouseTarget;
    // The event whose target is missing, by path and script position, and
    // since when.
    QString m_missingTarget;
    QElapsedTimer m_missingSince;
    // Where the last replayed key event, or click on a widget whose clicks
    // set its value, of a recorded path went, after its facts: the widget
    // whose value the event after a run is checked on.
    QString m_editedPath;
    QPointer<QObject> m_editedTarget;
    // Its value before that event, for a run whose last key closed it.
    std::optional<QString> m_editedValueBefore;
    QPoint m_lastMousePos;
};
