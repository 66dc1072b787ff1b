// SPDX-License-Identifier: BSD-3-Clause
#include "keltaqtmacro.h"

#include "app/kqrunenvironment.h"
#include "macro/editeffects_p.h"

#include "app/kqapplication.h"
#include "dialogs/kqfiledialog.h"
#include "macro/deliverygate_p.h"
#include "macro/inputdelivery.h"
#include "macro/keltaqteventfilter.h"
#include "macro/macroplaycontrol.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QInputDialog>
#include <QKeyEvent>

#include <cstdio>
#include <cstdlib>

namespace {
KeltaQtMacro *s_instance = nullptr;

// The real user's input (the window system's, not the library's own),
// unless it is Ctrl+C or Ctrl+Q, which stay live so that a user can still
// break into a replay. A window's close button stays live too.
bool isBlockableLiveInput(const QEvent *event)
{
    const QEvent::Type type = event->type();
    if (!event->spontaneous() || type == QEvent::ShortcutOverride || type == QEvent::Close
        || !KQtDeliveryGate::isUserInput(type) || KQInputDelivery::isOwn(event))
        return false;
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) {
        const auto *key = static_cast<const QKeyEvent *>(event);
        if (key->modifiers() == Qt::ControlModifier && (key->key() == Qt::Key_C || key->key() == Qt::Key_Q))
            return false;
    }
    return true;
}

// Every windowed application gets its engine as it starts. The application
// object lies below the engine and cannot name it; the engine registers
// itself with the application's start-up instead.
void createEngine(KQApplication *application)
{
    KeltaQtMacro::install(application);
}

void registerEngine()
{
    KQApplication::addStartupHook(&createEngine);
}

} // namespace

Q_CONSTRUCTOR_FUNCTION(registerEngine)

KeltaQtMacro::KeltaQtMacro(QObject *parent)
    : QObject(parent)
{
    s_instance = this;
    KQtDeliveryGate::watchModality();
    if (KQApplicationHooks *hooks = KQApplicationHooks::instance())
        installApplicationHooks(hooks);
    installFileDialogHooks();
}

void KeltaQtMacro::installFileDialogHooks()
{
    QPointer<KeltaQtMacro> engine(this);
    KQFileDialog::MacroHooks hooks;
    hooks.isPlaying = [engine] { return engine && engine->isPlaying(); };
    hooks.isRecording = [engine] { return engine && engine->isRecording(); };
    hooks.recordPath = [engine] {
        if (!engine)
            return QString();
        engine->stopRecording(); // the prompt's own events are not part of the script
        const QString path = QInputDialog::getText(nullptr, QStringLiteral("Recording Autotest"),
            QStringLiteral("Enter Path (can use envrionment vars)"), QLineEdit::Normal, QString());
        if (engine) {
            engine->logFILEBROWSERInfo(path);
            engine->startRecording();
        }
        return path;
    };
    hooks.playedPath = [engine] {
        macroplayControl *control = macroplayControl::getInstance();
        // A run that ends before supplying a path must not leave us spinning.
        while (engine && !engine->isFileBrowserPathValid() && control->isPlaying())
            control->playNextEvent();
        return engine ? engine->getFileBrowserPath() : QString();
    };
    KQFileDialog::setMacroHooks(std::move(hooks));
}

void KeltaQtMacro::installApplicationHooks(KQApplicationHooks *hooks)
{
    // While playing, the real user's input is swallowed when the run asks so.
    QPointer<KeltaQtMacro> engine(this);
    hooks->setInputFilter([engine, hooks](QObject *, QEvent *event) {
        return engine && engine->isPlaying() && hooks->blockLiveInput() && isBlockableLiveInput(event);
    });
    hooks->setKickHandler([] { macroplayControl::getInstance()->playNextEvent(); });
    hooks->setReplayQuery([] { return macroplayControl::getInstance()->isPlaying(); });
}

KeltaQtMacro::~KeltaQtMacro()
{
    // No filter callback can be running while the engine itself goes away.
    if (m_eventFilter) {
        if (QCoreApplication *application = QCoreApplication::instance())
            application->removeEventFilter(m_eventFilter);
        delete m_eventFilter.data();
    }
    if (s_instance == this)
        s_instance = nullptr;
}

