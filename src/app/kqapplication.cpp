// SPDX-License-Identifier: BSD-3-Clause
#include "kqapplication.h"

#include "app/kqrunenvironment.h"
#include "eventrecord/macroplayevent.h"
#include "keltahiddenmodaldialog.h"
#include "kq8bittext.h"
#include "kqtlogging.h"
#include "settings/kqsettings.h"

#include <QDir>
#include <QPixmap>
#include <QTextCodec>
#include <QTimer>
#include <QTranslator>

#include <cstring>
#include <utility>

// Set by initKQApplication() and cleared by the destructor only while it still points at that
// application; free functions such as QT_tr() read it and handle null.
KQApplication *theQApp = nullptr;

namespace {

// Entry points into the host program; each stays null until bindToLegacyGUIS() sets it, and every
// caller checks for null first.
struct HostCallbacks
{
    KQModalEnterCallback modalEnter = nullptr;
    KQModalExitCallback modalExit = nullptr;
    KQMacroEventCallback macroEvent = nullptr;
    KQCursorSetCallback cursorSet = nullptr;
    KQCursorRestoredCallback cursorRestored = nullptr;
    KQHelpContextCallback helpContext = nullptr;
};

// A function-local static, so it is ready whenever first reached, even before any application
// exists.
HostCallbacks &hostCallbacks()
{
    static HostCallbacks callbacks;
    return callbacks;
}

// Filled while the library loads, by layers that set themselves up with
// every windowed application.
QList<KQApplication::StartupHook> &startupHooks()
{
    static QList<KQApplication::StartupHook> hooks;
    return hooks;
}

KQApplication::DialogDismisser &dialogDismisser()
{
    // Called once by the destructor, if set.
    static KQApplication::DialogDismisser dismiss = nullptr;
    return dismiss;
}

// keltaColour() reads this table by index 0 to 67.
const QRgb colourTable[68] = {
    0x000000,
    0xff0000,
    0x00ff00,
    0x0000f8,
    0x00ffff,
    0xffff00,
    0xff00ff,
    0xffffff,
    0xffbd80,
    0xb40000,
    0xffc500,
    0xff9808,
    0xffaf00,
    0xff8114,
    0xff6a22,
    0xff5331,
    0x94632d,
    0x11ff7e,
    0x20ff69,
    0x32ff54,
    0x45ff41,
    0x59ff2f,
    0x6eff1e,
    0x84ff10,
    0xbd80ff,
    0x007dff,
    0x0000c8,
    0x4646ff,
    0x009aff,
    0x001dff,
    0x003eff,
    0x005eff,
    0xa600ef,
    0xa0a0ff,
    0xafafff,
    0xc8c8ff,
    0x00e6e2,
    0xaaaabe,
    0x00b5fe,
    0x00cff1,
    0xb86375,
    0xe6e6c8,
    0xf0f0f0,
    0xffff96,
    0x9bff04,
    0xb1ff00,
    0xc7ff00,
    0xddff00,
    0xff80bd,
    0x646464,
    0x737373,
    0x969696,
    0xb4b4b4,
    0x787896,
    0x00be78,
    0x008200,
    0xffccff,
    0xf1ed00,
    0xffd900,
    0x00ffbe,
    0x00ffa9,
    0x04ff94,
    0x00fbd1,
    0x000000,
    0xacacac,
    0x9f9f9f,
    0xe6e6e6,
    0x323232,
};

// The windowless application has no display of its own: unless the caller
// chose a platform, it runs on "offscreen".
int &chooseOffscreenPlatform(int &argc, char **argv)
{
    // argv[0] is skipped. Returns argc by reference so it can run in the base-class initializer,
    // before QApplication reads the arguments.
    bool chosen = qEnvironmentVariableIsSet("QT_QPA_PLATFORM");
    for (int i = 1; i < argc && !chosen; ++i)
        chosen = std::strcmp(argv[i], "-platform") == 0 || std::strcmp(argv[i], "--platform") == 0;
    if (!chosen)
        qputenv("QT_QPA_PLATFORM", "offscreen");
    return argc;
}

} // namespace

