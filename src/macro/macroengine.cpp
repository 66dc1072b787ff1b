// SPDX-License-Identifier: BSD-3-Clause
// The recorder and player's life: the hooks they install, the states they
// switch between.
#include "macroengine_p.h"

#include "macro/editeffects_p.h"

#include "app/kqapplication.h"
#include "dialogs/kqfiledialog.h"
#include "macro/deliverygate_p.h"
#include "macro/inputdelivery.h"
#include "macro/keltaqteventfilter.h"
#include "macro/macrocontroller_p.h"
#include "macro/macrosession_p.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QInputDialog>
#include <QKeyEvent>

#include <cstdio>
#include <cstdlib>

namespace {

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

} // namespace

KQMacroEngine::KQMacroEngine(KQMacroSession &session)
    : m_session(session)
{
    KQtDeliveryGate::watchModality();
    if (KQApplicationHooks *hooks = KQApplicationHooks::instance())
        installApplicationHooks(hooks);
    installFileDialogHooks();
}

void KQMacroEngine::installFileDialogHooks()
{
    QPointer<KQMacroEngine> engine(this);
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
    hooks.playedPath = [engine, control = &m_session.controller()] {
        // A run that ends before supplying a path must not leave us spinning.
        while (engine && !engine->isFileBrowserPathValid() && control->isPlaying())
            control->playNextEvent();
        return engine ? engine->getFileBrowserPath() : QString();
    };
    KQFileDialog::setMacroHooks(std::move(hooks));
}

void KQMacroEngine::installApplicationHooks(KQApplicationHooks *hooks)
{
    // While playing, the real user's input is swallowed when the run asks so.
    QPointer<KQMacroEngine> engine(this);
    hooks->setInputFilter([engine, hooks](QObject *, QEvent *event) {
        return engine && engine->isPlaying() && hooks->blockLiveInput() && isBlockableLiveInput(event);
    });
    KQMacroController *control = &m_session.controller();
    hooks->setKickHandler([control] { control->playNextEvent(); });
    hooks->setReplayQuery([control] { return control->isPlaying(); });
}

KQMacroEngine::~KQMacroEngine()
{
    // No filter callback can be running while the engine itself goes away.
    if (m_eventFilter) {
        if (QCoreApplication *application = QCoreApplication::instance())
            application->removeEventFilter(m_eventFilter);
        delete m_eventFilter.data();
    }
}

void KQMacroEngine::installRecordingFilter()
{
    QCoreApplication *application = QCoreApplication::instance();
    if (m_eventFilter || !application)
        return;
    m_eventFilter = new KeltaQtEventFilter(this);
    application->installEventFilter(m_eventFilter);
}

void KQMacroEngine::removeRecordingFilter()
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

void KQMacroEngine::useOwnDialogs()
{
    // Qt's own dialogs can be recorded and replayed; native ones cannot. The
    // host's choice comes back when recording or playback ends.
    if (!m_hostNativeDialogsAttribute)
        m_hostNativeDialogsAttribute = QCoreApplication::testAttribute(Qt::AA_DontUseNativeDialogs);
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs, true);
}

void KQMacroEngine::restoreHostDialogs()
{
    if (m_hostNativeDialogsAttribute)
        QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs, *m_hostNativeDialogsAttribute);
    m_hostNativeDialogsAttribute.reset();
}

void KQMacroEngine::holdQuitOnLastWindowClosed()
{
    // A script that closes the last window must not end the run's event loop
    // before its "macroplay.stop()".
    if (!m_hostQuitOnLastWindowClosed)
        m_hostQuitOnLastWindowClosed = QGuiApplication::quitOnLastWindowClosed();
    QGuiApplication::setQuitOnLastWindowClosed(false);
}

void KQMacroEngine::releaseQuitOnLastWindowClosed()
{
    if (m_hostQuitOnLastWindowClosed)
        QGuiApplication::setQuitOnLastWindowClosed(*m_hostQuitOnLastWindowClosed);
    m_hostQuitOnLastWindowClosed.reset();
}

int KQMacroEngine::startRecording()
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

int KQMacroEngine::stopRecording()
{
    if (m_state != Recording)
        return 1;
    removeRecordingFilter();
    m_state = Idle;
    restoreHostDialogs();
    return 1;
}

int KQMacroEngine::startPlayback()
{
    useOwnDialogs();
    holdQuitOnLastWindowClosed();
    m_state = Playing;
    KeltaQtMacro::readDebugLevel();
    // What an earlier run's keys and missing targets left belongs to it.
    m_editedPath.clear();
    m_editedTarget.clear();
    m_editedValueBefore.reset();
    m_missingTarget.clear();
    return 1;
}

int KQMacroEngine::stopPlayback()
{
    m_state = Idle;
    m_awaitingDialog = false;
    m_awaitedDialogPath.clear();
    m_lastMouseTarget.clear();
    // Qt 6 remembers an exit() asked for while no loop runs and ends the next
    // exec() at once; only the controller's own loop is asked to end.
    if (m_session.controller().isInPlaybackLoop())
        QCoreApplication::exit(0);
    QCoreApplication::processEvents();
    if (KQApplicationHooks *hooks = KQApplicationHooks::instance())
        hooks->deleteDeferredObjects();
    restoreHostDialogs();
    releaseQuitOnLastWindowClosed();
    return 1;
}

QString KQMacroEngine::getFileBrowserPath()
{
    const QString path = m_fileBrowserPath.value_or(QString());
    m_fileBrowserPath.reset();
    return path;
}
