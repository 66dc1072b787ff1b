#include "keltaqtmacro.h"

#include "app/kqapplication.h"
#include "macro/macroplayevent.h"

#include <QCoreApplication>
#include <QStringList>
#include <QWidget>

namespace {
KeltaQtMacro *s_instance = nullptr;
}

KeltaQtMacro::KeltaQtMacro(QObject *parent)
    : QObject(parent)
{
    s_instance = this;
}

KeltaQtMacro::~KeltaQtMacro()
{
    if (s_instance == this)
        s_instance = nullptr;
}

KeltaQtMacro *KeltaQtMacro::getInstance()
{
    return s_instance;
}

int KeltaQtMacro::startRecording()
{
    m_state = Recording;
    return 1;
}

int KeltaQtMacro::stopRecording()
{
    m_state = Idle;
    return 1;
}

int KeltaQtMacro::startPlayback()
{
    m_state = Playing;
    return 1;
}

int KeltaQtMacro::stopPlayback()
{
    m_state = Idle;
    QCoreApplication::exit(0);
    return 1;
}

play_result_t KeltaQtMacro::playQTEvent(macroplayEvent *, retry_allowed_t)
{
    return PLAY_UNKNOWN_EVENT;
}

int KeltaQtMacro::dialogPlayback(const char *)
{
    return 0;
}
