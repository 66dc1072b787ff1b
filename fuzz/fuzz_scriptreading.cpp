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
//   the type and parameters read from it, with the names QT and MAIN bound
//   to strings and COUNT to an int;
// - a statement read with expressions parses, part by part, to the trees
//   Python makes of the whole statement (nothing of it is run).
//
// Nothing is run but the recorder's form, which holds literals and names
// only.
// The checks are shared with tests/macro/tst_scriptreading.cpp.
#include "fuzzapp.h"

#include "scriptreadingoracle.h"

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
    const QString text = KQtFuzz::latin1(data, size);
    QStringList lines = text.split(QLatin1Char('\n'));
    if (lines.size() > 40)
        return 0;
    pybind11::gil_scoped_acquire gil;
    if (lines.last() != QLatin1String("#ENDEVENT"))
        lines << QStringLiteral("#ENDEVENT"); // as the player reads an event's end
    const QString broken = ScriptReadingOracle::brokenPromise(lines);
    if (!broken.isEmpty())
        KQtFuzz::fail(qPrintable(broken), text);
    const QString statement = lines.mid(0, lines.size() - 1).join(QLatin1Char('\n')) + QLatin1Char('\n');
    pybind11::dict names;
    names["QT"] = "QT";
    names["MAIN"] = "[1]w:QWidget";
    names["COUNT"] = 3;
    const QString mismatch = ScriptReadingOracle::eventFormMismatch(statement, names);
    if (!mismatch.isEmpty())
        KQtFuzz::fail(qPrintable(mismatch), statement);
    const QString codeMismatch = ScriptReadingOracle::codeFormMismatch(statement);
    if (!codeMismatch.isEmpty())
        KQtFuzz::fail(qPrintable(codeMismatch), statement);
    return 0;
}
