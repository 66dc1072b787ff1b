// SPDX-License-Identifier: BSD-3-Clause
// The text form of a macro event, read back by Python: an event built from
// arbitrary values (any UTF-16, lone surrogates included) is formatted,
// converted to the script file's 8-bit text (Latin-1, or Shift-JIS in
// Japanese mode), decoded as the player decodes script lines, and evaluated
// with ast.literal_eval; the type and every key and value must come back
// unchanged.
#include "fuzzapp.h"

#include "app/kq8bittext.h"
#include "eventrecord/macroplayevent.h"

#include <pybind11/embed.h>

#include <QTextCodec>

namespace py = pybind11;

namespace {

QString fromPython(const py::handle &object)
{
    const py::bytes utf16 = object.attr("encode")("utf-16-le", "surrogatepass");
    const std::string raw = utf16;
    // Not QString::fromUtf16(), which would take a leading U+FEFF or U+FFFE
    // for a byte order mark.
    return QString(reinterpret_cast<const QChar *>(raw.data()), qsizetype(raw.size() / 2));
}

QString describe(const macroplayEvent &event, const QString &text)
{
    QString out = QStringLiteral("formatted: ") + text + QStringLiteral("\nvalues (UTF-16):");
    for (auto it = event.params().cbegin(); it != event.params().cend(); ++it) {
        out += QStringLiteral("\n  ") + it.key() + QStringLiteral(" =");
        for (const QChar ch : it.value())
            out += QStringLiteral(" %1").arg(ch.unicode(), 4, 16, QLatin1Char('0'));
    }
    return out;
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
    if (size < 1)
        return 0;
    KQ8BitText::setCodec((data[0] & 1) ? QTextCodec::codecForName("Shift-JIS") : nullptr);
    // UTF-16 code units; U+0001 separates the type, then keys and values in turn.
    const QString units(reinterpret_cast<const QChar *>(data + 1), qsizetype((size - 1) / 2));
    const QStringList fields = units.split(QChar(0x0001));
    macroplayEvent event(fields.value(0));
    for (int i = 1; i + 1 < fields.size(); i += 2)
        event.addParam(fields.at(i), fields.at(i + 1));

    const QString text = event.formatEvent();
    // What the script file holds, and what the player makes of each line.
    const QString read = KQ8BitText::toUnicode(KQ8BitText::fromUnicode(text));
    py::gil_scoped_acquire gil;
    try {
        const py::tuple parsed
            = py::module_::import("ast").attr("literal_eval")(py::str(("(" + read + ")").toStdString()));
        if (parsed.size() != 2 || fromPython(parsed[0]) != event.getType())
            KQtFuzz::fail("the type does not come back", describe(event, text));
        const py::dict values = parsed[1];
        if (int(values.size()) != event.params().size())
            KQtFuzz::fail("the number of parameters changed", describe(event, text));
        for (const auto &item : values) {
            const QString key = fromPython(item.first);
            if (!event.hasParam(key) || event.param(key) != fromPython(item.second))
                KQtFuzz::fail("a value does not come back unchanged", describe(event, text) + "\nkey: " + key);
        }
    } catch (const py::error_already_set &e) {
        KQtFuzz::fail(e.what(), describe(event, text));
    }
    KQ8BitText::setCodec(nullptr);
    return 0;
}
