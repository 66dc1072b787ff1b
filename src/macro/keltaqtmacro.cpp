// SPDX-License-Identifier: BSD-3-Clause
// The public face of the session's recorder and player: every instance call
// forwards to them.
#include "keltaqtmacro.h"

#include "app/kqrunenvironment.h"
#include "macro/macroengine_p.h"
#include "macro/macroplaycontrol.h"
#include "macro/macrosession_p.h"

namespace {

// Dereferences the session's engine without a check, so every forwarding call below relies on the
// session having one.
KQMacroEngine &engine()
{
    return *KQMacroSession::process().engine();
}

} // namespace

KeltaQtMacro::KeltaQtMacro(QObject *parent)
    : QObject(parent)
{
    // Registers this object with the process session. The destructor's endEngine(this) ends the
    // recorder and player again.
    KQMacroSession::process().startEngine(this);
}

KeltaQtMacro::~KeltaQtMacro()
{
    KQMacroSession::process().endEngine(this);
}

KeltaQtMacro *KeltaQtMacro::install(QCoreApplication *application)
{
    // Creation goes through the session, which decides whether an instance already exists.
    return KQMacroSession::install(application);
}

KeltaQtMacro *KeltaQtMacro::getInstance()
{
    return KQMacroSession::process().engineFace();
}

macroplayControl *KeltaQtMacro::controller() const
{
    // Comes from macroplayControl::getInstance(), not from the session, so it does not depend on
    // which object is the face.
    return macroplayControl::getInstance();
}

int KeltaQtMacro::state() const
{
    return engine().state();
}

bool KeltaQtMacro::isPlaying() const
{
    return engine().isPlaying();
}

bool KeltaQtMacro::isRecording() const
{
    return engine().isRecording();
}

int KeltaQtMacro::startRecording()
{
    return engine().startRecording();
}

int KeltaQtMacro::stopRecording()
{
    return engine().stopRecording();
}

int KeltaQtMacro::logQTEvent(QObject *receiver, QEvent *event)
{
    return engine().logQTEvent(receiver, event);
}

int KeltaQtMacro::logFILEBROWSERInfo(QString path)
{
    return engine().logFILEBROWSERInfo(std::move(path));
}

int KeltaQtMacro::startPlayback()
{
    return engine().startPlayback();
}

int KeltaQtMacro::stopPlayback()
{
    return engine().stopPlayback();
}

play_result_t KeltaQtMacro::playQTEvent(macroplayEvent *event, retry_allowed_t retry)
{
    return engine().playQTEvent(event, retry);
}

int KeltaQtMacro::dialogPlayback(const char *target)
{
    return engine().dialogPlayback(target);
}

bool KeltaQtMacro::isFileBrowserPathValid() const
{
    return engine().isFileBrowserPathValid();
}

QString KeltaQtMacro::getFileBrowserPath()
{
    return engine().getFileBrowserPath();
}

void KeltaQtMacro::readDebugLevel()
{
    // The level comes from KQRunEnvironment and replaces the one set before.
    setDebugLevel(KQRunEnvironment::debugLevel());
}
