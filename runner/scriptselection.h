// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

// Choosing scripts the way pytest users do: -k by words of the path, -m by
// the markers a script declares, --lf/--ff from the last run's failures.
namespace ScriptSelection {

// An expression of pytest's -k and -m: words joined by "and", "or", "not"
// and parentheses. What a word means is the caller's: a part of the path
// for -k, a marker's name for -m.
class Expression
{
public:
    // Null with *error for a malformed expression.
    static std::shared_ptr<Expression> parse(const QString &text, QString *error);
    virtual ~Expression() = default;
    virtual bool matches(const std::function<bool(const QString &word)> &wordMatches) const = 0;
};

// -k: a word matches when the script's path holds it, ignoring case.
bool keywordMatches(const Expression &expression, const QString &script);
// -m: a word matches when it is one of the script's markers.
bool markersMatch(const Expression &expression, const QStringList &markers);

// The markers a script declares in its leading comment block, on a line
// "# markers: slow, smoke" (commas or spaces between names).
QStringList markersOf(const QString &script);

// The scripts that did not pass in the last run, as kept in `cacheDir`.
QStringList lastFailed(const QString &cacheDir);
// Keeps what did not pass in this run for --lf and --ff: `failed` replaces
// the entries of the scripts that played (`played`), others stay.
bool rememberFailed(const QString &cacheDir, const QStringList &played, const QStringList &failed, QString *error);

} // namespace ScriptSelection
