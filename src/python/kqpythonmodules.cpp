#include <pybind11/eval.h>
#include <pybind11/pybind11.h>

#include "kqpythonmodules.h"

#include "python/kqinspectionbindings_p.h"
#include "python/kqtmodule_p.h"

#include "app/kq8bittext.h"
#include "macro/macroplaycontrol.h"
#include "macro/macroplayevent.h"

#include <QByteArray>
#include <QFile>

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

int playScriptEvent(const std::string &type, py::handle dict)
{
    if (!PyDict_CheckExact(dict.ptr()))
        throw py::type_error("macroplay.event: the second argument must be a dict of str to str, not "
            + std::string(Py_TYPE(dict.ptr())->tp_name));
    macroplayControl *control = macroplayControl::getInstance();
    macroplayEvent *event = control->createEvent(to8Bit(type).constData(), dict.ptr());
    if (!event)
        throw py::type_error("macroplay.event: the event could not be built from its parameters");
    control->playEvent(event);
    control->destroyEvent(event);
    return 1;
}

void defineMacroplay(py::module_ &m)
{
    m.doc() = "Record and replay of Qt user interfaces";
    m.def("event", &playScriptEvent, py::arg("type"), py::arg("params"), "Replay one recorded event.");
    m.def(
        "stop", [] { return macroplayControl::getInstance()->stop(); }, "End the recording or the run.");
    m.def("startPlayback", [](const std::string &file) {
        return macroplayControl::getInstance()->startPlayback(toFileName(file).constData());
    });
    m.def("recordEventsToFile", [](const std::string &file) {
        return macroplayControl::getInstance()->recordEventsToFile(toFileName(file).constData());
    });
    m.def("dialogPlayback", [](const std::string &target, const std::string &file) {
        return macroplayControl::getInstance()->dialogPlayback(
            to8Bit(target).constData(), toFileName(file).constData());
    });
    m.def("suspend", [](int ms) { return macroplayControl::getInstance()->suspend(ms); });
    m.def("setMaxRetries", [](int retries) {
        if (retries < 1)
            throw py::value_error("macroplay.setMaxRetries: the count must be at least 1");
        macroplayControl::getInstance()->setMaxRetries(retries);
    });
    m.def("_noteException",
        [](const std::string &text) { macroplayControl::getInstance()->noteFailure(QString::fromStdString(text)); });
}

py::module_ createModule(const char *name, PyModuleDef *def)
{
    py::module_ module = py::module_::create_extension_module(name, nullptr, def);
    py::module_::import("sys").attr("modules")[name] = module;
    return module;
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
    try {
        static PyModuleDef macroplayDef;
        static PyModuleDef autotestDef;
        static PyModuleDef kqtDef;
        py::module_ macroplay = createModule("macroplay", &macroplayDef);
        defineMacroplay(macroplay);
        macroplayControl::getInstance()->setLibraryEventFunction(macroplay.attr("event").ptr());
        py::module_ autotest = createModule("mv_autotest", &autotestDef);
        kqDefineInspectionBindings(macroplay, autotest);
        py::module_ kqt = createModule("kqt", &kqtDef);
        kqDefineKqtModule(kqt);
        py::module_::import("__main__").attr("macroplay") = macroplay;

        // A failing one-line statement is only printed by Python; note it so
        // the host can tell that the run failed.
        py::exec(R"(
def _kqt_install_excepthook():
    import sys, traceback, macroplay
    previous = sys.excepthook
    def hook(kind, value, tb):
        macroplay._noteException(''.join(traceback.format_exception_only(kind, value)).strip())
        previous(kind, value, tb)
    sys.excepthook = hook
_kqt_install_excepthook()
del _kqt_install_excepthook
)",
            py::module_::import("__main__").attr("__dict__"));
    } catch (const py::error_already_set &e) {
        if (error)
            *error = QString::fromUtf8(e.what());
        return false;
    }
    return true;
}