KeltaQtMacro *KeltaQtMacro::install(QCoreApplication *application)
{
    if (!s_instance)
        new KeltaQtMacro(application);
    return s_instance;
}

KeltaQtMacro *KeltaQtMacro::getInstance()
{
    return s_instance;
}

void KeltaQtMacro::readDebugLevel()
{
    setDebugLevel(KQRunEnvironment::debugLevel());
}

void KeltaQtMacro::installRecordingFilter()
{
    QCoreApplication *application = QCoreApplication::instance();
    if (m_eventFilter || !application)
        return;
    m_eventFilter = new KeltaQtEventFilter(this);
    application->installEventFilter(m_eventFilter);
}

void KeltaQtMacro::removeRecordingFilter()
{
    if (!m_eventFilter)
        return;
    KeltaQtEventFilter *filter = m_eventFilter.data();
    m_eventFilter.clear();
    if (QCoreApplication *application = QCoreApplication::instance())
        application->removeEventFilter(filter);
    // The filter's own callback may be further up this call stack.
    filter->deleteLater();
}

void KeltaQtMacro::useOwnDialogs()
{
    // Qt's own dialogs can be recorded and replayed; native ones cannot. The
    // host's choice comes back when recording or playback ends.
    if (!m_hostNativeDialogsAttribute)
        m_hostNativeDialogsAttribute = QCoreApplication::testAttribute(Qt::AA_DontUseNativeDialogs);
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs, true);
}

void KeltaQtMacro::restoreHostDialogs()
{
    if (m_hostNativeDialogsAttribute)
        QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs, *m_hostNativeDialogsAttribute);
    m_hostNativeDialogsAttribute.reset();
}

void KeltaQtMacro::holdQuitOnLastWindowClosed()
{
    // A script that closes the last window must not end the run's event loop
    // before its "macroplay.stop()".
    if (!m_hostQuitOnLastWindowClosed)
        m_hostQuitOnLastWindowClosed = QGuiApplication::quitOnLastWindowClosed();
    QGuiApplication::setQuitOnLastWindowClosed(false);
}

void KeltaQtMacro::releaseQuitOnLastWindowClosed()
{
    if (m_hostQuitOnLastWindowClosed)
        QGuiApplication::setQuitOnLastWindowClosed(*m_hostQuitOnLastWindowClosed);
    m_hostQuitOnLastWindowClosed.reset();
}

int KeltaQtMacro::startRecording()
{
    if (!QCoreApplication::instance())
        return 0; // nothing to filter events of
    useOwnDialogs();
    // A second start (a file dialog resuming) must not add a second filter,
    // which would write every event twice.
    installRecordingFilter();
    m_state = Recording;
    m_eventTimer.start();
    // A run of keys belongs to one recording.
    m_editRun.reset();
    return 1;
}

int KeltaQtMacro::stopRecording()
{
    if (m_state != Recording)
        return 1;
    removeRecordingFilter();
    m_state = Idle;
    restoreHostDialogs();
    return 1;
}

int KeltaQtMacro::startPlayback()
{
    useOwnDialogs();
    holdQuitOnLastWindowClosed();
    m_state = Playing;
    readDebugLevel();
    // What an earlier run's keys and missing targets left belongs to it.
    m_keyPath.clear();
    m_keyTarget.clear();
    m_keyTargetValueBefore.reset();
    m_missingTarget.clear();
    return 1;
}

int KeltaQtMacro::stopPlayback()
{
    m_state = Idle;
    m_awaitingDialog = false;
    m_awaitedDialogPath.clear();
    m_lastMouseTarget.clear();
    // Qt 6 remembers an exit() asked for while no loop runs and ends the next
    // exec() at once; only the controller's own loop is asked to end.
    if (macroplayControl::getInstance()->isInPlaybackLoop())
        QCoreApplication::exit(0);
    QCoreApplication::processEvents();
    if (KQApplicationHooks *hooks = KQApplicationHooks::instance())
        hooks->deleteDeferredObjects();
    restoreHostDialogs();
    releaseQuitOnLastWindowClosed();
    return 1;
}

QString KeltaQtMacro::getFileBrowserPath()
{
    const QString path = m_fileBrowserPath.value_or(QString());
    m_fileBrowserPath.reset();
    return path;
}
