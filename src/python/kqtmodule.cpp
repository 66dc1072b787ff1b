// SPDX-License-Identifier: BSD-3-Clause
#include <pybind11/stl.h>

#include "python/kqtmodule_p.h"

#include "python/kqtactions_p.h"
#include "python/kqtfacts_p.h"
#include "python/kqtscreenshots_p.h"
#include "python/kqtsource_p.h"

#include "macro/inputdelivery.h"
#include "macro/keltaqtmacro.h"
#include "macro/scriptfiber_p.h"
#include "macro/widgetkinds/fieldlabels_p.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMetaProperty>
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <dlfcn.h>
#include <limits>
#include <optional>
#include <string>

namespace py = pybind11;

namespace {

// Strings arrive from pybind11 as UTF-8 bytes in a std::string, and fromStdString decodes them as
// UTF-8.
QString fromPython(const std::string &utf8)
{
    return QString::fromStdString(utf8);
}

// Picks the Python type from the variant's type id. Every listed integer kind goes through
// toLongLong, so a UInt above the int range keeps its value. Any kind not listed becomes the text
// that QVariant::toString() gives it.
py::object toPython(const QVariant &value)
{
    switch (value.typeId()) {
    // An invalid variant, such as the one QObject::property() returns for an unset value, becomes
    // None.
    case QMetaType::UnknownType:
        return py::none();
    case QMetaType::Bool:
        return py::bool_(value.toBool());
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::Short:
        return py::int_(value.toLongLong());
    case QMetaType::Double:
    case QMetaType::Float:
        return py::float_(value.toDouble());
    case QMetaType::QStringList: {
        py::list items;
        const QStringList texts = value.toStringList();
        for (const QString &text : texts)
            items.append(py::str(text.toStdString()));
        // The move hands the list over as a py::object without an extra reference count round
        // trip.
        return std::move(items);
    }
    default:
        return py::str(value.toString().toStdString());
    }
}

// A script's handle on a live object; it notices when the object dies.
class ObjectHandle
{
public:
    // The handle holds a QPointer, which Qt sets to null when the object is destroyed. That is how
    // every accessor below can tell a dead object from a live one.
    explicit ObjectHandle(QObject *object)
        : m_object(object)
    {
    }

