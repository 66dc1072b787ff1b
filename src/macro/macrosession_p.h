// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include <memory>

#include "kqt_export.h"

class KeltaQtMacro;
class KQMacroController;
class KQMacroEngine;
class QCoreApplication;

// The macro engine of a process as one object: the controller of scripts
// (the file recorded into or played, the run's position and verdict) and,
// once an application has the engine installed, the recorder and player
// that work on its widgets. The parts get the session they belong to when
// they are made and reach each other through it; KeltaQtMacro and
// macroplayControl are its public faces.
//
// The session and its controller live as long as the process, as hosts,
// scripts and the Python modules expect; the recorder and player live as
// long as the KeltaQtMacro that the application owns.
class KQT_TESTS_EXPORT KQMacroSession
{
public:
    KQMacroSession(const KQMacroSession &) = delete;
    KQMacroSession &operator=(const KQMacroSession &) = delete;

    // The process's session, made by the first call. Asked for only where a
    // caller has no session to hand: the public faces and the entry points
    // of the layers above (module registration, host sessions).
    static KQMacroSession &process();

    // The one way the engine comes into an application: owned by
    // `application`, made once. KQApplication's start-up and kqt-attach both
    // call it.
    static KeltaQtMacro *install(QCoreApplication *application);

    KQMacroController &controller() const { return *m_controller; }
    // The recorder and player; null until an application has the engine,
    // and again once it is gone.
    KQMacroEngine *engine() const { return m_engine.get(); }
    // The public face of the recorder and player, while they exist.
    KeltaQtMacro *engineFace() const { return m_engineFace; }

    // Called by a KeltaQtMacro as it is made and destroyed: the recorder and
    // player are made for the newest one and end with it.
    void startEngine(KeltaQtMacro *face);
    void endEngine(KeltaQtMacro *face);

private:
    KQMacroSession();

    std::unique_ptr<KQMacroController> m_controller;
    std::unique_ptr<KQMacroEngine> m_engine;
    KeltaQtMacro *m_engineFace = nullptr;
};
