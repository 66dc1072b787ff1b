#pragma once

// What Python makes of the lines the player reads with its shortcuts (the
// bracket scanner, the one-line event call, the recorder's event form): the
// player's tests and its fuzz target hold the shortcuts to it. Needs a running
// interpreter.
#include <pybind11/embed.h>

#include "macro/pythonbracketscanner_p.h"
#include "macro/recordedeventcall_p.h"

#include <QStringList>

#include <algorithm>
#include <vector>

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

// The tree of source text, or None when it does not compile.
inline py::object parses(const QString &source, const char *mode)
{
    try {
        return py::module_::import("ast").attr("parse")(source.toStdString(), "<s>", mode);
    } catch (const py::error_already_set &) {
        return py::object();
    }
}

// A Latin-1 statement read with expressions means to Python what the player
// makes of it, without running anything: each literal string is the value
// Python reads there, each expression parses to the same tree as that part of
// the statement, and a statement Python does not compile is never taken whole
// (one of its expressions then fails to compile, and Python reads it all).
inline QString codeFormMismatch(const QString &statement)
{
    const QByteArray bytes = statement.toLatin1();
    if (QString::fromLatin1(bytes) != statement)
        return QString();
    qsizetype length = 0;
    const std::optional<RecordedEventCall> call = RecordedEventCall::parseLatin1WithCode(bytes, &length);
    if (!call)
        return QString();
    const py::module_ ast = py::module_::import("ast");
    const py::object builtins = py::module_::import("builtins");
    std::vector<py::object> expressions;
    bool allCompile = true;
    for (const RecordedEventCall::Expression &expression : call->expressions) {
        expressions.push_back(parses(QString::fromUtf8(RecordedEventCall::compilableSource(expression)), "eval"));
        allCompile = allCompile && expressions.back();
    }
    const py::object tree = parses(QString::fromLatin1(bytes.first(length)), "exec");
    if (!tree)
        return allCompile ? QStringLiteral("taken whole, but Python does not compile it") : QString();
    if (!allCompile)
        return QString(); // left to Python as a whole
    const py::list body = tree.attr("body");
    if (py::len(body) != 1 || !py::isinstance(body[0], ast.attr("Expr")))
        return QStringLiteral("not one expression statement");
    const py::object callNode = body[0].attr("value");
    if (!py::isinstance(callNode, ast.attr("Call")) || py::len(callNode.attr("args")) != 2
        || py::len(callNode.attr("keywords")) != 0)
        return QStringLiteral("not a call with two arguments");
    const py::list args = callNode.attr("args");
    const py::object dict = args[1];
    if (!py::isinstance(dict, ast.attr("Dict")) || qsizetype(py::len(dict.attr("keys"))) != call->params.size())
        return QStringLiteral("the second argument is no dictionary of as many items");
    const py::list keys = dict.attr("keys");
    const py::list values = dict.attr("values");
    const qsizetype slots = 1 + 2 * call->params.size();
    for (qsizetype slot = 0; slot < slots; ++slot) {
        const size_t item = size_t((slot - 1) / 2);
        const py::object node = slot == 0 ? py::object(args[0]) : py::object(slot % 2 ? keys[item] : values[item]);
        if (node.is_none())
            return QStringLiteral("an unpacked dictionary");
        const auto expression = std::find_if(call->expressions.cbegin(), call->expressions.cend(),
            [slot](const RecordedEventCall::Expression &e) { return e.slot == slot; });
        if (expression != call->expressions.cend()) {
            const py::object parsed = expressions[size_t(expression - call->expressions.cbegin())].attr("body");
            if (!ast.attr("dump")(parsed).equal(ast.attr("dump")(node)))
                return QStringLiteral("slot %1 parses differently").arg(slot);
            continue;
        }
        // Literals only: evaluated without a name to look up.
        py::dict scope;
        scope["__builtins__"] = py::dict();
        const py::object value
            = builtins.attr("eval")(builtins.attr("compile")(ast.attr("Expression")(node), "<slot>", "eval"), scope);
        const QString &literal = slot == 0
            ? call->type
            : (slot % 2 ? call->params.at(qsizetype(item)).key : call->params.at(qsizetype(item)).value);
        if (!py::isinstance<py::str>(value) || QString::fromStdString(value.cast<std::string>()) != literal)
            return QStringLiteral("slot %1 reads differently").arg(slot);
    }
    return QString();
}

} // namespace ScriptReadingOracle
