#pragma once

#include <QObject>
#include <QString>

#include "kqt_export.h"

class macroplayEvent;
class QEvent;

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