    bool alive() const { return !m_object.isNull(); }
    QObject *get() const
    {
        // Every accessor goes through get(). For a destroyed object it raises ValueError naming
        // the last path that path() resolved, or "(never resolved)" if path() was never called on
        // this handle.
        if (!m_object)
            throw py::value_error("kqt: the object " + m_lastPath + " no longer exists");
        return m_object;
    }
    std::string path() const
    {
        // The path is remembered on each call, so that a later failure in get() can still name the
        // object after it is gone.
        m_lastPath = KeltaQtMacro::convertQTObjectToString(get()).toStdString();
        return m_lastPath;
    }
    std::string type() const { return get()->metaObject()->className(); }
    std::string name() const { return get()->objectName().toStdString(); }
    std::string text() const { return KQtFacts::visibleText(get()).toStdString(); }
    std::string label() const
    {
        const auto *widget = qobject_cast<const QWidget *>(get());
        // Only widgets have a field label; any other object, an action for example, gets an empty
        // string.
        return widget ? KQtFieldLabels::labelOf(widget).toStdString() : std::string();
    }
    bool visible() const { return KQtFacts::isVisible(get()); }
    bool enabled() const { return KQtFacts::isEnabled(get()); }
    py::object value() const { return toPython(KQtFacts::naturalValue(get())); }
    bool inherits(const std::string &className) const { return get()->inherits(className.c_str()); }
    bool hasProperty(const std::string &name) const
    {
        // Declared properties are found through the meta-object's index. Dynamic properties, set
        // at run time with setProperty, are found only in the dynamic name list.
        return get()->metaObject()->indexOfProperty(name.c_str()) >= 0
            || get()->dynamicPropertyNames().contains(name.c_str());
    }
    py::object property(const std::string &name) const
    {
        // This check comes first because QObject::property() gives an invalid variant for an
        // unknown name, which toPython would turn into None. A missing property must raise
        // AttributeError, while an existing property that holds no value still reads as None.
        if (!hasProperty(name))
            throw py::attribute_error(path() + " (" + type() + ") has no property '" + name + "'");
        return toPython(get()->property(name.c_str()));
    }
    // A null object, such as the parent of a top-level window, becomes None instead of a handle on
    // nothing.
    py::object related(QObject *object) const { return object ? py::cast(ObjectHandle(object)) : py::none(); }
    py::object window() const { return related(KQtFacts::windowOf(get())); }
    py::object parent() const { return related(get()->parent()); }
    // The hash is the object's address, so two handles on one live object hash alike, which __eq__
    // needs. After the object dies, data() is null and the hash becomes 0.
    size_t identity() const { return reinterpret_cast<size_t>(m_object.data()); }
    // A dead handle equals nothing, not even itself. Two handles created separately on the same
    // live object are equal.
    bool operator==(const ObjectHandle &other) const { return alive() && m_object == other.m_object; }

private:
    QPointer<QObject> m_object;
    // Mutable because path(), a const method, refreshes it.
    mutable std::string m_lastPath = "(never resolved)";
};

// Seconds as the event loop's milliseconds: an infinite wait is the longest
// a timer takes, not undefined behaviour; NaN and negatives are no wait.
int milliseconds(double seconds)
{
    // The longest wait the event loop takes, INT_MAX milliseconds, held as a double so the
    // comparison below cannot overflow.
    constexpr double longest = double(std::numeric_limits<int>::max());
    const double ms = seconds * 1000.0;
    // The negated test also catches NaN, since every comparison with NaN is false. Worked case:
    // seconds -1 gives -1000 ms, which is no wait.
    if (!(ms > 0.0))
        return 0;
    // Fractions of a millisecond are truncated. For example, 2.5 s gives 2500 ms, 0.0004 s gives
    // 0, and infinity gives INT_MAX.
    return ms >= longest ? std::numeric_limits<int>::max() : int(ms);
}

// The KQt calls report success with an empty string and failure with a reason. pybind11 turns the
// thrown std::runtime_error into a Python RuntimeError.
void raiseIfError(const QString &error)
{
    if (!error.isEmpty())
        throw std::runtime_error(error.toStdString());
}

void raiseIfTrapped(const QString &dialog)
{
    // A non-empty name means runUntrapped saw a modal dialog open during the call.
    if (!dialog.isEmpty())
        throw std::runtime_error(("the modal dialog " + dialog
            + " opened while this statement went on, so the statement could not answer it and it was "
              "rejected; end the statement with the action that opens a modal dialog, and answer it in "
              "the next one")
                                     .toStdString());
}

// A parse failure is reported through the out-parameter and raised as ValueError before any input
// is sent.
Qt::KeyboardModifiers modifiersFrom(const std::string &text)
{
    QString error;
    const Qt::KeyboardModifiers modifiers = KQtActions::parseModifiers(fromPython(text), &error);
    if (!error.isEmpty())
        throw py::value_error(error.toStdString());
    return modifiers;
}

Qt::MouseButton buttonFrom(const std::string &text)
{
    QString error;
    const Qt::MouseButton button = KQtActions::parseButton(fromPython(text), &error);
    if (!error.isEmpty())
        throw py::value_error(error.toStdString());
    return button;
}

QVariant sectionFrom(const py::object &section)
{
    // Bool is tested before int because a Python bool is also an int, so True would otherwise be
    // taken as row 1.
    if (py::isinstance<py::bool_>(section))
        throw py::type_error("kqt.set_cell: a row or column is a number or a text, not a bool");
    // A number picks a row or column by index, and a text picks it by its header text.
    if (py::isinstance<py::int_>(section))
        return QVariant(section.cast<int>());
    if (py::isinstance<py::str>(section))
        return QVariant(fromPython(section.cast<std::string>()));
    throw py::type_error("kqt.set_cell: a row or column is a number or a text");
}

void defineObject(py::module_ &native)
{
    // Registers the handle class on the native module; kqt.find() in the Python half hands these
    // handles to scripts.
    py::class_<ObjectHandle>(native, "Object",
        "A live widget or action found by kqt.find(). Reading from it once the object is gone raises ValueError.")
        .def_property_readonly("path", &ObjectHandle::path, "Its object path, as recordings spell it.")
        .def_property_readonly("type", &ObjectHandle::type, "Its class name.")
        .def_property_readonly("name", &ObjectHandle::name, "Its object name.")
        .def_property_readonly("text", &ObjectHandle::text, "The text a user sees on it.")
        .def_property_readonly("label", &ObjectHandle::label,
            "What names an input field without an object name: its form label, the label whose buddy it is, "
            "its placeholder text or accessible name.")
        .def_property_readonly("visible", &ObjectHandle::visible, "Whether a user can see it now.")
        .def_property_readonly("enabled", &ObjectHandle::enabled, "Whether it takes input now.")
        .def_property_readonly("value", &ObjectHandle::value,
            "Its natural value: text, checked state, current text, number or current row.")
        .def_property_readonly("window", &ObjectHandle::window, "The top-level window it belongs to.")
        .def_property_readonly("parent", &ObjectHandle::parent, "The object that contains it; None for a window.")
        .def_property_readonly("exists", &ObjectHandle::alive, "False once the object has been destroyed.")
        .def("property", &ObjectHandle::property, py::arg("name"), "A Qt property; AttributeError when it has none.")
        .def("has_property", &ObjectHandle::hasProperty, py::arg("name"),
            "Whether it has a Qt property (declared or dynamic) of that name.")
        .def("inherits", &ObjectHandle::inherits, py::arg("class_name"),
            "Whether its class is class_name or derives from it.")
        .def("__eq__",
            [](const ObjectHandle &a, const py::object &b) {
                // Comparing with a non-handle object gives False instead of raising a cast error.
                return py::isinstance<ObjectHandle>(b) && a == b.cast<const ObjectHandle &>();
            })
        .def("__hash__", &ObjectHandle::identity)
        .def("__repr__", [](const ObjectHandle &handle) {
            // A dead handle is not asked for its path, because get() would raise inside repr().
            return handle.alive() ? "<kqt.Object " + handle.path() + ">" : std::string("<kqt.Object (gone)>");
        });
    // Scripts know it as kqt.Object.
    native.attr("Object").attr("__module__") = "kqt";
}

// Registers the underscore-prefixed functions that kqt.py builds its public API from.
void defineNative(py::module_ &native)
{
    // With a name, only the objects of that name, in the same order: most
    // targets name their object, and a handle for each of a large
    // program's thousands of objects is most of what a lookup costs.
    native.def(
        "_all_objects",
        [](const std::optional<std::string> &name) {
            py::list objects;
            // Whether to filter is decided by the optional, not by wanted. So a name of "" matches
            // only the objects whose object name is empty.
            const QString wanted = name ? fromPython(*name) : QString();
            const QList<QObject *> all = KQtFacts::allObjects();
            for (QObject *object : all) {
                if (!name || object->objectName() == wanted)
                    objects.append(py::cast(ObjectHandle(object)));
            }
            return objects;
        },
        py::arg("name") = py::none());
    native.def("_from_path", [](const std::string &path) -> py::object {
        QObject *object = nullptr;
        // A path that does not resolve, or resolves to null, gives None instead of an error.
        if (!KeltaQtMacro::convertStringToQTObject(fromPython(path), &object) || !object)
            return py::none();
        return py::cast(ObjectHandle(object));
    });
    // Both deliver events; a modal dialog opening inside them would bury the script.
    native.def("_run_event_loop", [](double seconds, double trapSeconds) {
        // The wait runs inside runUntrapped with its own trap time, so a modal dialog that opens
        // during the wait is rejected and raised here.
        raiseIfTrapped(KQtFacts::runUntrapped(
            [seconds] { KQtFacts::runEventLoop(milliseconds(seconds)); }, milliseconds(trapSeconds)));
    });
    native.def("_flush", [](double trapSeconds) {
        // In the script's fiber the event loop that runs delivers the input,
        // so a modal dialog it opens runs its loop below the script.
        if (KQtScriptFiber::current()) {
            // One zero-time turn of the event loop delivers the pending input and returns.
            KQtFacts::runEventLoop(0);
            return;
        }
        // Outside the fiber the pending input is delivered under runUntrapped, so a dialog it
        // opens is rejected and reported instead of blocking the script.
        raiseIfTrapped(KQtFacts::runUntrapped(&KQInputDelivery::flush, milliseconds(trapSeconds)));
    });
    native.def("_settle", [] {
        // In the script's fiber an action ends as a user's does before the
        // next one: one turn of the event loop delivers its input, the next
        // runs what that input started at once (a zero-delay timer, a queued
        // call), as between two recorded events. Outside the fiber the input
        // waits for the next call, so that a modal dialog it opens cannot
        // bury the script.
        if (KQtScriptFiber::current()) {
            // The two turns are deliberate: the first delivers the input, the second runs the
            // zero-delay work that the input queued.
            KQtFacts::runEventLoop(0);
            KQtFacts::runEventLoop(0);
        }
    });

    // True only when the target's top-level window is the application's active modal widget. With
    // no modal widget open, it is False.
    native.def("_in_active_modal", [](const ObjectHandle &target) {
        QWidget *modal = QApplication::activeModalWidget();
        return modal && KQtFacts::windowOf(target.get()) == modal;
    });
    native.def("_click",
        [](const ObjectHandle &target, const std::string &button, const std::string &modifiers, bool doubleClick) {
            raiseIfError(KQtActions::click(target.get(), buttonFrom(button), modifiersFrom(modifiers), doubleClick));
        });
    native.def("_type_text", [](const ObjectHandle &target, const std::string &text) {
        raiseIfError(KQtActions::typeText(target.get(), fromPython(text)));
    });
    native.def("_key", [](const ObjectHandle &target, const std::string &sequence) {
        raiseIfError(KQtActions::key(target.get(), fromPython(sequence)));
    });
    native.def("_select", [](const ObjectHandle &target, const std::string &text) {
        raiseIfError(KQtActions::select(target.get(), fromPython(text)));
    });
    native.def("_check",
        [](const ObjectHandle &target, bool checked) { raiseIfError(KQtActions::check(target.get(), checked)); });
    native.def("_activate_menu", [](const std::string &path, const py::object &window) {
        // None searches without a window. Any other value must be a kqt.Object, or the cast
        // raises, and a dead handle raises ValueError through get().
        QObject *windowObject = window.is_none() ? nullptr : window.cast<const ObjectHandle &>().get();
        raiseIfError(KQtActions::activateMenu(fromPython(path), windowObject));
    });
    native.def("_set_cell",
        [](const ObjectHandle &table, const py::object &row, const py::object &column, const std::string &text) {
            // The row and column are converted first, so a bool or other wrong type raises
            // TypeError before the table is touched.
            raiseIfError(KQtActions::setCell(table.get(), sectionFrom(row), sectionFrom(column), fromPython(text)));
        });
    native.def("_screenshot", [](const ObjectHandle &target, const std::string &file) {
        raiseIfError(KQtScreenshots::save(target.get(), fromPython(file)));
    });
    native.def("_compare_screenshot", [](const ObjectHandle &target, const std::string &baseline, double tolerance) {
        const KQtScreenshots::Comparison result
            = KQtScreenshots::compare(target.get(), fromPython(baseline), tolerance);
        // The Python side receives a tuple of (passed, differing fraction, message).
        return py::make_tuple(result.passed, result.differingFraction, result.message.toStdString());
    });
}

// The installed kqt.py, found from the library's own folder, so that a moved
// prefix still names it; in the build tree, the copy there.
std::string sourceFileName()
{
    // dladdr on this library's own function gives the path of the shared library that contains it.
    // That is why a moved install prefix still finds kqt.py.
    Dl_info library {};
    if (::dladdr(reinterpret_cast<void *>(&kqDefineKqtModule), &library) && library.dli_fname) {
        // The file is looked for at <library folder>/<kKqtPackagesFromLibrary>/kqt/__init__.py.
        const QString installed = QFileInfo(QFile::decodeName(library.dli_fname)).absolutePath() + QLatin1Char('/')
            + QLatin1String(kKqtPackagesFromLibrary) + QLatin1String("/kqt/__init__.py");
        if (QFileInfo::exists(installed))
            return QDir::cleanPath(installed).toStdString();
    }
    // If the installed file is not there, the build-tree path is returned without checking that it
    // exists.
    return std::string(kKqtPackagesInBuildTree) + "/kqt/__init__.py";
}

} // namespace

