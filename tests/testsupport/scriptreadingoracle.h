#pragma once

// What Python makes of the lines the player reads with its shortcuts (the
// bracket scanner, the one-line event call, the recorder's event form): the
// player's tests and its fuzz target hold the shortcuts to it. Needs a running
// interpreter.
#include <pybind11/embed.h>

#include "macro/pythonbracketscanner_p.h"
#include "macro/recordedeventcall_p.h"

#include <QStringList>

namespace ScriptReadingOracle {

namespace py = pybind11;

enum Exact { Complete, Incomplete, Wrong };

// The player's own classification: code.compile_command on the text so far.
inline Exact classify(const QString &text)
{
    try {
        const py::object code = py::module_::import("code").attr("compile_command")(text.toStdString());
        return code.is_none() ? Incomplete : Complete;
    } catch (const py::error_already_set &) {
        return Wrong;
    }
}

inline bool compiles(const QString &text)
{
    try {
        py::module_::import("builtins").attr("compile")(text.toStdString(), "<string>", "exec");
        return true;
    } catch (const py::error_already_set &) {
        return false;
    }
}

// Empty when the scanner keeps its promises on `lines` read as one statement;
// otherwise the promise broken:
// - no line after which it vouches for an open bracket is complete;
// - a vouched line that is wrong leaves the statement wrong at the next line
//   it does not vouch for (the player lets the interpreter judge there);
// - with a last line "#ENDEVENT", lines before it that make one logical line
//   starting with "macroplay.event(" are complete exactly when they compile
//   (the player runs such a call by compiling it).
inline QString brokenPromise(const QStringList &lines)
{
    PythonBracketScanner scanner;
    QString statement;
    QList<Exact> exact;
    QList<bool> vouched;
    bool oneLogicalLineBeforeLast = false;
    for (const QString &line : lines) {
        oneLogicalLineBeforeLast = scanner.endsOneLogicalLine();
        vouched << scanner.addLine(line);
        PythonBracketScanner probe = scanner; // an empty line tells whether a bracket is still open
        const bool openAfter = probe.addLine(QString());
        exact << classify(statement + line);
        statement += line + QLatin1Char('\n');
        if (vouched.back() && openAfter && exact.back() == Complete)
            return QStringLiteral("complete inside an open bracket at line %1").arg(exact.size());
    }
    for (int i = 0; i < lines.size(); ++i) {
        if (!vouched.at(i) || exact.at(i) != Wrong)
            continue;
        int judged = i + 1;
        while (judged < lines.size() && vouched.at(judged))
            ++judged;
        if (judged < lines.size() && exact.at(judged) != Wrong)
            return QStringLiteral("wrong at line %1, not at line %2").arg(i + 1).arg(judged + 1);
    }
    if (lines.size() < 3 || lines.last() != QLatin1String("#ENDEVENT") || !oneLogicalLineBeforeLast)
        return QString();
    const QString gathered = statement.left(statement.size() - int(sizeof("#ENDEVENT")));
    if (gathered.startsWith(QLatin1String("macroplay.event("))
        && (exact.last() == Incomplete || (exact.last() == Complete) != compiles(gathered)))
        return QStringLiteral("one logical line classified unlike its compilation");
    return QString();
}

// The names of `scope` bound to a str, as the player resolves names.
inline RecordedEventCall::NameResolver stringsIn(const py::dict &scope)
{
    return [scope](const QString &name) -> std::optional<QString> {
        const py::str key(name.toStdString());
        if (!scope.contains(key) || !PyUnicode_CheckExact(py::object(scope[key]).ptr()))
            return std::nullopt;
        return QString::fromStdString(py::object(scope[key]).cast<std::string>());
    };
}

// Empty unless `statement` is taken as the recorder's event form and means
// to Python, run with the names in `names`, something else than the type and
// parameters read from it.
inline QString eventFormMismatch(const QString &statement, const py::dict &names = py::dict())
{
    const std::optional<RecordedEventCall> call = RecordedEventCall::parse(statement, stringsIn(names));
    if (!call)
        return QString();
    // The player builds the dictionary from the pairs in order, as the literal does.
    py::dict params;
    for (const auto &[key, value] : call->params)
        params[py::str(key.toStdString())] = py::str(value.toStdString());
    py::list calls;
    py::dict scope = names.attr("copy")();
    scope["calls"] = calls;
    py::exec("class Recorder:\n"
             "    def event(self, type, params):\n"
             "        calls.append((type, list(params.items())))\n"
             "macroplay = Recorder()\n",
        scope);
    try {
        py::exec(statement.toStdString(), scope);
    } catch (const py::error_already_set &e) {
        return QStringLiteral("the recorder's form does not run: ") + QString::fromUtf8(e.what());
    }
    const py::tuple made = calls[0];
    if (QString::fromStdString(made[0].cast<std::string>()) != call->type)
        return QStringLiteral("the type reads differently");
    if (!py::list(params.attr("items")()).equal(made[1]))
        return QStringLiteral("the parameters read differently");
    return QString();
}

} // namespace ScriptReadingOracle
