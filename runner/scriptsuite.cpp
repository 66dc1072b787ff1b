// SPDX-License-Identifier: BSD-3-Clause
#include "scriptsuite.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QStringDecoder>

#include <algorithm>
#include <dirent.h>

namespace ScriptSuite {

const QString kDefaultPattern = QStringLiteral("*.py");

namespace {

// Recursive search that fills *collected, which must outlive the walk; `pattern` is the compiled
// wildcard and `patternText` its text for messages.
struct Walk
{
    QRegularExpression pattern;
    QString patternText;
    Collected *collected;

    void skip(const QString &path, const QString &reason) { collected->skipped.append({ path, reason }); }

    void folder(const QString &dir)
    {
        // Hidden and system entries are listed so they can be reported as skipped rather than
        // silently left out; QDir::Name keeps the order stable.
        const QFileInfoList entries = QDir(dir).entryInfoList(
            QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
        for (const QFileInfo &entry : entries) {
            const QString name = entry.fileName();
            const QString path = dir + QLatin1Char('/') + name;
            const bool hidden = name.startsWith(QLatin1Char('.'));
            if (entry.isDir()) {
                // isDir follows links, so a link to a folder lands here and is reported, never
                // entered, which also keeps a link cycle from recursing forever.
                if (entry.isSymLink())
                    skip(path, QStringLiteral("a link to a folder, not followed"));
                else if (hidden)
                    skip(path, QStringLiteral("a hidden folder, not searched"));
                else
                    folder(path);
                continue;
            }
            const bool matches = pattern.match(name).hasMatch();
            // With --pattern "test_*.py", "helper.py" is reported as not matching while
            // "notes.txt" is passed over silently.
            if (!matches && !name.endsWith(QLatin1String(".py")))
                continue;
            // exists() follows links, so false here means a link whose target is gone.
            if (!entry.exists())
                skip(path, QStringLiteral("a broken link"));
            else if (hidden)
                skip(path, QStringLiteral("a hidden file (name it to play it)"));
            else if (!matches)
                skip(path, QStringLiteral("does not match --pattern %1").arg(patternText));
            else
                collected->scripts.append(path);
        }
        // Names Qt could not decode are listed after the sorted entries of this folder.
        undecodableNames(dir);
    }

    // Qt leaves out names that are not valid UTF-8 (it could not open them
    // again); they are read here to be listed, shown with U+FFFD.
    void undecodableNames(const QString &dir)
    {
        DIR *stream = ::opendir(QFile::encodeName(dir).constData());
        if (!stream)
            return;
        while (const dirent *entry = ::readdir(stream)) {
            const QByteArray raw(entry->d_name);
            // A fresh decoder per name keeps hasError about this name alone.
            QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
            const QString name = utf8.decode(raw);
            if (!utf8.hasError())
                continue;
            // Folders count by d_type; on a file system that reports DT_UNKNOWN, such a folder is
            // listed only if its name matches.
            if (pattern.match(name).hasMatch() || name.endsWith(QLatin1String(".py")) || entry->d_type == DT_DIR)
                skip(dir + QLatin1Char('/') + name, QStringLiteral("its name is not valid UTF-8"));
        }
        ::closedir(stream);
    }
};

} // namespace

Collected collect(const QStringList &inputs, const QString &pattern)
{
    Collected collected;
    // Case-sensitive: with --pattern "*.PY", "a.py" is reported as not matching.
    Walk walk { QRegularExpression::fromWildcard(pattern, Qt::CaseSensitive), pattern, &collected };
    for (const QString &input : inputs) {
        const QFileInfo info(input);
        // A file named directly plays whatever its name or hiddenness; only files found inside
        // folders are filtered.
        if (info.isFile())
            collected.scripts.append(QDir::cleanPath(input));
        else if (info.isDir())
            walk.folder(QDir::cleanPath(input));
        else
            collected.missing.append(input);
    }
    QStringList &scripts = collected.scripts;
    // Sorted before the duplicates go, so of two spellings of one file the one sorting first is
    // kept.
    std::sort(scripts.begin(), scripts.end());
    // The same file named twice (as a file and inside a folder, or by two
    // spellings) plays once.
    QSet<QString> seen;
    QStringList unique;
    for (const QString &script : std::as_const(scripts)) {
        // canonicalFilePath resolves links and "..", so "a/../b/t.py" and "b/t.py" count as one
        // file.
        const QString canonical = QFileInfo(script).canonicalFilePath();
        if (!seen.contains(canonical)) {
            seen.insert(canonical);
            unique.append(script);
        }
    }
    scripts = unique;
    return collected;
}

QStringList shard(const QStringList &scripts, int index, int count)
{
    QStringList part;
    // Round-robin: five scripts over two shards give index 0 the scripts 0, 2, 4 and index 1 the
    // scripts 1, 3.
    for (int i = index; i < scripts.size(); i += count)
        part.append(scripts.at(i));
    return part;
}

// Every shard computes the same greedy assignment, heaviest script first onto the least-loaded
// shard, and keeps only its own part; a script with no known time weighs the mean of the known
// ones, or 1 s when none is known.
QStringList balancedShard(const QStringList &scripts, const QHash<QString, double> &seconds, int index, int count)
{
    double known = 0;
    int knownCount = 0;
    for (const QString &script : scripts) {
        if (seconds.contains(script)) {
            known += seconds.value(script);
            ++knownCount;
        }
    }
    const double fallback = knownCount > 0 ? known / knownCount : 1.0;
    struct Item
    {
        QString script;
        double seconds;
    };
    std::vector<Item> items;
    for (const QString &script : scripts)
        items.push_back({ script, seconds.value(script, fallback) });
    std::sort(items.begin(), items.end(), [](const Item &a, const Item &b) {
        return a.seconds != b.seconds ? a.seconds > b.seconds : a.script < b.script;
    });
    std::vector<double> load(size_t(count), 0.0);
    QSet<QString> mine;
    for (const Item &item : items) {
        // min_element returns the first of equal loads, so ties go to the lower index: times 4, 3,
        // 2, 1 over two shards put 4 and 1 on shard 0, and 3 and 2 on shard 1.
        const auto lightest = std::min_element(load.begin(), load.end());
        *lightest += item.seconds;
        if (lightest - load.begin() == index)
            mine.insert(item.script);
    }
    QStringList part;
    // The part comes back in the input order, not sorted by time.
    for (const QString &script : scripts) {
        if (mine.contains(script))
            part.append(script);
    }
    return part;
}

} // namespace ScriptSuite
