#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>

#include "kqt_export.h"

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
// the live interface. Created and owned by the application object.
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

    static KeltaQtMacro *getInstance();

    int state() const { return m_state; }
    bool isPlaying() const { return m_state == Playing; }
    bool isRecording() const { return m_state == Recording; }

    int startRecording();
    int stopRecording();
    int startPlayback();
    int stopPlayback();
    play_result_t playQTEvent(macroplayEvent *event, retry_allowed_t retry);
    int dialogPlayback(const char *target);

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
    int m_state = Idle;
};
