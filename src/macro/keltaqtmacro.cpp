#include "keltaqtmacro.h"

#include "app/kqapplication.h"
#include "macro/keltaqteventfilter.h"
#include "macro/macroplaycontrol.h"

#include <QCoreApplication>

#include <cstdio>
#include <cstdlib>

namespace {
KeltaQtMacro *s_instance = nullptr;
} // namespace

KeltaQtMacro::KeltaQtMacro(QObject *parent)
    : QObject(parent)
{
    s_instance = this;
}

KeltaQtMacro::~KeltaQtMacro()
{
    removeEventFilter();
    if (s_instance == this)
        s_instance = nullptr;
}

KeltaQtMacro *KeltaQtMacro::getInstance()
{
    return s_instance;
}

void KeltaQtMacro::readDebugLevel()
{
    int level = 0;
    if (const char *text = std::getenv("qt_macros_debug")) {
        if (std::sscanf(text, "%d", &level) != 1)
            level = 0;
    }
    setDebugLevel(level);
}

void KeltaQtMacro::installEventFilter()
{
    if (m_eventFilter || !theQApp)
        return;
    m_eventFilter = new KeltaQtEventFilter(this);
    theQApp->installEventFilter(m_eventFilter);
}

void KeltaQtMacro::removeEventFilter()
{
    if (!m_eventFilter)
        return;
    KeltaQtEventFilter *filter = m_eventFilter.data();
    m_eventFilter.clear();
    if (theQApp)
        theQApp->removeEventFilter(filter);
    // The filter's own callback may be further up this call stack.
    filter->deleteLater();
}

int KeltaQtMacro::startRecording()
{
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs, true);
    // A second start (a file dialog resuming) must not add a second filter,
    // which would write every event twice.
    installEventFilter();
    m_state = Recording;
    m_eventTimer.start();
    return 1;
}

int KeltaQtMacro::stopRecording()
{
    if (m_state != Recording)
        return 1;
    removeEventFilter();
    m_state = Idle;
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs, false);
    return 1;
}

int KeltaQtMacro::startPlayback()
{
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs, true);
    m_state = Playing;
    readDebugLevel();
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
    if (theQApp)
        theQApp->processEvents();
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs, false);
    return 1;
}

QString KeltaQtMacro::getFileBrowserPath()
{
    const QString path = m_fileBrowserPath.value_or(QString());
    m_fileBrowserPath.reset();
    return path;
}
