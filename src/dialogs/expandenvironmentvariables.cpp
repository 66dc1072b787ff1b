// SPDX-License-Identifier: BSD-3-Clause
#include "expandenvironmentvariables.h"

#include "app/kq8bittext.h"
#include "kqtlogging.h"

#include <cstdlib>

namespace {

// Far more than any real path needs; reached only by self-references.
constexpr int kMaxSubstitutions = 256;

QString variableValue(const QString &name)
{
    // An empty name, as in "%%" or a lone "$", expands to nothing without reading the environment.
    if (name.isEmpty())
        return QString();
    const char *value = std::getenv(KQ8BitText::fromUnicode(name).constData());
    return value ? KQ8BitText::toUnicode(value) : QString();
}

int dollarNameEnd(const QString &text, int dollar)
{
    // The terminators are tried in priority order, not by nearest position. For "$A b/c", the "/"
    // at index 4 is found first, so the name is "A b".
    for (QChar end : { QLatin1Char('/'), QLatin1Char('\\'), QLatin1Char(' '), QLatin1Char('\t') }) {
        const int at = text.indexOf(end, dollar + 1);
        if (at >= 0)
            return at;
    }
    return text.size();
}

} // namespace

QString expandEnvironmentVariables(QString text)
{
    int budget = kMaxSubstitutions;
    while (budget > 0) {
        // Each pass searches again from the start, so a "%" brought in by a value is expanded too.
        // A "%" with no partner ends this pass.
        const int open = text.indexOf(QLatin1Char('%'));
        const int close = open < 0 ? -1 : text.indexOf(QLatin1Char('%'), open + 1);
        if (close < 0)
            break;
        // The replaced span includes both percent signs. For "%HOME%/x", open is 0 and close is 5,
        // so 6 characters are replaced by the value of "HOME".
        text.replace(open, close - open + 1, variableValue(text.mid(open + 1, close - open - 1)));
        --budget;
    }
    while (budget > 0) {
        const int dollar = text.indexOf(QLatin1Char('$'));
        if (dollar < 0)
            break;
        const int end = dollarNameEnd(text, dollar);
        // Every "$" is consumed, even one whose variable is unset. For "$HOME/x", dollar is 0 and
        // end is 5, so "$HOME" is replaced.
        text.replace(dollar, end - dollar, variableValue(text.mid(dollar + 1, end - dollar - 1)));
        --budget;
    }
    if (budget == 0)
        qCWarning(lcDialogs) << "environment variables refer to themselves; expansion stopped at" << text.left(200);
    return text;
}
