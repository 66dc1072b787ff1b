// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include <QString>

// Text from outside (file names, host output) made safe to show: control
// characters could rewrite a terminal line or break an XML file, so they
// become visible escapes ("\x1b", "\u0085").
namespace DisplayText {

enum Layout {
    OneLine, // names: line breaks and tabs are escaped too
    KeepLayout // bodies: line breaks and tabs stay
};

QString escaped(const QString &text, Layout layout = OneLine);

// A name as a terminal shows it: escaped, and when longer than a line, its
// start and end with its length between ("a/very/lo…/test_x.py [40000
// characters]"), so a line of output stays a line.
QString name(const QString &text);

} // namespace DisplayText
