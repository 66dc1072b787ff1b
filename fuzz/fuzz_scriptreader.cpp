// SPDX-License-Identifier: BSD-3-Clause
// The exact reader of recorded blocks against Python's own reading of the
// same lines: arbitrary text (UTF-8, lines as Python splits them) after a
// block's header; lines the reader takes as a block must mean to Python
// exactly the event it reads from them. Nothing is run: Python only parses.
// The check is shared with tests/macro/tst_scriptreader.cpp.
#include "fuzzapp.h"

#include "recordedblockoracle.h"

#include <QRegularExpression>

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
    if (size > 4096)
        return 0;
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    static const QRegularExpression lineEnd(QStringLiteral("\r\n|\r|\n"));
    QStringList lines = text.split(lineEnd);
    int number = 0;
    if (lines.isEmpty() || !RecordedBlock::isHeader(lines.first(), &number))
        lines.prepend(QStringLiteral("#------------------- EVENT 00000001 -------------------"));
    pybind11::gil_scoped_acquire gil;
    const QString mismatch = RecordedBlockOracle::mismatch(lines);
    if (!mismatch.isEmpty())
        KQtFuzz::fail(qPrintable(mismatch), text);
    return 0;
}
