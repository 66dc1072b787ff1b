// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QFile>
#include <QString>

#include <memory>

#include "kqt_export.h"

class QTextDecoder;

// The text of a script file as Python reads it, one line at a time, so that
// a script of any length is read in constant memory:
// - UTF-8 unless a coding line (PEP 263, on line 1, or on line 2 after a
//   comment or blank line) names another encoding; a UTF-8 byte order mark
//   is skipped;
// - a file that is not valid UTF-8 and declares nothing (a recording of an
//   earlier version, with raw 8-bit text) is read with the library's 8-bit
//   codec, Latin-1 unless the application runs in Japanese mode;
// - lines end at LF, CRLF or a lone CR, as Python counts them.
class KQT_TESTS_EXPORT KQtScriptSource
{
public:
    KQtScriptSource();
    ~KQtScriptSource();
    KQtScriptSource(const KQtScriptSource &) = delete;
    KQtScriptSource &operator=(const KQtScriptSource &) = delete;

    // False with problem() when the file cannot be opened, or declares an
    // encoding that cannot be read.
    bool open(const QString &fileName);
    // The next line without its line end; false at the end of the file, or
    // with problem() set at a line that is not valid in the declared
    // encoding.
    bool readLine(QString *line);
    // The number of the line read last, from 1.
    int lineNumber() const { return m_lineNumber; }
    // Why the file cannot be read further, or empty.
    QString problem() const { return m_problem; }
    // The encoding the text is read in ("utf-8", "iso-8859-1", ...).
    QString encoding() const { return m_encoding; }
    // The open file's descriptor, or -1.
    int handle() const { return m_file.isOpen() ? m_file.handle() : -1; }

private:
    bool chooseEncoding();
    bool fail(const QString &problem);
    // The next line's bytes without its LF; false at the end of the file.
    bool nextRawLine(QByteArrayView *line);

    QFile m_file;
    // What the text is read from: the file, or, for a pipe (which cannot
    // be read twice), all it gave, in memory.
    QBuffer m_piped;
    QIODevice *m_text = &m_file;
    // What has been read of the file, and where the next line starts.
    QByteArray m_buffer;
    qsizetype m_next = 0;
    std::unique_ptr<QTextDecoder> m_decoder;
    // Whether a line of ASCII is its bytes as they stand (UTF-8, Latin-1).
    bool m_asciiIsLatin1 = false;
    QString m_encoding;
    // Lines that one raw line held (cut at lone CRs), not yet handed out.
    QStringList m_split;
    int m_lineNumber = 0;
    QString m_problem;
};
