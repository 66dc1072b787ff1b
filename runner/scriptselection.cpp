// SPDX-License-Identifier: BSD-3-Clause
#include "scriptselection.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSet>

#include <functional>

namespace ScriptSelection {

namespace {

// The cache file's name; the lock that rememberFailed takes is this name plus ".lock", so both
// change together.
const QString kLastFailedFile = QStringLiteral("lastfailed");
// Merging the failures takes a moment; a run that waits longer gives up.
constexpr int kLockWaitMs = 30000;

// A leaf of the tree: it only hands its word to the caller's predicate, so whether a word means
// part of a path or a marker is decided outside the tree.
class Word : public Expression
{
public:
    explicit Word(const QString &word)
        : m_word(word)
    {
    }
    bool matches(const std::function<bool(const QString &)> &wordMatches) const override { return wordMatches(m_word); }

private:
    QString m_word;
};

class Not : public Expression
{
public:
    explicit Not(std::shared_ptr<Expression> operand)
        : m_operand(std::move(operand))
    {
    }
    bool matches(const std::function<bool(const QString &)> &wordMatches) const override
    {
        return !m_operand->matches(wordMatches);
    }

private:
    std::shared_ptr<Expression> m_operand;
};

// One node serves both "and" and "or"; the built-in && and || short-circuit, so the right side is
// not asked when the left already decides.
class Binary : public Expression
{
public:
    Binary(bool isAnd, std::shared_ptr<Expression> left, std::shared_ptr<Expression> right)
        : m_and(isAnd)
        , m_left(std::move(left))
        , m_right(std::move(right))
    {
    }
    bool matches(const std::function<bool(const QString &)> &wordMatches) const override
    {
        return m_and ? m_left->matches(wordMatches) && m_right->matches(wordMatches)
                     : m_left->matches(wordMatches) || m_right->matches(wordMatches);
    }

private:
    bool m_and;
    std::shared_ptr<Expression> m_left;
    std::shared_ptr<Expression> m_right;
};

// or-expression := and-expression ("or" and-expression)*
// and-expression := not-expression ("and" not-expression)*
// not-expression := "not" not-expression | "(" or-expression ")" | word
class Parser
{
public:
    // Each parenthesis is a token of its own, and any run of other non-space characters is one
    // word, so "not(slow or gui)" gives "not", "(", "slow", "or", "gui", ")".
    explicit Parser(const QString &text)
    {
        static const QRegularExpression token(QStringLiteral("\\(|\\)|[^\\s()]+"));
        for (auto it = token.globalMatch(text); it.hasNext();)
            m_tokens.append(it.next().captured());
    }

    std::shared_ptr<Expression> parse(QString *error)
    {
        // Text of only whitespace yields no tokens either and is reported as empty.
        if (m_tokens.isEmpty()) {
            *error = QStringLiteral("the expression is empty");
            return nullptr;
        }
        std::shared_ptr<Expression> expression = orExpression();
        // Leftover tokens after a whole or-expression mean a stray ")" or two words in a row:
        // "slow gui" parses "slow" and then reports "gui" as unexpected.
        if (m_problem.isEmpty() && m_next < m_tokens.size())
            m_problem = QStringLiteral("unexpected \"%1\"").arg(m_tokens.at(m_next));
        // Only the first problem found is reported; the partly built tree is dropped and null
        // returned.
        if (!m_problem.isEmpty()) {
            *error = m_problem;
            return nullptr;
        }
        return expression;
    }

private:
    // Tokens compare exactly, so keywords are case-sensitive and "AND" is an ordinary word.
    bool accept(const QString &token)
    {
        if (m_next < m_tokens.size() && m_tokens.at(m_next) == token) {
            ++m_next;
            return true;
        }
        return false;
    }

    // The loops build left-leaning trees, "a or b or c" as ((a or b) or c); each operand of "or"
    // is a whole and-expression, so "a or b and c" means a or (b and c).
    std::shared_ptr<Expression> orExpression()
    {
        std::shared_ptr<Expression> left = andExpression();
        // Once a problem is recorded the loops consume no more operators, so the parse unwinds
        // without piling up further messages.
        while (m_problem.isEmpty() && accept(QStringLiteral("or")))
            left = std::make_shared<Binary>(false, left, andExpression());
        return left;
    }

    std::shared_ptr<Expression> andExpression()
    {
        std::shared_ptr<Expression> left = notExpression();
        while (m_problem.isEmpty() && accept(QStringLiteral("and")))
            left = std::make_shared<Binary>(true, left, notExpression());
        return left;
    }

    std::shared_ptr<Expression> notExpression()
    {
        // Recursive, so "not not slow" nests two Not nodes.
        if (accept(QStringLiteral("not")))
            return std::make_shared<Not>(notExpression());
        if (accept(QStringLiteral("("))) {
            std::shared_ptr<Expression> inner = orExpression();
            // A missing ")" is reported unless a problem inside the parentheses was already
            // recorded.
            if (!accept(QStringLiteral(")")) && m_problem.isEmpty())
                m_problem = QStringLiteral("a \"(\" is not closed");
            return inner;
        }
        // These tokens cannot begin a word; "not" and "(" were already consumed above and never
        // reach this check.
        static const QSet<QString> reserved { QStringLiteral("and"), QStringLiteral("or"), QStringLiteral(")") };
        if (m_next >= m_tokens.size() || reserved.contains(m_tokens.at(m_next))) {
            if (m_problem.isEmpty())
                m_problem = m_next >= m_tokens.size()
                    ? QStringLiteral("it ends where a word is expected")
                    : QStringLiteral("\"%1\" where a word is expected").arg(m_tokens.at(m_next));
            // An empty Word is returned instead of null so the nodes built above always hold an
            // operand; parse throws the whole tree away once m_problem is set.
            return std::make_shared<Word>(QString());
        }
        return std::make_shared<Word>(m_tokens.at(m_next++));
    }

