// SPDX-License-Identifier: BSD-3-Clause
// The object map of readable recordings: an existing names module (any
// bytes, as a person may have edited it) is read, entries are asked for
// recorded object paths, and the map is written back.
//
// Input: the existing map's bytes up to the first NUL byte, then requests
// separated by NUL bytes, each a path as recordings spell them (one that
// does not start with "[" gets "[1]" before it), and optionally after U+001F
// a text and after another a label. Checks: the map is read; the same path gives the
// same entry within a conversion; the written file starts with the existing
// bytes unchanged; what is appended parses as Python and assigns distinct
// identifiers that the existing map does not assign; read again, the written
// map gives every path asked for the same entry and adds nothing.
#include "fuzzapp.h"

#include "macro/objectmap_p.h"

#include <pybind11/embed.h>

#include <QFile>
#include <QHash>
#include <QTemporaryDir>

#include <memory>

namespace py = pybind11;

namespace {

struct Request
{
    QString path;
    QString text;
    QString label;
};

QString mapFile()
{
    static const std::unique_ptr<QTemporaryDir> folder = std::make_unique<QTemporaryDir>();
    return folder->filePath(QStringLiteral("names.py"));
}

QList<Request> requests(const QByteArray &bytes)
{
    QList<Request> found;
    for (const QByteArray &part : bytes.split('\0')) {
        const QStringList fields = QString::fromUtf8(part).split(QChar(0x1f));
        QString path = fields.value(0);
        if (!path.startsWith(QLatin1Char('[')))
            path.prepend(QLatin1String("[1]"));
        found.append({ path, fields.value(1), fields.value(2) });
    }
    return found;
}

QString describe(const QByteArray &existing, const QList<Request> &asked)
{
    QString out = QStringLiteral("existing map:\n") + QString::fromUtf8(existing) + QStringLiteral("\nasked:");
    for (const Request &request : asked)
        out += QStringLiteral("\n  %1 | %2 | %3").arg(request.path, request.text, request.label);
    return out;
}

QByteArray written(const QString &fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        KQtFuzz::fail("the written map cannot be read", fileName);
    return file.readAll();
}

// What Python says of the appended entries: empty when they parse and
// assign distinct identifiers that the existing text does not assign.
QString appendedProblem(const QByteArray &existing, const QByteArray &appended)
{
    py::gil_scoped_acquire gil;
    const py::dict scope;
    scope["existing"] = py::bytes(existing.constData(), size_t(existing.size()));
    scope["appended"] = py::bytes(appended.constData(), size_t(appended.size()));
    py::exec(R"(
import ast, keyword, re
problem = ''
try:
    tree = ast.parse(appended.decode('utf-8'))
    names = [target.id for node in tree.body for target in node.targets]
    taken = set(re.findall(rb'^([A-Za-z_][A-Za-z_0-9]*)\s*=', existing, re.M))
    if len(set(names)) != len(names):
        problem = 'a name is given twice: %r' % names
    elif any(name.encode() in taken for name in names):
        problem = 'a name the existing map assigns is given again: %r' % names
    elif any(keyword.iskeyword(name) or not name.isidentifier() or not name.isascii() for name in names):
        problem = 'a name is no plain identifier: %r' % names
except (SyntaxError, ValueError, AttributeError) as error:
    problem = 'the appended entries are no Python of assignments: %s' % error
)",
        scope);
    return QString::fromStdString(scope["problem"].cast<std::string>());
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
    const QByteArray input(reinterpret_cast<const char *>(data), qsizetype(size));
    const qsizetype end = input.indexOf('\0');
    const QByteArray existing = end < 0 ? input : input.left(end);
    const QList<Request> asked = end < 0 ? QList<Request>() : requests(input.mid(end + 1));
    const QString fileName = mapFile();
    {
        QFile file(fileName);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(existing) != existing.size())
            KQtFuzz::fail("cannot write the existing map", fileName);
    }

    KQtObjectMap map;
    QString problem;
    if (!map.load(fileName, &problem))
        KQtFuzz::fail("a regular file is not read as a map", problem + QLatin1Char('\n') + describe(existing, asked));
    QHash<QString, QString> entries;
    for (const Request &request : asked) {
        const QString entry = map.entryFor(request.path, request.text, request.label);
        if (const QString earlier = entries.value(request.path, entry); earlier != entry)
            KQtFuzz::fail("a path gives two entries in one conversion", earlier + QStringLiteral(" / ") + entry);
        entries.insert(request.path, entry);
    }
    if (!map.save(&problem))
        KQtFuzz::fail("the map is not written", problem);

    const QByteArray text = written(fileName);
    if (!text.startsWith(existing))
        KQtFuzz::fail("the existing map is not kept as it was", describe(existing, asked));
    if (const QString wrong = appendedProblem(existing, text.mid(existing.size())); !wrong.isEmpty())
        KQtFuzz::fail(wrong.toUtf8().constData(),
            describe(existing, asked) + QStringLiteral("\nwritten:\n") + QString::fromUtf8(text));

    KQtObjectMap again;
    if (!again.load(fileName, &problem))
        KQtFuzz::fail("the written map is not read", problem);
    for (auto it = entries.cbegin(); it != entries.cend(); ++it) {
        if (again.entryFor(it.key()) != it.value())
            KQtFuzz::fail("the written map gives a path another entry",
                it.key() + QStringLiteral(" -> ") + it.value() + QStringLiteral("\nwritten:\n")
                    + QString::fromUtf8(text));
    }
    if (again.addedEntries() != 0)
        KQtFuzz::fail("the written map misses entries", describe(existing, asked));
    return 0;
}
