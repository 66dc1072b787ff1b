// The player's reading shortcuts against Python's own reading of the same
// lines: arbitrary text (Latin-1, as script files are decoded) is taken as
// one statement gathered line by line.
//
// Checks, each a promise the player relies on when it skips the interpreter:
// - a line after which the bracket scanner vouches for an open bracket is
//   never complete for code.compile_command;
// - a vouched line that code.compile_command finds wrong leaves the statement
//   wrong at the next line the scanner does not vouch for;
// - a statement the scanner calls one logical line, starting with
//   "macroplay.event(", is complete (with its "#ENDEVENT" line) exactly when
//   it compiles, and never incomplete;
// - a statement taken as the recorder's event form means to Python exactly
//   the type and parameters read from it.
//
// Nothing is run but the recorder's form, which holds plain literals only.
#include "fuzzapp.h"

#include "macro/pythonbracketscanner_p.h"
#include "macro/recordedeventcall_p.h"

#include <pybind11/embed.h>

namespace py = pybind11;

namespace {

enum Exact { Complete, Incomplete, Wrong };

Exact classify(const py::object &compileCommand, const QString &text)
{
    try {
        return compileCommand(text.toStdString()).is_none() ? Incomplete : Complete;
    } catch (const py::error_already_set &) {
        return Wrong;
    }
}

bool compiles(const QString &text)
{
    try {
        py::module_::import("builtins").attr("compile")(text.toStdString(), "<string>", "exec");
        return true;
    } catch (const py::error_already_set &) {
        return false;
    }
}

void checkEventForm(const QString &statement)
{
    const std::optional<RecordedEventCall> call = RecordedEventCall::parse(statement);
    if (!call)
        return;
    py::dict params;
    for (const auto &[key, value] : call->params)
        params[py::str(key.toStdString())] = py::str(value.toStdString());
    py::list calls;
    py::dict scope;
    scope["calls"] = calls;
    py::exec("class Recorder:\n"
             "    def event(self, type, params):\n"
             "        calls.append((type, list(params.items())))\n"
             "macroplay = Recorder()\n",
             scope);
    try {
        py::exec(statement.toStdString(), scope);
    } catch (const py::error_already_set &e) {
        KQtFuzz::fail("the recorder's form does not run", statement + QLatin1Char('\n') + QString::fromUtf8(e.what()));
    }
    const py::tuple made = calls[0];
    if (QString::fromStdString(made[0].cast<std::string>()) != call->type
        || !py::list(params.attr("items")()).equal(made[1]))
        KQtFuzz::fail("the recorder's form reads differently", statement);
}

} // namespace

extern "C" const char *__asan_default_options()
{
    // Python keeps objects in arenas of its own that LeakSanitizer does not
    // scan, so whatever they point to would be reported as leaked.
    return "detect_leaks=0";
}

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    KQtFuzz::startApplication({ true, true });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // Each line costs a classification of everything before it.
    if (size > 2048)
        return 0;
    const QStringList lines = KQtFuzz::latin1(data, size).split(QLatin1Char('\n'));
    if (lines.size() > 40)
        return 0;
    py::gil_scoped_acquire gil;
    const py::object compileCommand = py::module_::import("code").attr("compile_command");

    PythonBracketScanner scanner;
    QString statement;
    QList<Exact> exact;
    QList<bool> vouched;
    for (const QString &line : lines) {
        vouched << scanner.addLine(line);
        PythonBracketScanner probe = scanner; // an empty line tells whether a bracket is still open
        const bool openAfter = probe.addLine(QString());
        exact << classify(compileCommand, statement + line);
        statement += line + QLatin1Char('\n');
        if (vouched.back() && openAfter && exact.back() == Complete)
            KQtFuzz::fail("complete inside an open bracket", statement);
    }
    for (int i = 0; i < lines.size(); ++i) {
        if (!vouched.at(i) || exact.at(i) != Wrong)
            continue;
        int judged = i + 1;
        while (judged < lines.size() && vouched.at(judged))
            ++judged;
        if (judged < lines.size() && exact.at(judged) != Wrong)
            KQtFuzz::fail("an error vouched away", statement + QStringLiteral("\nwrong at line %1").arg(i + 1));
    }

    if (lines.size() > 1 && scanner.endsOneLogicalLine() && statement.startsWith(QLatin1String("macroplay.event("))) {
        const Exact atEnd = classify(compileCommand, statement + QLatin1String("#ENDEVENT"));
        if (atEnd == Incomplete || (atEnd == Complete) != compiles(statement))
            KQtFuzz::fail("one logical line classified unlike its compilation", statement);
    }
    checkEventForm(statement);
    return 0;
}