KeltaQtCustomEvent_UICEvent::KeltaQtCustomEvent_UICEvent(macroplayEvent *event)
    : QEvent(EventType)
    , m_event(event)
{
}

KeltaQtCustomEvent_UICEvent::~KeltaQtCustomEvent_UICEvent()
{
    // The event owns the record until takeMacroEvent() hands it out, so an undelivered event frees
    // it and a taken one is not deleted twice.
    delete m_event;
}

macroplayEvent *KeltaQtCustomEvent_UICEvent::takeMacroEvent()
{
    macroplayEvent *event = m_event;
    m_event = nullptr;
    return event;
}

KQApplication::KQApplication(
    int &argc, char **argv, const char *language, const char *application, int major, int minor)
    : QApplication(argc, argv)
{
    initKQApplication(true, language, application, major, minor);
}

// The unnamed bool only selects this windowless overload; its value is ignored.
KQApplication::KQApplication(
    int &argc, char **argv, const char *language, bool, const char *application, int major, int minor)
    : QApplication(chooseOffscreenPlatform(argc, argv), argv)
{
    initKQApplication(false, language, application, major, minor);
}

KQApplication::~KQApplication()
{
    // Listeners hear of the shutdown before parents, settings, dialogs and the translator are
    // released.
    Q_EMIT shuttingDown();
    deallocateParents();
    closeAppSettings();
    if (dialogDismisser())
        dialogDismisser()();
    delete m_lockDialog;
    m_lockDialog = nullptr;
    delete m_dialogIcon;
    delete m_plainDialogIcon;
    m_dialogIcon = m_plainDialogIcon = nullptr;
    delete m_translator;
    m_translator = nullptr;
    // Its removal from the application is an event that notify() sees.
    delete std::exchange(m_hooks, nullptr);
    if (theQApp == this)
        theQApp = nullptr;
}

void KQApplication::initKQApplication(bool gui, const char *language, const char *application, int major, int minor)
{
    KQSettingsInit(application, major, minor);
    theQApp = this;
    m_hooks = new KQApplicationHooks(this);
    m_guiEnabled = false;
    m_lockDialog = nullptr;
    m_dialogIcon = m_plainDialogIcon = nullptr;
    m_nonQtParents.clear();
    m_translator = nullptr;
    m_lockDepth = 0;
    setupKeltaQtLibraryPaths();
    m_language = QString::fromLatin1(language ? language : "");
    m_pendingInternalQtEvents = false;
    // A windowless application stops here: no startup hooks, icons or translation, so with
    // "japanese" its codec is not switched, while isJapaneseMode() still reads m_language.
    if (!gui)
        return;

    m_guiEnabled = true;
    // Each registered hook runs once per windowed application, in registration order.
    for (StartupHook hook : std::as_const(startupHooks()))
        hook(this);
    setEffectEnabled(Qt::UI_AnimateTooltip, false);
    setEffectEnabled(Qt::UI_FadeTooltip, false);
    m_dialogIcon = new QPixmap(qtResourcePath(QStringLiteral("qtdlgicon_kelta.bmp")));
    m_plainDialogIcon = new QPixmap(qtResourcePath(QStringLiteral("qtdlgicon.bmp")));
    initTranslation(language);
}

QString KQApplication::programsDirectory()
{
    const QString programs = KQRunEnvironment::programsDirectory();
    return programs.isEmpty() ? QCoreApplication::applicationDirPath() : programs;
}

QString KQApplication::qtResourcePath(const QString &fileName)
{
    return programsDirectory() + QStringLiteral("/resources/qt/") + fileName;
}

void KQApplication::setupKeltaQtLibraryPaths()
{
    // Replaces Qt's plugin search path with the single resources/qt/plugins folder below the
    // programs directory.
    setLibraryPaths({ qtResourcePath(QStringLiteral("plugins")) });
}

