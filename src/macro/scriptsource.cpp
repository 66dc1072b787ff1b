// SPDX-License-Identifier: BSD-3-Clause
#include "macro/scriptsource_p.h"

#include "app/kq8bittext.h"

#include <QStringDecoder>
#include <QTextCodec>

#include <cctype>
#include <cstring>

namespace {

// Compared with the first three bytes of the file; when they match they are skipped.
const QByteArray kUtf8Bom("\xef\xbb\xbf");

// A line of nothing but blanks and maybe a comment.
bool isBlankOrComment(QByteArrayView line)
{
    // Only such a first line lets the second line declare the encoding.
    const QByteArrayView code = line.trimmed();
    return code.isEmpty() || code.startsWith('#');
}

// The encoding a coding line names, or empty: what Python's
// ^[ \t\f]*#.*?coding[:=][ \t]*([-\w.]+) finds in it.
QByteArray declaredEncoding(QByteArrayView line)
{
    // Leading spaces, tabs and form feeds are skipped, then a '#' must follow; "# -*- coding:
    // latin-1 -*-" yields "latin-1".
    qsizetype at = 0;
    while (at < line.size() && (line[at] == ' ' || line[at] == '\t' || line[at] == '\f'))
        ++at;
    if (at >= line.size() || line[at] != '#')
        return QByteArray();
    const auto isNameChar = [](char c) { return std::isalnum(uchar(c)) || c == '_' || c == '-' || c == '.'; };
    // Every occurrence is tried: in "# encoding is coding=cp1252" the one inside "encoding" is
    // followed by a space and skipped, and the next gives "cp1252".
    for (qsizetype coding = line.indexOf("coding", at); coding >= 0; coding = line.indexOf("coding", coding + 1)) {
        qsizetype name = coding + 6;
        if (name >= line.size() || (line[name] != ':' && line[name] != '='))
            continue;
        ++name;
        while (name < line.size() && (line[name] == ' ' || line[name] == '\t'))
            ++name;
        qsizetype end = name;
        while (end < line.size() && isNameChar(line[end]))
            ++end;
        if (end > name)
            return line.sliced(name, end - name).toByteArray();
    }
    return QByteArray();
}

// Python's own spelling of the names it reads itself.
QByteArray normalName(const QByteArray &name)
{
    // Lower-cased with '_' turned into '-', and matched whole or as a prefix followed by '-':
    // "UTF_8_sig" becomes "utf-8-sig" and gives "utf-8", "Latin_1" gives "iso-8859-1"; any other
    // name comes back as written.
    const QByteArray lower = name.toLower().replace('_', '-');
    const auto named = [&lower](const char *what) {
        const QByteArrayView spelled(what);
        return lower == spelled || lower.startsWith(spelled.toByteArray() + '-');
    };
    if (named("utf-8"))
        return "utf-8";
    if (named("latin-1") || named("iso-8859-1") || named("iso-latin-1"))
        return "iso-8859-1";
    return name;
}

// Whether the rest of the file is valid UTF-8, read in pieces.
bool restIsUtf8(QIODevice &file)
{
    // A stateful decoder, so a character split between two 64 KiB pieces is not an error; the file
    // is consumed and the caller seeks back.
    QStringDecoder decoder(QStringDecoder::Utf8);
    while (!file.atEnd()) {
        const QByteArray piece = file.read(1 << 16);
        if (piece.isEmpty())
            break;
        const QString decoded = decoder.decode(piece); // decodes only when taken as a QString
        if (decoder.hasError())
            return false;
    }
    return true;
}

// `raw` widened into `*line`, in its room, when it is all ASCII.
bool widenAscii(QByteArrayView raw, QString *line)
{
    const QLatin1StringView text(raw.data(), raw.size());
    if (!QtPrivate::isAscii(text))
        return false;
    // Resizing to zero keeps the string's room, so each line reuses it.
    line->resize(0);
    line->append(text);
    return true;
}

} // namespace

KQtScriptSource::KQtScriptSource() = default;
KQtScriptSource::~KQtScriptSource() = default;

bool KQtScriptSource::fail(const QString &problem)
{
    m_problem = problem;
    return false;
}

bool KQtScriptSource::open(const QString &fileName)
{
    m_file.setFileName(fileName);
    m_lineNumber = 0;
    m_split.clear();
    m_problem.clear();
    if (!m_file.open(QIODevice::ReadOnly))
        return fail(m_file.errorString());
    m_text = &m_file;
    // A pipe cannot seek, and chooseEncoding() seeks back more than once, so its whole content is
    // read into a buffer first.
    if (m_file.isSequential()) {
        m_piped.close();
        m_piped.setData(m_file.readAll());
        m_piped.open(QIODevice::ReadOnly);
        m_text = &m_piped;
    }
    return chooseEncoding();
}

