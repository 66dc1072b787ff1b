// SPDX-License-Identifier: BSD-3-Clause
#include "macro/recordedtext_p.h"

#include "eventrecord/macroplayevent.h"

#include <algorithm>
#include <charconv>

namespace {

// Opens and closes the header's title line; header() uses it on both sides.
const char kDashLine[] = "# --------------------------------------------------------------\n";

} // namespace

namespace KQtRecordedText {

QByteArray header()
{
    return QByteArray(kDashLine) + "# MACROPLAY RECORDED SCRIPT VERSION 1.00\n" + kDashLine + "\n\n";
}

// Whitespace-only text counts as empty, and the header is sought only in the first 512 bytes.
bool mayBeReplaced(const QByteArray &start)
{
    // Any version of the header, with the line ends an editor saved.
    return start.trimmed().isEmpty() || start.left(512).contains("# MACROPLAY RECORDED SCRIPT VERSION");
}

QByteArray eventBlock(const macroplayEvent &event, int number)
{
    static const char headStart[] = "#------------------- EVENT ";
    static const char headEnd[] = " -------------------\nmacroplay.event(";
    static const char tail[] = ")\n#ENDEVENT\n\n";
    char digits[16];
    const qsizetype width = std::to_chars(digits, digits + sizeof digits, number).ptr - digits;
    // Pads the number to eight digits: 42 gives width 2 and zeros 6, so "00000042"; numbers of
    // eight or more digits get no padding.
    const qsizetype zeros = qMax<qsizetype>(0, 8 - width);
    // Made of '0's, so that the number's padding is already in place.
    QByteArray block(qsizetype(sizeof headStart - 1) + zeros + width + qsizetype(sizeof headEnd - 1), '0');
    // Skips over the zeros already in the buffer instead of writing them.
    char *out = std::copy_n(headStart, sizeof headStart - 1, block.data()) + zeros;
    std::copy_n(headEnd, sizeof headEnd - 1, std::copy_n(digits, width, out));
    // The event's formatted text becomes the arguments of macroplay.event( opened by headEnd, and
    // tail closes the call.
    event.appendFormattedAscii(block);
    block.append(tail, qsizetype(sizeof tail - 1));
    return block;
}

QByteArray footer()
{
    return QByteArrayLiteral("macroplay.stop()\n");
}

} // namespace KQtRecordedText
