// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHash>
#include <QKeyCombination>
#include <QList>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QString>

#include <memory>
#include <optional>

#include "kqt_export.h"

class KeltaQtEventFilter;
class KQApplicationHooks;
class macroplayEvent;
class QAbstractItemModel;
class QEvent;
class QModelIndex;
namespace KQtEditEffects {
class EditRun;
}

enum play_result_t {
    PLAY_DONE = 0,
    PLAY_FATAL = 1,
    PLAY_UNKNOWN_EVENT = 2,
    PLAY_RETRY = 3,
};

enum retry_allowed_t {
    RETRY_ALLOWED = 0,
    RETRY_NOT_ALLOWED = 1,
};

// The macro engine: records user actions as macro events and replays them on
// the live interface. Every windowed application object creates and owns one.
//
// Recording: an application-wide event filter hands every event to
// logQTEvent(), which describes it by the receiver's object path, the
// event's own data and layout-independent facts (the text of the tab,
// header section, item or button that was hit) and writes the events that
// came from the window system through macroplayControl::writeEvent().
//
// Replay: playQTEvent() rebuilds a Qt event from such a record, finds the
// target again by its path, moves the position to where the recorded item
// is now, paces, and posts the event.
class KQT_EXPORT KeltaQtMacro : public QObject
{
    Q_OBJECT

    // ---- Widget inspection for test scripts ------------------------------
    // (widgetdumps.cpp, widgetrecords.cpp, widgettreedumps.cpp)
public:
    // One record per widget, table cell or tab: key to text.
    typedef QList<QHash<QString, QString>> PropertyRecords;

    // Each path is resolved like a script query; a path that finds nothing
    // gives an empty text or list.
    static QString dumpDlg(const char *path);
    static PropertyRecords dumpDlgStatus(const char *path);
    static PropertyRecords dumpTable(const char *path);
    static PropertyRecords dumpTabBar(const char *path);
    static QString dumpTree(const char *path);
    // Empty when the path finds nothing, else getValue() of the object.
    static QString getPropertyValue(const char *path, const char *name);
    // "true" after setting the current index of a visible combo box, else "false".
    static QString setComboBox(const char *path, int index);

    // Diagnostics of the whole widget tree, to the trace channel (kqt.macro)
    // or, for the visibility dump, to a file when one can be created.
    static void dumpAllObjects();
    static void dumpVisibilityOfAllObjects(const char *fileName);

protected:
    static void dumpSubObjects(QObject *object, int level);
    static void dumpVisibilityOfSubObjects(QString &out, QObject *object, int level);
    static void dumpTreeViewIndex(QString &out, QAbstractItemModel *model, const QModelIndex &parent, int level);
    static void getDialogProperties(QObject *object, PropertyRecords *list);
    static void getTableProperties(QObject *object, PropertyRecords *list);
    static void getTabBarProperties(QObject *object, PropertyRecords *list);
    // The first meta-object property called `name`, as text, or a warning text.
    static QString getValue(QObject *object, const char *name);
    // ---- end of widget inspection -----------------------------------------

public:
    enum State { Idle = 0, Recording = 1, Playing = 3 };

    explicit KeltaQtMacro(QObject *parent = nullptr);
    ~KeltaQtMacro() override;

    // The one way the engine comes into a process: owned by `application`,
    // made once. A KQApplication gets it as it starts; kqt-attach installs
    // it into a program's own application.
    static KeltaQtMacro *install(QCoreApplication *application);
    static KeltaQtMacro *getInstance();

    int state() const { return m_state; }
    bool isPlaying() const { return m_state == Playing; }
    bool isRecording() const { return m_state == Recording; }

    // Recording. startRecording() installs the event filter and switches to
    // Qt's own (non-native) dialogs; stopRecording() undoes both. The file
    // dialogs stop and restart recording around their own prompt, which also
    // restarts the delay clock.
    int startRecording();
    int stopRecording();
    // Describes one event and writes it when it came from the window system.
    // Returns 1 when the engine has already delivered the event itself and
    // the filter must swallow it, else 0.
    int logQTEvent(QObject *receiver, QEvent *event);
    // Writes a "FILEBROWSER" event carrying the path a file dialog returned.
    int logFILEBROWSERInfo(QString path);

    // Playback.
    int startPlayback();
    // Leaves the playing state and ends the event loop of
    // macroplayControl::startPlayback() when one is running.
    int stopPlayback();
    play_result_t playQTEvent(macroplayEvent *event, retry_allowed_t retry);
    // Waits (polling from the event loop) until `target` names a live
    // object, then starts the script already prepared by the controller.
    int dialogPlayback(const char *target);
    // The path of the last replayed "FILEBROWSER" event, for the next file
    // dialog: getFileBrowserPath() hands it over once (empty when none).
    bool isFileBrowserPathValid() const { return m_fileBrowserPath.has_value(); }
    QString getFileBrowserPath();

    // Reads the trace level (debugLevel()) from "qt_macros_debug"; done when
    // playback starts or a dialog is awaited.
    static void readDebugLevel();

    // Object paths: "[ordinal]name:Class" per level, top-level first, joined by "/".
    static QString convertQTObjectToString(QObject *object);
    static int findNumbering(QObject *object);

    // Resolves a path with the name+class, name+subclass and special-case
    // passes in turn; true and *result set when found.
    static bool convertStringToQTObject(QString path, QObject **result);
    // Writes the path of every live object with this name and class to stderr.
    static void findQObjectByNameAndClass(QString name, QString className);

    // Trace level of the engine, taken from "qt_macros_debug"; 0 until set.
    static void setDebugLevel(int level);
    static int debugLevel();

    // Pre-order walk of every live object: each parentless top-level widget
    // and its descendants, in children() order. The callback gets the
    // context, the object and its depth below the top-level widget; it must
    // not create or destroy objects.
    typedef void (*ObjectVisitor)(void *context, QObject *object, int level);
    static void enumerateAllQObjects(ObjectVisitor callback, void *context);
    static void enumerateQObjectHierarchy(ObjectVisitor callback, void *context, QObject *root, int level);

protected:
    // One lookup in one mode: 1 name+class, 2 also name+subclass, 3 also the
    // special-case rules, 4 list likely alternatives. Returns 1 found, 2 not
    // found, 3 ignore this event.
    static int convertStringToQTObject(QString path, QEvent *event, int mode, QObject **result);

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

private Q_SLOTS:
    void dialogPlaybackDelayHandler();

private:
    // Milliseconds between looks for the dialog dialogPlayback() waits for.
    static constexpr int dialogPollInterval = 20;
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
    // Where the last replayed key event of a recorded path went, after its
    // facts: the widget whose value the event after a run is checked on.
    QString m_keyPath;
    QPointer<QObject> m_keyTarget;
    // Its value before that event, for a run whose last key closed it.
    std::optional<QString> m_keyTargetValueBefore;
    QPoint m_lastMousePos;
};
