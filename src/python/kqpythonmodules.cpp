// SPDX-License-Identifier: BSD-3-Clause
#include <pybind11/eval.h>
#include <pybind11/pybind11.h>

#include "kqpythonmodules.h"

#include "python/kqinspectionbindings_p.h"
#include "python/kqtmodule_p.h"

#include "app/kq8bittext.h"
#include "eventrecord/macroplayevent.h"
#include "macro/macrocontroller_p.h"
#include "macro/macrosession_p.h"
#include "macro/scriptfiber_p.h"

#include <QByteArray>
#include <QFile>

#include <memory>

namespace py = pybind11;

namespace {

QByteArray to8Bit(const std::string &utf8)
{
    return KQ8BitText::fromUnicode(QString::fromStdString(utf8));
}

// File names are the platform's, not 8-bit script text.
QByteArray toFileName(const std::string &utf8)
{
    return QFile::encodeName(QString::fromStdString(utf8));
}

int playScriptEvent(KQMacroController *control, const std::string &type, py::handle dict)
{
    if (!PyDict_CheckExact(dict.ptr()))
        throw py::type_error("macroplay.event: the second argument must be a dict of str to str, not "
            + std::string(Py_TYPE(dict.ptr())->tp_name));
    const std::unique_ptr<macroplayEvent> event(control->createEvent(to8Bit(type).constData(), dict.ptr()));
    if (!event)
        throw py::type_error("macroplay.event: the event could not be built from its parameters");
    control->playEvent(event.get());
    // In the script's fiber the call returns once the event is delivered, so
    // the code after it sees what the event did (a dialog it opened).
    if (KQtScriptFiber *fiber = KQtScriptFiber::current(); fiber && control->isPlaying())
        fiber->suspend(0);
    return 1;
}

void defineMacroplay(py::module_ &m, KQMacroController *control)
{
    m.doc() = "Record and replay of Qt user interfaces";
    m.def(
        "event",
        [control](const std::string &type, py::handle params) { return playScriptEvent(control, type, params); },
        py::arg("type"), py::arg("params"),
        "Replay one recorded event: `type` is 'QT', 'QTSIG', 'FILEBROWSER', ...; `params` its parameters, "
        "str to str. Returns 1.");
    m.def(
        "stop",
        [control] {
            // Input the script posted (a kqt action just before) is part of
            // what it did: the run ends once that is delivered.
            if (KQtScriptFiber *fiber = KQtScriptFiber::current(); fiber && control->isPlaying())
                fiber->suspend(0);
            return control->stop();
        },
        "End the recording or the run; a played script passes only once it gets here.");
    m.def(
        "startPlayback",
        [control](const std::string &file) { return control->startPlayback(toFileName(file).constData()); },
        py::arg("file"), "Play a script file to its end; 0 when it cannot be opened.");
    m.def(
        "recordEventsToFile",
        [control](const std::string &file) { return control->recordEventsToFile(toFileName(file).constData()); },
        py::arg("file"), "Record what the user does into a new script file, until stop().");
    m.def(
        "dialogPlayback",
        [control](const std::string &target, const std::string &file) {
            return control->dialogPlayback(to8Bit(target).constData(), toFileName(file).constData());
        },
        py::arg("target"), py::arg("file"),
        "Play a script file once the dialog at the object path `target` shows; 0 when it cannot be opened.");
    m.def(
        "suspend", [control](int ms) { return control->suspend(ms); }, py::arg("ms"),
        "Let the interface run for `ms` milliseconds before the next statement.");
    m.def(
        "setMaxRetries",
        [control](int retries) {
            if (retries < 1)
                throw py::value_error("macroplay.setMaxRetries: the count must be at least 1");
            control->setMaxRetries(retries);
        },
        py::arg("retries"), "How often an event whose target is not ready is tried, one second apart (default 10).");
    m.def("_noteException", [control](const std::string &text) { control->noteFailure(QString::fromStdString(text)); });
    m.def("_exitStatus", [control](int requested) { return control->processExitStatus(requested); });
}

py::module_ createModule(const char *name, PyModuleDef *def)
{
    py::module_ module = py::module_::create_extension_module(name, nullptr, def);
    py::module_::import("sys").attr("modules")[name] = module;
    return module;
}

// Registered in sys.modules by the import that asked for it; the text it
// runs is the finder's source for tracebacks (linecache asks it).
py::module_ makeKqtModule()
{
    static PyModuleDef kqtDef;
    py::module_ kqt = py::module_::create_extension_module("kqt", nullptr, &kqtDef);
    kqDefineKqtModule(kqt);
    return kqt;
}

// "kqt" is made when a script first imports it: recorded scripts never do,
// and compiling its Python part (with difflib) is the dearest part of the
// installation. A finder at the front of sys.meta_path answers for "kqt".
// (The Python sources here start on their first line: pybind11 dedents a
// literal that starts with a newline, importing textwrap, re and enum.)
void installKqtOnImport()
{
    py::dict scope;
    scope["_make"] = py::cpp_function(&makeKqtModule);
    scope["_source"] = py::cpp_function(&kqKqtPythonSource);
    py::exec(R"(import sys, _frozen_importlib
class KqtModuleFinder:
    @staticmethod
    def find_spec(name, path=None, target=None):
        if name != 'kqt':
            return None
        return _frozen_importlib.ModuleSpec(name, KqtModuleFinder)
    @staticmethod
    def create_module(spec):
        return _make()
    @staticmethod
    def exec_module(module):
        pass
    @staticmethod
    def get_source(name):
        return _source() if name == 'kqt' else None
sys.meta_path.insert(0, KqtModuleFinder)
)",
        scope);
}

