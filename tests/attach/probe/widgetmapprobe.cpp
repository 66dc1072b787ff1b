// SPDX-License-Identifier: BSD-3-Clause
// Loaded with LD_PRELOAD beside the library into a program the test drives
// with real window-system input. A few times a second it writes where the
// program's widgets are on screen (see WidgetMap) to the file
// KQT_TEST_WIDGET_MAP names, so the driver can aim xdotool at them, and runs
// the Python file KQT_TEST_STATE_SCRIPT names in the library's interpreter,
// so the driver learns what the inspection functions show at any moment.

#include "widgetmap.h"

#include "macro/scriptinterpreter.h"

#include <QApplication>
#include <QTimer>

#include <dlfcn.h>

namespace {

// The interpreter is the library's, started for the probe if no statement
// has needed it yet (once the session can start it). Its functions are
// looked up in the process, since a probe that linked Python would make the
// program look like one that embeds a Python of its own.
void runStateScript()
{
    if (!KQScriptInterpreter::instance()->ensureRunning())
        return;
    using IsInitialized = int (*)();
    using Ensure = int (*)();
    using Release = void (*)(int);
    using RunString = int (*)(const char *);
    const auto isInitialized = reinterpret_cast<IsInitialized>(dlsym(RTLD_DEFAULT, "Py_IsInitialized"));
    const auto ensure = reinterpret_cast<Ensure>(dlsym(RTLD_DEFAULT, "PyGILState_Ensure"));
    const auto release = reinterpret_cast<Release>(dlsym(RTLD_DEFAULT, "PyGILState_Release"));
    const auto run = reinterpret_cast<RunString>(dlsym(RTLD_DEFAULT, "PyRun_SimpleString"));
    if (!isInitialized || !ensure || !release || !run || !isInitialized())
        return;
    const int state = ensure();
    run("exec(open(__import__('os').environ['KQT_TEST_STATE_SCRIPT']).read(), {})");
    release(state);
}

void startProbe()
{
    if (!qobject_cast<QApplication *>(QCoreApplication::instance()))
        return;
    const QString mapPath = qEnvironmentVariable("KQT_TEST_WIDGET_MAP");
    const bool writesState = qEnvironmentVariableIsSet("KQT_TEST_STATE_SCRIPT");
    auto *timer = new QTimer(QCoreApplication::instance());
    auto *map = mapPath.isEmpty() ? nullptr : new WidgetMap(mapPath);
    QObject::connect(timer, &QTimer::timeout, timer, [map, writesState] {
        if (map)
            map->write();
        if (writesState)
            runStateScript();
    });
    QObject::connect(timer, &QObject::destroyed, [map] { delete map; });
    timer->start(150);
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(startProbe)
