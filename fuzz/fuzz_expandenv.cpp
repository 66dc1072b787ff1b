// SPDX-License-Identifier: BSD-3-Clause
// %NAME% and $NAME expansion of file dialog paths with arbitrary text and
// arbitrary variables, self-references and mutual references included.
//
// Input: the first line is the text to expand; every further line NAME=VALUE
// sets a variable for this input (names of letters, digits and "_" that the
// process environment does not already hold; they are removed afterwards).
// Checks: the expansion ends, and text without "%" or "$" comes back as it is.
#include "fuzzapp.h"

#include "dialogs/expandenvironmentvariables.h"

#include <QRegularExpression>
#include <QStringList>

#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    qputenv("QT_LOGGING_RULES", "kqt.*.warning=false");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const QRegularExpression validName(QStringLiteral("^[A-Za-z0-9_]{1,16}$"));
    const QStringList lines = KQtFuzz::latin1(data, size).split(QLatin1Char('\n'));
    QList<QByteArray> set;
    for (int i = 1; i < lines.size(); ++i) {
        const int equals = lines.at(i).indexOf(QLatin1Char('='));
        const QString name = lines.at(i).left(equals);
        if (equals < 0 || !validName.match(name).hasMatch())
            continue;
        const QByteArray key = name.toLatin1();
        if (!set.contains(key) && qEnvironmentVariableIsSet(key.constData()))
            continue; // the process's own variables stay as they are
        setenv(key.constData(), lines.at(i).mid(equals + 1).toLatin1().constData(), 1);
        set.append(key);
    }

    const QString text = lines.first();
    const QString expanded = expandEnvironmentVariables(text);
    if (!text.contains(QLatin1Char('%')) && !text.contains(QLatin1Char('$')) && expanded != text)
        KQtFuzz::fail("text without references changed", text + QStringLiteral("\n->\n") + expanded);

    for (const QByteArray &key : set)
        unsetenv(key.constData());
    return 0;
}
