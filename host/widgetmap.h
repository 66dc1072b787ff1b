// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include <QString>

// Writes where the named widgets, tabs, list and tree items and table cells
// of every visible window are on screen, so that a test driver can aim real
// window-system input (xdotool) at them. One "key<TAB>x<TAB>y" line per
// target (the centre, in screen coordinates), after a "generation N" line.
class WidgetMap
{
public:
    explicit WidgetMap(const QString &path);
    void write();

private:
    QString m_path;
    int m_generation = 0;
};
