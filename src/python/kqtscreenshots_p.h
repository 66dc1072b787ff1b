// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include <QString>

class QObject;

// Pictures of widgets for scripts: a PNG of one widget, and its comparison
// with a baseline PNG.
namespace KQtScreenshots {

// Writes a PNG of the widget; empty on success, else why not.
QString save(QObject *target, const QString &fileName);

struct Comparison
{
    bool passed = false;
    double differingFraction = 0.0; // of all pixels
    QString message; // why it failed, or what was written
};

// Compares the widget's picture with `baseline`. Differing pixels are drawn
// red over a faded copy in "<baseline>-diff.png", and the picture taken is
// kept as "<baseline>-actual.png", whenever any pixel differs. It fails when
// the fraction of differing pixels exceeds `tolerance`, when the sizes
// differ, and when the baseline is missing (it is then written from the
// picture taken, for a person to check).
Comparison compare(QObject *target, const QString &baseline, double tolerance);

} // namespace KQtScreenshots
