// SPDX-License-Identifier: BSD-3-Clause
#include "python/kqinspectionbindings_p.h"

#include "app/kq8bittext.h"
#include "macro/keltaqtmacro.h"
#include "macro/macrocontroller_p.h"
#include "macro/macroplaycontrol.h"
#include "macro/qtobjectxmldump.h"

#include <QByteArray>
#include <QString>
#include <QTextCodec>

#include <memory>
#include <string>

namespace py = pybind11;

namespace {

// A script's str is Unicode and the queries take 8-bit text: for the span
// of one query the 8-bit text is UTF-8, so that every name, in any script,
// reaches the lookup as written and every answer comes back whole.
class Utf8Query
{
public:
    // Keeps the codec in force before the switch, so that the destructor puts it back when the
    // query's scope ends; nested queries restore in reverse order.
    Utf8Query()
        : m_saved(KQ8BitText::codec())
    {
        KQ8BitText::setCodec(QTextCodec::codecForName("UTF-8"));
    }
    ~Utf8Query() { KQ8BitText::setCodec(m_saved); }
    Q_DISABLE_COPY_MOVE(Utf8Query)

private:
    QTextCodec *m_saved;
};

// Encodes with whatever codec is current, so only a live Utf8Query keeps names from a script's str
// intact, such as non-Latin widget names.
QByteArray to8Bit(const std::string &utf8)
{
    return KQ8BitText::fromUnicode(QString::fromStdString(utf8));
}

struct StringResultDeleter
{
    void operator()(const char *result) const { macroplayControl::freeStringResult(result); }
};

// Takes over a query answer, frees it and hands it to Python as str.
std::string fromStringResult(char *result)
{
    // Owning the answer frees it through freeStringResult even when the conversion below throws;
    // the conversion runs while the query's Utf8Query is still alive, so the answer is decoded as
    // UTF-8.
    const std::unique_ptr<const char, StringResultDeleter> owned(result);
    return KQ8BitText::toUnicode(owned.get()).toStdString();
}

using PathQuery = char *(KQMacroController::*)(const char *);

// Binds one member-function pointer as a Python function taking `path`, so each text query gets
// the same encoding, ownership and codec handling.
void definePathQuery(py::module_ &m, KQMacroController *control, const char *name, PathQuery query, const char *doc)
{
    m.def(
        name,
        [control, query](const std::string &path) {
            const Utf8Query unicode;
            // The 8-bit temporary lives until the end of this full expression, so its constData
            // stays valid for the whole query call.
            return fromStringResult((control->*query)(to8Bit(path).constData()));
        },
        py::arg("path"), doc);
}

bool dumpObjectPath(const std::string &path, const std::string &file, int type)
{
    // Rejects numbers outside the three dump depths with ValueError before the int is cast to
    // qtDumpType_t.
    if (type < DUMP_TYPE_OBJECT_ONLY || type > DUMP_TYPE_RECURSIVE)
        throw py::value_error("mv_autotest.dumpQtObjectPath: the dump type must be DUMP_TYPE_OBJECT_ONLY, "
                              "DUMP_TYPE_OBJ_PLUS_IMMEDIATES or DUMP_TYPE_RECURSIVE, not "
            + std::to_string(type));
    QObject *object = nullptr;
    // A path that resolves to no object yields False, not an exception, matching the function's
    // documented result.
    if (!KeltaQtMacro::convertStringToQTObject(QString::fromStdString(path), &object))
        return false;
    // The file name stays Unicode: the 8-bit codec cannot spell every file name.
    return dumpQtObject(object, QString::fromStdString(file), qtDumpType_t(type));
}

} // namespace

void kqDefineInspectionBindings(py::module_ &macroplay, py::module_ &mvAutotest, KQMacroController *control)
{
    definePathQuery(macroplay, control, "getDlg", &KQMacroController::getDlg,
        "The visible named widgets and tabs of the dialog at `path`, one per line.");
    definePathQuery(macroplay, control, "getDlgStatus", &KQMacroController::getDlgStatus,
        "Check, enabled and content state of the named widgets of the dialog at `path`.");
    definePathQuery(
        macroplay, control, "getTable", &KQMacroController::getTable, "Every cell of the table at `path`, row by row.");
    definePathQuery(
        macroplay, control, "getTabs", &KQMacroController::getTabs, "The tabs of the tab widget at `path`.");
    definePathQuery(macroplay, control, "getTree", &KQMacroController::getTree, "The rows of the tree view at `path`.");
    macroplay.def(
        "getPropertyValue",
        [control](const std::string &path, const std::string &name) {
            const Utf8Query unicode;
            // Both names are encoded under the one Utf8Query, and both temporaries outlive the
            // call.
            return fromStringResult(control->getPropertyValue(to8Bit(path).constData(), to8Bit(name).constData()));
        },
        py::arg("path"), py::arg("name"), "\"name: value\\n\" for a property of the object at `path`.");
    macroplay.def(
        "setComboBox",
        [control](const std::string &path, int index) {
            const Utf8Query unicode;
            // The index reaches the controller unchanged, and its "true" or "false" answer comes
            // back to Python as str, not bool.
            return fromStringResult(control->setComboBox(to8Bit(path).constData(), index));
        },
        py::arg("path"), py::arg("index"), "Select an item of the visible combo box at `path`: \"true\" or \"false\".");

    mvAutotest.def("dumpQtObjectPath", &dumpObjectPath, py::arg("path"), py::arg("file"), py::arg("type"),
        "Write an XML snapshot of the object at `path` to `file`; False when the path finds nothing "
        "or the file cannot be written.");
    initQtDumpPythonConstants();
}