    QStringList m_tokens;
    int m_next = 0;
    QString m_problem;
};

} // namespace

std::shared_ptr<Expression> Expression::parse(const QString &text, QString *error)
{
    return Parser(text).parse(error);
}

bool keywordMatches(const Expression &expression, const QString &script)
{
    // A word matches anywhere in the path, ignoring case: "-k gui" picks both "tests/GuiEditor.py"
    // and "tests/plugin_guide.py".
    return expression.matches([&script](const QString &word) { return script.contains(word, Qt::CaseInsensitive); });
}

bool markersMatch(const Expression &expression, const QStringList &markers)
{
    // Markers compare whole and with case, so "Slow" does not match a "slow" marker.
    return expression.matches([&markers](const QString &word) { return markers.contains(word); });
}

QStringList markersOf(const QString &script)
{
    QFile file(script);
    // An unreadable script has no markers: -m "not slow" selects it, -m "slow" does not.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    static const QRegularExpression declaration(QStringLiteral("^#\\s*markers:\\s*(.*)$"));
    QStringList markers;
    // Several "# markers:" lines add up; a shebang or any other comment line keeps the header
    // going.
    while (!file.atEnd()) {
        // Trimmed first, so an indented "#" line still counts as header.
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        if (line.isEmpty())
            continue;
        if (!line.startsWith(QLatin1Char('#')))
            break; // the header ends with the first statement
        if (const QRegularExpressionMatch match = declaration.match(line); match.hasMatch())
            markers += match.captured(1).split(QRegularExpression(QStringLiteral("[,\\s]+")), Qt::SkipEmptyParts);
    }
    return markers;
}

namespace {

// The cache keeps plain files only: a FIFO would hang the run, and a link
// or device may be anyone's.
bool isPlainFile(const QString &path)
{
    const QFileInfo info(path);
    // isFile follows links, so a link to a regular file passes it; isSymLink is what refuses the
    // link.
    return info.isFile() && !info.isSymLink();
}

} // namespace

QStringList lastFailed(const QString &cacheDir)
{
    const QString path = QDir(cacheDir).filePath(kLastFailedFile);
    QFile file(path);
    // A missing, non-plain or unreadable file reads as no failures at all.
    if (!isPlainFile(path) || !file.open(QIODevice::ReadOnly))
        return {};
    // One path per line; empty lines drop, so the final newline rememberFailed writes adds no
    // entry.
    return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

bool rememberFailed(const QString &cacheDir, const QStringList &played, const QStringList &failed, QString *error)
{
    if (!QDir().mkpath(cacheDir)) {
        *error = QStringLiteral("cannot keep the failed scripts in %1: the folder cannot be made").arg(cacheDir);
        return false;
    }
    // Runs that share the folder (shards of one suite) each merge their
    // failures into what the others kept: one at a time, or the last one
    // would drop the others'. A lock whose holder died is taken over.
    const QString lockPath = QDir(cacheDir).filePath(kLastFailedFile + QStringLiteral(".lock"));
    QLockFile lock(lockPath);
    // On failure nothing is written; on every return below `lock` is released as it goes out of
    // scope.
    if (!lock.tryLock(kLockWaitMs)) {
        *error = QStringLiteral("cannot keep the failed scripts in %1: another run holds %2 for more than %3 s")
                     .arg(cacheDir, lockPath)
                     .arg(kLockWaitMs / 1000);
        return false;
    }
    const QSet<QString> playedNow(played.begin(), played.end());
    QStringList kept;
    const QStringList before = lastFailed(cacheDir);
    // Entries of scripts played now are replaced: before {a, b}, played {a, c}, failed {c} keeps b
    // and adds c, so the file holds b and c.
    for (const QString &script : before) {
        if (!playedNow.contains(script))
            kept.append(script);
    }
    kept += failed;
    // Sorted so the same set gives the same file whatever order the runs finish in;
    // removeDuplicates leaves each script once.
    kept.sort();
    kept.removeDuplicates();
    // Like .pytest_cache, the folder keeps itself out of version control.
    const QString ignore = QDir(cacheDir).filePath(QStringLiteral(".gitignore"));
    if (!QFile::exists(ignore)) {
        QFile file(ignore);
        // NewOnly fails if another run made the file since the check, so an existing .gitignore is
        // never overwritten; a failed write here is ignored.
        if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            file.write("# Made by kqt-run: the failures of the last run, for --lf and --ff.\n*\n");
    }
    const QString path = QDir(cacheDir).filePath(kLastFailedFile);
    const QFileInfo info(path);
    // exists() follows links and is false for a dangling one, so isSymLink is checked too; a link,
    // folder or other non-plain entry in the file's place is refused, while a missing file is
    // created.
    if ((info.exists() || info.isSymLink()) && !isPlainFile(path)) {
        *error = QStringLiteral("cannot keep the failed scripts in %1: it is no regular file").arg(path);
        return false;
    }
    // QSaveFile writes a temporary file and moves it into place on commit, so a reader sees the
    // old list or the new one, never half of it.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write((kept.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8()) < 0
        || !file.commit()) {
        *error = QStringLiteral("cannot keep the failed scripts in %1: %2").arg(cacheDir, file.errorString());
        return false;
    }
    return true;
}

} // namespace ScriptSelection
