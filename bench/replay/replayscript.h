// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include <QFile>
#include <QString>
#include <QStringList>

// Reading and rewriting the recorded scripts the replay benchmarks play.

inline QString readText(const QString &fileName)
{
    QFile file(fileName);
    file.open(QIODevice::ReadOnly);
    return QString::fromLatin1(file.readAll());
}

inline void writeText(const QString &fileName, const QString &text)
{
    QFile file(fileName);
    file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    file.write(text.toLatin1());
}

inline int countEvents(const QString &script)
{
    return int(script.count(QLatin1String("#ENDEVENT")));
}

// The recorded script without pauses (the replay's pacing would sleep only
// for gaps anyway).
inline QString unpaced(const QString &recorded)
{
    QStringList lines = recorded.split(QLatin1Char('\n'));
    for (QString &line : lines) {
        if (line.startsWith(QLatin1String("'delay'")) || line.startsWith(QLatin1String(",'delay'")))
            line = line.left(line.indexOf(QLatin1String(":'")) + 2) + QLatin1String("0'");
    }
    return lines.join(QLatin1Char('\n'));
}