bool KQtScriptSource::chooseEncoding()
{
    const bool bom = m_text->peek(3) == kUtf8Bom;
    const qint64 start = bom ? 3 : 0;
    m_text->seek(start);
    const QByteArray first = m_text->readLine();
    QByteArray declared = declaredEncoding(first);
    // As Python does, a second line is looked at only when the first is blank or a comment.
    if (declared.isEmpty() && isBlankOrComment(first))
        declared = declaredEncoding(m_text->readLine());
    declared = normalName(declared);

    QTextCodec *codec = nullptr;
    // A BOM means UTF-8, so any other declared encoding is refused.
    if (bom && !declared.isEmpty() && declared != "utf-8")
        return fail(QStringLiteral("encoding problem: %1 with BOM").arg(QString::fromLatin1(declared)));
    if (!declared.isEmpty()) {
        codec = QTextCodec::codecForName(declared);
        if (!codec)
            return fail(QStringLiteral("unknown encoding: %1").arg(QString::fromLatin1(declared)));
        m_encoding = QString::fromLatin1(declared);
    } else {
        m_text->seek(start);
        // An earlier version wrote recordings in its 8-bit codec.
        const bool utf8 = bom || restIsUtf8(*m_text);
        codec = utf8 ? QTextCodec::codecForName("UTF-8") : KQ8BitText::codec();
        m_encoding = utf8 ? QStringLiteral("utf-8") : QString::fromLatin1(codec->name()).toLower();
    }
    m_decoder.reset(codec->makeDecoder(QTextCodec::IgnoreHeader));
    const int mib = codec->mibEnum();
    // In these two codecs ASCII bytes are their own characters, which lets readLine() widen ASCII
    // lines without the decoder.
    m_asciiIsLatin1 = mib == 106 || mib == 4; // UTF-8, ISO-8859-1
    m_text->seek(start);
    m_buffer.clear();
    m_next = 0;
    return true;
}

// The view points into m_buffer and stays valid only until the next call; the search resumes where
// the last one stopped, so no byte is scanned twice.
bool KQtScriptSource::nextRawLine(QByteArrayView *line)
{
    constexpr qint64 kPiece = 1 << 16;
    qsizetype searched = m_next;
    for (;;) {
        const char *start = m_buffer.constData() + searched;
        const auto *feed = static_cast<const char *>(std::memchr(start, '\n', size_t(m_buffer.size() - searched)));
        if (feed) {
            const qsizetype end = feed - m_buffer.constData();
            *line = QByteArrayView(m_buffer.constData() + m_next, end - m_next);
            m_next = end + 1;
            return true;
        }
        // Keep the line begun, drop what was read before it, read on.
        m_buffer.remove(0, m_next);
        searched = m_buffer.size();
        m_next = 0;
        const qsizetype had = m_buffer.size();
        m_buffer.resize(had + kPiece);
        const qint64 got = m_text->read(m_buffer.data() + had, kPiece);
        m_buffer.resize(had + qMax<qint64>(got, 0));
        // At the end of input what is left is the last line; the following call finds the buffer
        // empty and returns false.
        if (got <= 0) {
            if (m_buffer.isEmpty())
                return false;
            *line = QByteArrayView(m_buffer.constData(), m_buffer.size()); // the last line, without LF
            m_next = m_buffer.size();
            return true;
        }
    }
}

bool KQtScriptSource::readLine(QString *line)
{
    if (m_split.isEmpty()) {
        QByteArrayView raw;
        // Once a problem is recorded, no further line is given.
        if (!m_problem.isEmpty() || !m_text->isOpen() || !nextRawLine(&raw))
            return false;
        // A CR just before the LF is dropped, so CRLF files read like LF ones.
        if (raw.endsWith('\r'))
            raw.chop(1);
        bool hasCr = false;
        if (m_asciiIsLatin1 && widenAscii(raw, line)) {
            hasCr = raw.contains('\r');
        } else {
            *line = m_decoder->toUnicode(raw.data(), int(raw.size()));
            // The line number reported is the one this line would have had.
            if (m_decoder->hasFailure())
                return fail(QStringLiteral("line %1 is not valid %2").arg(m_lineNumber + 1).arg(m_encoding));
            hasCr = line->contains(QLatin1Char('\r'));
        }
        // A lone CR ends a line too.
        if (!hasCr) {
            ++m_lineNumber;
            return true;
        }
        // "a\rb" becomes "a" now and "b" on the next call, each counted as a line.
        m_split = line->split(QLatin1Char('\r'));
    }
    *line = m_split.takeFirst();
    ++m_lineNumber;
    return true;
}