int KQApplication::initTranslation(const char *language)
{
    const QString lang = QString::fromLatin1(language ? language : "");
    // For language "japanese" this is <programs>/resources/mved/japanese/mved_japanese.qm.
    const QString path
        = programsDirectory() + QStringLiteral("/resources/mved/") + lang + QStringLiteral("/mved_japanese.qm");
    delete m_translator;
    m_translator = new QTranslator;
    // A failed load returns 0 with the translator left uninstalled; the codec becomes Shift-JIS
    // only after the Japanese catalogue loads.
    if (!m_translator->load(path, QString(), QString(), QString())) {
        qCDebug(lcApp) << "no translation at" << path;
        QCoreApplication::processEvents();
        deleteDeferredObjects();
        return 0;
    }
    if (lang == QLatin1String("japanese"))
        KQ8BitText::setCodec(QTextCodec::codecForName("Shift-JIS"));
    installTranslator(m_translator);
    QCoreApplication::processEvents();
    deleteDeferredObjects();
    return 1;
}

bool KQApplication::isJapaneseMode() const
{
    return m_language == QLatin1String("japanese");
}

bool KQApplication::isJapaneseWord(const char *text)
{
    if (!text)
        return false;
    // One byte in 0x81–0x9F or 0xE0–0xFC anywhere in the text is enough; plain ASCII text gives
    // false.
    for (const unsigned char *p = reinterpret_cast<const unsigned char *>(text); *p; ++p) {
        if ((*p >= 0x81 && *p <= 0x9F) || (*p >= 0xE0 && *p <= 0xFC))
            return true;
    }
    return false;
}

QColor KQApplication::keltaColour(int index)
{
    // E.g. -1 or 68 both give entry 0.
    if (index < 0 || index > 67)
        index = 0;
    return QColor::fromRgb(colourTable[index]);
}

QWidget *KQApplication::getParentByNameId(const char *nameId) const
{
    if (!nameId)
        return nullptr;
    // The first registered parent with a matching name wins; an unknown or null name gives null.
    for (const NonQtParent &parent : m_nonQtParents) {
        if (parent.nameId == nameId)
            return parent.widget;
    }
    return nullptr;
}

WId KQApplication::getParentNativeByNameId(const char *nameId) const
{
    if (!nameId)
        return 0;
    // Same lookup as getParentByNameId(), giving the native handle or 0.
    for (const NonQtParent &parent : m_nonQtParents) {
        if (parent.nameId == nameId)
            return parent.native;
    }
    return 0;
}

int KQApplication::legacyNotifyModalEnter(void **token)
{
    // Without a host callback both report 1.
    return hostCallbacks().modalEnter ? hostCallbacks().modalEnter(token) : 1;
}

int KQApplication::legacyNotifyModalExit(void *token)
{
    return hostCallbacks().modalExit ? hostCallbacks().modalExit(token) : 1;
}

void KQApplication::lockAllTopLevelQtWindows()
{
    // Locks nest: only the step from 0 to 1 makes the dialog, and only when a non-Qt parent is
    // registered and the GUI is enabled; the depth counts either way.
    ++m_lockDepth;
    if (m_lockDepth != 1 || m_nonQtParents.isEmpty() || !m_guiEnabled)
        return;
    m_lockDialog = new KeltaHiddenModalDialog(m_nonQtParents.first().widget);
    m_lockDialog->setModal(true);
    m_lockDialog->setGeometry(60000, 0, 0, 0);
    m_lockDialog->setWindowTitle(QStringLiteral("LOCK"));
    m_lockDialog->ensurePolished();
    m_lockDialog->show();
}

void KQApplication::unlockAllTopLevelQtWindows()
{
    --m_lockDepth;
    // The dialog goes when the depth falls below 1: lock, lock, unlock keeps it; a second unlock
    // deletes it.
    if (m_lockDepth < 1 && !m_nonQtParents.isEmpty() && m_lockDialog) {
        delete m_lockDialog;
        m_lockDialog = nullptr;
    }
}

