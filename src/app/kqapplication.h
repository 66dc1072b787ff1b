// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include <QApplication>
#include <QColor>
#include <QEventLoop>
#include <QList>
#include <QPointer>
#include <QVector>

#include <functional>

#include "kqapplicationhooks.h"
#include "kqt_export.h"

class KeltaHiddenModalDialog;
class QPixmap;
class QTimer;
class QTranslator;
class macroplayEvent;

// Host callbacks registered with KQApplication::bindToLegacyGUIS; each may be null.
typedef int (*KQModalEnterCallback)(void **token);
typedef int (*KQModalExitCallback)(void *token);
typedef int (*KQMacroEventCallback)(macroplayEvent *event);
typedef int (*KQCursorSetCallback)();
typedef int (*KQCursorRestoredCallback)();
typedef void (*KQHelpContextCallback)(long id);

// Carries a "UIC" macro event from the replay engine to the host (type 1001).
class KQT_EXPORT KeltaQtCustomEvent_UICEvent : public QEvent
{
public:
    static constexpr QEvent::Type EventType = QEvent::Type(QEvent::User + 1);

    explicit KeltaQtCustomEvent_UICEvent(macroplayEvent *event); // takes ownership
    ~KeltaQtCustomEvent_UICEvent() override;

    macroplayEvent *macroEvent() const { return m_event; }
    macroplayEvent *takeMacroEvent();

private:
    macroplayEvent *m_event;
};

// The library's application object.
//
// Besides being the QApplication it
//  - passes every event through an input filter, with which the macro engine
//    marks the input it replays as spontaneous and, when asked, swallows the
//    real user's input so it cannot disturb a replay;
//  - paces the macro player through a single-shot "macro kick" timer;
//  - owns a queue of deferred deletions that every event loop empties after
//    the handler that queued an object has returned;
//  - can lock all Qt windows behind an invisible modal dialog.
//
// It knows nothing of the layers built on it: the macro engine and the
// dialogs install the hooks below (the engine's live in hooks(), which any
// QApplication can have). Quitting when the last window closes stays
// the host's choice; only a replay holds it off while it runs.
class KQT_EXPORT KQApplication : public QApplication
{
    Q_OBJECT
public:
    // Windowed: runs the start-up hooks (the macro engine's among them), loads
    // icons and the translation.
    KQApplication(int &argc, char **argv, const char *language, const char *application, int major, int minor);
    // Windowless: only settings, library paths and language. The boolean only
    // selects this overload. Runs on the "offscreen" platform unless the
    // caller chose one.
    KQApplication(
        int &argc, char **argv, const char *language, bool windowless, const char *application, int major, int minor);
    ~KQApplication() override;

    bool isGuiEnabled() const { return m_guiEnabled; }
    QString language() const { return m_language; }

    // Installation paths. The programs directory comes from "tav_programs",
    // else "tav_tavro" + "/programs", else the folder of the executable.
    static QString programsDirectory();
    static QString qtResourcePath(const QString &fileName);

    int initTranslation(const char *language);
    bool isJapaneseMode() const;
    static bool isJapaneseWord(const char *text);

    static QColor keltaColour(int index);

    const QPixmap *dialogIcon() const { return m_dialogIcon; }
    const QPixmap *plainDialogIcon() const { return m_plainDialogIcon; }

    KQApplicationHooks *hooks() const { return m_hooks; }

    // Macro player link (see KQApplicationHooks).
    void delayed_macrokick(int ms) { m_hooks->kick(ms); }
    bool isMacroKickPending() const { return m_hooks->isKickPending(); }
    bool setBlockLiveInputWhilstPlayingMacros(bool block) { return m_hooks->setBlockLiveInput(block); }
    bool blockLiveInputWhilstPlayingMacros() const { return m_hooks->blockLiveInput(); }

    // Deferred deletion (see KQApplicationHooks::deleteLater()); of another
    // object, so it hides QObject::deleteLater() on this class only by name.
    void deleteLater(QObject *object) { m_hooks->deleteLater(object); }
    void deleteDeferredObjects() { m_hooks->deleteDeferredObjects(); }

