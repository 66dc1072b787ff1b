// SPDX-License-Identifier: BSD-3-Clause
#pragma once

// What the exact reader of recorded blocks promises, checked against Python:
// lines it takes as a block mean to Python exactly the event it reads from
// them. Shared by the player's tests and its fuzz target; needs a running
// interpreter (and the GIL).
#include <pybind11/embed.h>

#include "macro/recordedblock_p.h"

#include <QStringList>

namespace RecordedBlockOracle {

// The event the reader makes of the first of `lines` (a header first), or
// nothing when they start no block.
struct Reading
{
    bool complete = false;
    qsizetype lineCount = 0; // the block's
    int number = 0;
    QString type;
    QList<macroplayEventParam> params;
};

inline Reading read(const QStringList &lines)
{
    Reading reading;
    if (lines.isEmpty() || !RecordedBlock::isHeader(lines.first(), &reading.number))
        return reading;
    RecordedBlock block(reading.number);
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const RecordedBlock::Progress progress = block.addLine(lines.at(i));
        if (progress == RecordedBlock::NotABlock)
            return reading;
        if (progress == RecordedBlock::Complete) {
            reading.complete = true;
            reading.lineCount = i + 1;
            reading.type = block.type();
            reading.params = block.takeParams();
            return reading;
        }
    }
    return reading;
}

// Empty when the reader either takes no block from `lines`, or reads what
// Python reads: the block's text parses as the call macroplay.event(type,
// {...}) of literals alone, whose values ast.literal_eval gives as the
// reader's; otherwise what differs.
inline QString mismatch(const QStringList &lines)
{
    namespace py = pybind11;
    const Reading reading = read(lines);
    if (!reading.complete)
        return QString();
    const QStringList block = lines.first(reading.lineCount);
    const std::string text = block.join(QLatin1Char('\n')).toStdString() + "\n";
    py::dict scope;
    scope["text"] = text;
    py::exec(R"(
import ast
tree = ast.parse(text)
ok = (len(tree.body) == 1 and isinstance(tree.body[0], ast.Expr)
      and isinstance(tree.body[0].value, ast.Call)
      and ast.unparse(tree.body[0].value.func) == 'macroplay.event'
      and len(tree.body[0].value.args) == 2 and not tree.body[0].value.keywords)
if ok:
    call = tree.body[0].value
    kind = ast.literal_eval(call.args[0])
    params = ast.literal_eval(call.args[1])
    ok = isinstance(kind, str) and isinstance(params, dict) and isinstance(call.args[1], ast.Dict)
)",
        scope);
    if (!scope["ok"].cast<bool>())
        return QStringLiteral("read as a block, but Python reads something else:\n") + block.join(QLatin1Char('\n'));
    // Compared as str objects: a round trip through QString::fromUtf8()
    // would drop a leading U+FEFF.
    const py::str type(reading.type.toStdString());
    if (!type.equal(scope["kind"]))
        return QStringLiteral("type read as %1, Python reads %2")
            .arg(QString::fromStdString(py::repr(type)), QString::fromStdString(py::repr(scope["kind"])));
    // As a dictionary holds them: a key written twice keeps its last value.
    py::dict expected = scope["params"];
    py::dict read;
    for (const macroplayEventParam &param : reading.params)
        read[py::str(param.key.toStdString())] = py::str(param.value.toStdString());
    if (!expected.equal(read))
        return QStringLiteral("parameters read as %1, Python reads %2")
            .arg(QString::fromStdString(py::repr(read)), QString::fromStdString(py::repr(expected)));
    return QString();
}

} // namespace RecordedBlockOracle