void KQApplication::setOverrideCursor(const QCursor &cursor)
{
    // Qt's cursor changes before the host is told, so the callback runs with the new cursor in
    // place.
    QApplication::setOverrideCursor(cursor);
    if (hostCallbacks().cursorSet)
        hostCallbacks().cursorSet();
}

void KQApplication::restoreOverrideCursor()
{
    QApplication::restoreOverrideCursor();
    if (hostCallbacks().cursorRestored)
        hostCallbacks().cursorRestored();
}

void KQApplication::bindToLegacyGUIS(KQModalEnterCallback modalEnter, KQModalExitCallback modalExit,
    KQMacroEventCallback macroEvent, KQCursorSetCallback cursorSet, KQCursorRestoredCallback cursorRestored,
    KQHelpContextCallback helpContext)
{
    HostCallbacks &callbacks = hostCallbacks();
    // Each call replaces all six callbacks; a null argument turns that one off.
    callbacks.modalEnter = modalEnter;
    callbacks.modalExit = modalExit;
    callbacks.macroEvent = macroEvent;
    callbacks.cursorSet = cursorSet;
    callbacks.cursorRestored = cursorRestored;
    callbacks.helpContext = helpContext;
}

void KQApplication::helpContext(long id)
{
    if (hostCallbacks().helpContext)
        hostCallbacks().helpContext(id);
}

void KQApplication::customEvent(QEvent *event)
{
    // Other event types are dropped without reaching QApplication.
    if (event->type() != KeltaQtCustomEvent_UICEvent::EventType)
        return;
    auto *uic = static_cast<KeltaQtCustomEvent_UICEvent *>(event);
    macroplayEvent *record = uic->takeMacroEvent();
    if (record && hostCallbacks().macroEvent)
        hostCallbacks().macroEvent(record);
    // The record is deleted once the callback returns, so the host must not keep the pointer.
    delete record;
}

void KQApplication::processEvents(QEventLoop::ProcessEventsFlags flags)
{
    // Each overload deletes deferred objects after Qt's pass.
    QCoreApplication::processEvents(flags);
    deleteDeferredObjects();
}

void KQApplication::processEvents()
{
    QCoreApplication::processEvents();
    deleteDeferredObjects();
}

void KQApplication::processEvents(QEventLoop::ProcessEventsFlags flags, int maxtime)
{
    QCoreApplication::processEvents(flags, maxtime);
    deleteDeferredObjects();
}

void KQApplication::processOneEvent()
{
    // Qt 6 has no processOneEvent(); one pass that does not wait is the closest.
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    // Cleanup goes through theQApp and is skipped when no application exists.
    if (theQApp)
        theQApp->deleteDeferredObjects();
}

void KQApplication::addStartupHook(StartupHook hook)
{
    startupHooks().append(hook);
}

void KQApplication::setDialogDismisser(DialogDismisser dismiss)
{
    dialogDismisser() = dismiss;
}

bool KQApplication::notify(QObject *receiver, QEvent *event)
{
    // A filter returning true swallows the event. The destructor nulls m_hooks before deleting it,
    // so events raised during that deletion skip the filter.
    if (m_hooks && m_hooks->filter(receiver, event))
        return true;
    return QApplication::notify(receiver, event);
}

QString QT_tr(const char *text)
{
    // Without an application text is only decoded, never translated.
    if (!theQApp)
        return KQ8BitText::toUnicode(text);
    // In Japanese mode, text that isJapaneseWord() accepts is decoded and not looked up in the
    // catalogue.
    if (theQApp->isJapaneseMode() && KQApplication::isJapaneseWord(text))
        return KQ8BitText::toUnicode(text);
    // Qt 6 catalogues are keyed by UTF-8 source texts; callers pass 8-bit text.
    return QCoreApplication::translate("global", KQ8BitText::toUnicode(text).toUtf8().constData());
}
