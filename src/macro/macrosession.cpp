// SPDX-License-Identifier: BSD-3-Clause
#include "macrosession_p.h"

#include "app/kqapplication.h"
#include "macro/keltaqtmacro.h"
#include "macro/macrocontroller_p.h"
#include "macro/macroengine_p.h"
#include "macro/macroreport_p.h"

namespace {

// Every windowed application gets the engine as it starts. The application
// object lies below the engine and cannot name it; the session registers
// its install call with the application's start-up instead.
void installIntoApplication(KQApplication *application)
{
    KQMacroSession::install(application);
}

void registerInstall()
{
    KQApplication::addStartupHook(&installIntoApplication);
}

} // namespace

Q_CONSTRUCTOR_FUNCTION(registerInstall)

KQMacroSession::KQMacroSession()
    : m_controller(std::make_unique<KQMacroController>(*this))
{
    KQtMacroReport::setRun(m_controller.get());
}

KQMacroSession &KQMacroSession::process()
{
    // Never destroyed: hosts ask for the run's verdict from exit handlers
    // (Python's, atexit) that may run after the statics are destroyed.
    static KQMacroSession *const session = new KQMacroSession;
    return *session;
}

KeltaQtMacro *KQMacroSession::install(QCoreApplication *application)
{
    KQMacroSession &session = process();
    if (!session.m_engineFace)
        new KeltaQtMacro(application);
    return session.m_engineFace;
}

void KQMacroSession::startEngine(KeltaQtMacro *face)
{
    m_engine = std::make_unique<KQMacroEngine>(*this);
    m_engineFace = face;
}

void KQMacroSession::endEngine(KeltaQtMacro *face)
{
    if (m_engineFace != face)
        return;
    m_engine.reset();
    m_engineFace = nullptr;
}
