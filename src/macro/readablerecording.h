// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include <QString>

#include "kqt_export.h"

// Converts a recording into its readable form: one call of the `kqt`
// module per user action, on targets named by an object map, with the code
// between the recorded blocks kept as it is.
//
// The widget kinds decide what the events of one action read as
// (KQWidgetKind::readableAction); key presses become typed text and key
// sequences, and where a run of keys ended, the value the recording checks
// there becomes a kqt.verify; moves, focus and activation events are left
// out, but a window that opened before an action elsewhere is waited for,
// and a hover just before a click on another widget is kept. Events no kind
// reads, and a click on a widget whose kind is unknown, stay as they were
// recorded (one macroplay.event call a line), under a comment saying why.
// Only recorded facts are used: the application need not run. Recorded
// blocks are taken as blocks wherever they stand (a block written inside a
// triple-quoted string of the code around it would be converted too).
class KQT_EXPORT KQtReadableRecording
{
public:
    struct Result
    {
        bool converted = false;
        QString problem;
        int recordedLines = 0;
        int readableLines = 0;
        int calls = 0;
        int keptEvents = 0;
        int newMapEntries = 0;
    };

    // Reads `recording`, writes `output` and the object map `mapFile`
    // (merged into when it exists). The script imports the map by its
    // module name, from the script's own folder, where a played script
    // finds it; a map elsewhere is added to sys.path by the script.
    // Refuses to convert when two of the three names lead to one file.
    static Result convert(const QString &recording, const QString &output, const QString &mapFile);

    // Whether two names lead to one file, through links or `..`, whether it
    // exists yet or not.
    static bool sameFile(const QString &first, const QString &second);
};