py::str kqKqtPythonSource()
{
    return py::str(kKqtPythonSource);
}

void kqDefineKqtModule(py::module_ &kqt)
{
    // Static because the extension module keeps a pointer to this definition for its whole
    // lifetime.
    static PyModuleDef nativeDef;
    py::module_ native = py::module_::create_extension_module("kqt._native", nullptr, &nativeDef);
    defineObject(native);
    defineNative(native);
    // Registering it in sys.modules lets kqt.py's own "import kqt._native" find it, with no file
    // on disk.
    py::module_::import("sys").attr("modules")["kqt._native"] = native;

    const std::string fileName = sourceFileName();
    const py::object globals = kqt.attr("__dict__");
    // Both are set before the source runs, so the module's code can already read them while it
    // executes.
    globals["__file__"] = fileName;
    globals["__version__"] = kKqtVersion;
    // Compiled under the name of its file, so tracebacks point into kqt.py;
    // the finder that made the module gives linecache the text.
    const py::object code = py::module_::import("builtins").attr("compile")(kKqtPythonSource, fileName, "exec");
    // PyEval_EvalCode returns a new reference, which is stolen so it is released, or null with a
    // Python error set. That error is rethrown to the caller unchanged.
    if (!py::reinterpret_steal<py::object>(PyEval_EvalCode(code.ptr(), globals.ptr(), globals.ptr())))
        throw py::error_already_set();
}
