// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include <QCoreApplication>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>

#include "kqt_export.h"

class macroplayControl;
class macroplayEvent;
class QAbstractItemModel;
class QEvent;
class QModelIndex;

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
//
// This object is a public face of the process's macro session: its
// instance functions act on the session's recorder and player, which live
// as long as it does.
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

    // Starts the recorder and player of the process's macro session for this
    // object, which ends them as it is destroyed.
    explicit KeltaQtMacro(QObject *parent = nullptr);
    ~KeltaQtMacro() override;

    // The one way the engine comes into a process: owned by `application`,
    // made once. A KQApplication gets it as it starts; kqt-attach installs
    // it into a program's own application.
    static KeltaQtMacro *install(QCoreApplication *application);
    static KeltaQtMacro *getInstance();
    // The controller of the scripts this engine records and plays.
    macroplayControl *controller() const;

    int state() const;
    bool isPlaying() const;
    bool isRecording() const;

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
    bool isFileBrowserPathValid() const;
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

private:
    // The player looks a path up one mode at a time.
    friend class KQMacroEngine;
};
