// SPDX-License-Identifier: BSD-3-Clause
// The public face of the session's controller: every call forwards to it.
#include "macroplaycontrol.h"

#include "eventrecord/macroplayevent.h"
#include "macro/macrocontroller_p.h"
#include "macro/macrosession_p.h"

namespace {

// Looked up again on each call instead of being kept, so every method reaches whichever controller
// the process's session holds at that moment; this object holds no controller state of its own.
KQMacroController &controller()
{
    return KQMacroSession::process().controller();
}

} // namespace

macroplayControl *macroplayControl::getInstance()
{
    // A function-local static is built on the first call, once even if threads race for it, and
    // destroyed at exit. The constructor is private, so this is the only instance.
    static macroplayControl instance;
    return &instance;
}

macroplayControl::macroplayControl()
{
    // These are signal-to-signal connections: each failureNoted and playbackEnded the controller
    // emits is emitted again by this object with the same arguments, so hosts need to connect only
    // to this object.
    connect(&controller(), &KQMacroController::failureNoted, this, &macroplayControl::failureNoted);
    connect(&controller(), &KQMacroController::playbackEnded, this, &macroplayControl::playbackEnded);
}

// The QObject base drops the constructor's connections when this object is destroyed, so nothing
// needs undoing here.
macroplayControl::~macroplayControl() = default;

int macroplayControl::getState() const
{
    return controller().state();
}

bool macroplayControl::isPlaying() const
{
    return controller().isPlaying();
}

bool macroplayControl::isRecording() const
{
    return controller().isRecording();
}

QString macroplayControl::getPlayFilename() const
{
    return controller().fileName();
}

// This gives the same value as currentScriptLine(), since both read the controller's current
// script line.
int macroplayControl::getPlayLineNum() const
{
    return controller().currentScriptLine();
}

int macroplayControl::getPlayEventNum() const
{
    return controller().playEventNum();
}

int macroplayControl::recordEventsToFile(const char *fileName)
{
    return controller().recordEventsToFile(fileName);
}

int macroplayControl::writeEvent(macroplayEvent *event)
{
    return controller().writeEvent(event);
}

int macroplayControl::startPlayback(const char *fileName)
{
    return controller().startPlayback(fileName);
}

int macroplayControl::beginPlayback(const char *fileName)
{
    return controller().beginPlayback(fileName);
}

int macroplayControl::dialogPlayback(const char *target, const char *fileName)
{
    return controller().dialogPlayback(target, fileName);
}

int macroplayControl::playNextEvent()
{
    return controller().playNextEvent();
}

int macroplayControl::playEvent(macroplayEvent *event)
{
    return controller().playEvent(event);
}

// A plain delete, so it suits only an event allocated singly with new, never one on the stack or
// from new[].
void macroplayControl::destroyEvent(macroplayEvent *event)
{
    delete event;
}

int macroplayControl::suspend(int ms)
{
    return controller().suspend(ms);
}

int macroplayControl::stop()
{
    return controller().stop();
}

void macroplayControl::setMaxRetries(int maxRetries)
{
    controller().setMaxRetries(maxRetries);
}

int macroplayControl::maxRetries() const
{
    return controller().maxRetries();
}

bool macroplayControl::regenerating() const
{
    return controller().regenerating();
}

QString macroplayControl::regenerationFileName() const
{
    return controller().regenerationFileName();
}

void macroplayControl::regenerationHook(macroplayEvent *event)
{
    controller().regenerationHook(event);
}

bool macroplayControl::isInPlaybackLoop() const
{
    return controller().isInPlaybackLoop();
}

bool macroplayControl::reachedStop() const
{
    return controller().reachedStop();
}

int macroplayControl::currentScriptLine() const
{
    return controller().currentScriptLine();
}

void macroplayControl::noteFailure(const QString &report)
{
    controller().noteFailure(report);
}

bool macroplayControl::runFailed() const
{
    return controller().runFailed();
}

int macroplayControl::processExitStatus(int requested)
{
    return controller().processExitStatus(requested);
}

QStringList macroplayControl::failureReports() const
{
    return controller().failureReports();
}

char *macroplayControl::getDlg(const char *path)
{
    return controller().getDlg(path);
}

char *macroplayControl::getDlgStatus(const char *path)
{
    return controller().getDlgStatus(path);
}

char *macroplayControl::getTable(const char *path)
{
    return controller().getTable(path);
}

char *macroplayControl::getTabs(const char *path)
{
    return controller().getTabs(path);
}

char *macroplayControl::getTree(const char *path)
{
    return controller().getTree(path);
}

char *macroplayControl::getPropertyValue(const char *path, const char *name)
{
    return controller().getPropertyValue(path, name);
}

char *macroplayControl::setComboBox(const char *path, int index)
{
    return controller().setComboBox(path, index);
}

// delete[] matches only text made with new[], so the char* results of getDlg through setComboBox
// must come from new[]. A null result is harmless, since delete[] on null does nothing.
void macroplayControl::freeStringResult(const char *result)
{
    delete[] result;
}
