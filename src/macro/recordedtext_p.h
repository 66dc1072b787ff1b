// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include <QByteArray>

#include "kqt_export.h"

class macroplayEvent;

// The text of a recorded script: its header, one numbered block per event,
// and its last line. The recorder, regeneration and the tests that make
// scripts all write this one text.
namespace KQtRecordedText {

KQT_TESTS_EXPORT QByteArray header();
// Whether a file that begins with `start` is a recorded script, as the
// recorder or the readable conversion wrote it (both begin with the header),
// or empty: one that a new recording may replace.
KQT_TESTS_EXPORT bool mayBeReplaced(const QByteArray &start);
// One numbered event block, built whole in one buffer so that it is written
// whole.
KQT_TESTS_EXPORT QByteArray eventBlock(const macroplayEvent &event, int number);
KQT_TESTS_EXPORT QByteArray footer();

} // namespace KQtRecordedText