    // Hosts that are not Qt programs: start the application object from
    // inside the host and register the host's main window as "mveditor"
    // (found by its title when `hostWindow` is 0). The module handle is
    // unused on this platform. destroy_MFC_QT() deletes the application.
    static int init_MFC_QT(
        void *instance, WId hostWindow, const char *language, const char *application, int major, int minor);
    static int destroy_MFC_QT();
    // Runs what Qt has pending, from a host's own event loop; 1 when an
    // event was processed.
    static int qtKickEventLoop();
    // True for the custom messages of graphics tablets (0x7FF0-0x7FFF) when
    // the setting "IgnoreGraphicsTabletCustomMessages" asks to drop them.
    static bool isIgnorableGraphicsTabletCustomMessage(unsigned int message);

    // Table of native host windows, keyed by name id ("mveditor", "lumgui"):
    // at most 256 ids of at most 31 characters.
    int addNonQTParent(const char *nameId, WId window, int useTopLevel);
    void deallocateParents();
    QWidget *getParentByNameId(const char *nameId) const;
    WId getParentNativeByNameId(const char *nameId) const;
    int nonQtParentCount() const { return m_nonQtParents.size(); }

    int legacyNotifyModalEnter(void **token);
    int legacyNotifyModalExit(void *token);

    void lockAllTopLevelQtWindows();
    void unlockAllTopLevelQtWindows();
    int lockDepth() const { return m_lockDepth; }
    KeltaHiddenModalDialog *lockDialog() const { return m_lockDialog; }

    // They hide QGuiApplication's: called as QGuiApplication's, the legacy
    // cursor callbacks are not told.
    static void setOverrideCursor(const QCursor &cursor);
    static void restoreOverrideCursor();

    static void bindToLegacyGUIS(KQModalEnterCallback modalEnter, KQModalExitCallback modalExit,
        KQMacroEventCallback macroEvent, KQCursorSetCallback cursorSet, KQCursorRestoredCallback cursorRestored,
        KQHelpContextCallback helpContext);
    void helpContext(long id);

    void setPendingInternalQtEvents() { m_pendingInternalQtEvents = true; }
    void clearPendingInternalQtEvents() { m_pendingInternalQtEvents = false; }
    bool getPendingInternalQtEvents() const { return m_pendingInternalQtEvents; }

    // ---- Hooks for the layers above ------------------------------------------
    // Every windowed application runs these at start-up, in the order added.
    typedef void (*StartupHook)(KQApplication *application);
    static void addStartupHook(StartupHook hook);
    typedef KQApplicationHooks::InputFilter InputFilter;
    void setInputFilter(InputFilter filter) { m_hooks->setInputFilter(std::move(filter)); }
    void setKickHandler(std::function<void()> handler) { m_hooks->setKickHandler(std::move(handler)); }
    void setReplayQuery(std::function<bool()> isReplaying) { m_hooks->setReplayQuery(std::move(isReplaying)); }
    // Dismisses every dialog; the destructor calls it.
    typedef void (*DialogDismisser)();
    static void setDialogDismisser(DialogDismisser dismiss);
    static void markSpontaneous(QEvent *event) { KQApplicationHooks::markSpontaneous(event); }

Q_SIGNALS:
    // First thing in the destructor, while everything still lives.
    void shuttingDown();

public Q_SLOTS:
    void customEvent(QEvent *event) override;
    // Slots that hide the static QCoreApplication::processEvents(), so that
    // old callers may connect to them; the deferred deletions run after.
    void processEvents(QEventLoop::ProcessEventsFlags flags);
    void processEvents();
    void processEvents(QEventLoop::ProcessEventsFlags flags, int maxtime);
    static void processOneEvent();

protected:
    bool notify(QObject *receiver, QEvent *event) override;
    void initKQApplication(bool gui, const char *language, const char *application, int major, int minor);
    void setupKeltaQtLibraryPaths();

    struct NonQtParent
    {
        QByteArray nameId;
        QWidget *widget = nullptr;
        WId native = 0;
    };
    QVector<NonQtParent> m_nonQtParents;

private:
    KQApplicationHooks *m_hooks = nullptr;
    QPixmap *m_dialogIcon = nullptr;
    QPixmap *m_plainDialogIcon = nullptr;
    bool m_guiEnabled = false;
    int m_lockDepth = 0;
    KeltaHiddenModalDialog *m_lockDialog = nullptr;
    QTranslator *m_translator = nullptr;
    bool m_pendingInternalQtEvents = false;
    QString m_language;
};

// The application object; null before one is constructed and after it died.
extern KQT_EXPORT KQApplication *theQApp;

// The library's translation function for user-visible texts (context "global").
KQT_EXPORT QString QT_tr(const char *text);