// pybind11 keeps the arguments of the bound calls in progress on a stack per
// thread; a script's fiber that waits inside such a call keeps its own.
void *pybindCallStackTop()
{
    return PYBIND11_TLS_GET_VALUE(py::detail::get_local_internals().loader_life_support_tls_key);
}

void setPybindCallStackTop(void *top)
{
    PYBIND11_TLS_REPLACE_VALUE(py::detail::get_local_internals().loader_life_support_tls_key, top);
}

} // namespace

bool KQPythonModules::install(QString *error)
{
    if (!Py_IsInitialized()) {
        if (error)
            *error = QStringLiteral("the Python interpreter is not initialised");
        return false;
    }
    py::gil_scoped_acquire gil;
    // The entry point of the modules: they work on the process's session.
    KQMacroController &control = KQMacroSession::process().controller();
    try {
        static PyModuleDef macroplayDef;
        static PyModuleDef autotestDef;
        py::module_ macroplay = createModule("macroplay", &macroplayDef);
        defineMacroplay(macroplay, &control);
        control.setLibraryEventFunction(macroplay.attr("event").ptr());
        KQtScriptFiber::setThreadStackHooks(&pybindCallStackTop, &setPybindCallStackTop);
        py::module_ autotest = createModule("mv_autotest", &autotestDef);
        autotest.doc() = "XML snapshots of live Qt objects";
        kqDefineInspectionBindings(macroplay, autotest, &control);
        installKqtOnImport();
        py::module_::import("__main__").attr("macroplay") = macroplay;

        // A failing one-line statement is only printed by Python; note it so
        // the host can tell that the run failed. traceback is imported when
        // needed: its imports (tokenize, re, enum) cost more than the rest of
        // the installation.
        py::exec(R"(def _kqt_install_excepthook():
    import sys
    previous = sys.excepthook
    def hook(kind, value, tb):
        import traceback, macroplay
        macroplay._noteException(''.join(traceback.format_exception_only(kind, value)).strip())
        previous(kind, value, tb)
    sys.excepthook = hook
_kqt_install_excepthook()
del _kqt_install_excepthook

# os._exit ends the process at once, with no hook of ours left to run: the
# status it asks for is first made to agree with the run's verdict.
def _kqt_judge_os_exit():
    import os, macroplay
    real_exit = os._exit
    def _exit(status):
        real_exit(macroplay._exitStatus(status))
    _exit.__doc__ = real_exit.__doc__
    os._exit = _exit
_kqt_judge_os_exit()
del _kqt_judge_os_exit
)",
            py::module_::import("__main__").attr("__dict__"));
    } catch (const py::error_already_set &e) {
        if (error)
            *error = QString::fromUtf8(e.what());
        return false;
    }
    return true;
}
