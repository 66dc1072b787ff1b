#include "scriptsuite.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QSet>

#include <algorithm>

namespace ScriptSuite {

QStringList collect(const QStringList &inputs, QStringList *missing)
{
    QStringList scripts;
    for (const QString &input : inputs) {
        const QFileInfo info(input);
        if (info.isFile()) {
            scripts.append(QDir::cleanPath(input));
        } else if (info.isDir()) {
            QDirIterator it(input, { QStringLiteral("*.py") }, QDir::Files, QDirIterator::Subdirectories);
            while (it.hasNext())
                scripts.append(QDir::cleanPath(it.next()));
        } else {
            missing->append(input);
        }
    }
    std::sort(scripts.begin(), scripts.end());
    // The same file named twice (as a file and inside a folder, or by two
    // spellings) plays once.
    QSet<QString> seen;
    QStringList unique;
    for (const QString &script : std::as_const(scripts)) {
        const QString canonical = QFileInfo(script).canonicalFilePath();
        if (!seen.contains(canonical)) {
            seen.insert(canonical);
            unique.append(script);
        }
    }
    return unique;
}

QStringList shard(const QStringList &scripts, int index, int count)
{
    QStringList part;
    for (int i = index; i < scripts.size(); i += count)
        part.append(scripts.at(i));
    return part;
}

} // namespace ScriptSuite
