#include "macro/scriptsource_p.h"

#include "app/kq8bittext.h"

#include <QRegularExpression>
#include <QStringDecoder>
#include <QTextCodec>

namespace {

const QByteArray kUtf8Bom("\xef\xbb\xbf");

// A line of nothing but blanks and maybe a comment.
bool isBlankOrComment(QByteArrayView line)
{
    const QByteArrayView code = line.trimmed();
    return code.isEmpty() || code.startsWith('#');
}

// The encoding a coding line names, or empty.
QByteArray declaredEncoding(QByteArrayView line)
{
    static const QRegularExpression cookie(QStringLiteral("^[ \\t\\f]*#.*?coding[:=][ \\t]*([-\\w.]+)"));
    const QRegularExpressionMatch match = cookie.match(QString::fromLatin1(line));
    return match.hasMatch() ? match.captured(1).toLatin1() : QByteArray();
}

// Python's own spelling of the names it reads itself.
QByteArray normalName(const QByteArray &name)
{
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
bool restIsUtf8(QFile &file)
{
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
    return chooseEncoding();
}

bool KQtScriptSource::chooseEncoding()
{
    const bool bom = m_file.peek(3) == kUtf8Bom;
    const qint64 start = bom ? 3 : 0;
    m_file.seek(start);
    const QByteArray first = m_file.readLine();
    QByteArray declared = declaredEncoding(first);
    if (declared.isEmpty() && isBlankOrComment(first))
        declared = declaredEncoding(m_file.readLine());
    declared = normalName(declared);

    QTextCodec *codec = nullptr;
    if (bom && !declared.isEmpty() && declared != "utf-8")
        return fail(QStringLiteral("encoding problem: %1 with BOM").arg(QString::fromLatin1(declared)));
    if (!declared.isEmpty()) {
        codec = QTextCodec::codecForName(declared);
        if (!codec)
            return fail(QStringLiteral("unknown encoding: %1").arg(QString::fromLatin1(declared)));
        m_encoding = QString::fromLatin1(declared);
    } else {
        m_file.seek(start);
        // An earlier version wrote recordings in its 8-bit codec.
        const bool utf8 = bom || restIsUtf8(m_file);
        codec = utf8 ? QTextCodec::codecForName("UTF-8") : KQ8BitText::codec();
        m_encoding = utf8 ? QStringLiteral("utf-8") : QString::fromLatin1(codec->name()).toLower();
    }
    m_decoder.reset(codec->makeDecoder(QTextCodec::IgnoreHeader));
    m_file.seek(start);
    return true;
}

bool KQtScriptSource::readLine(QString *line)
{
    if (m_split.isEmpty()) {
        if (!m_problem.isEmpty() || !m_file.isOpen() || m_file.atEnd())
            return false;
        QByteArray raw = m_file.readLine();
        if (raw.endsWith('\n'))
            raw.chop(1);
        if (raw.endsWith('\r'))
            raw.chop(1);
        const QString text = m_decoder->toUnicode(raw);
        if (m_decoder->hasFailure())
            return fail(QStringLiteral("line %1 is not valid %2").arg(m_lineNumber + 1).arg(m_encoding));
        // A lone CR ends a line too.
        m_split = text.split(QLatin1Char('\r'));
    }
    *line = m_split.takeFirst();
    ++m_lineNumber;
    return true;
}
