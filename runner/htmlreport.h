// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include "scriptresult.h"

#include <QString>

// One self-contained HTML page for people: its styles and its one script
// (the text filter and the picture viewer) inline, nothing fetched from the network; only the
// evidence files it links (pictures, shown at the window's size on a click,
// XML snapshots, logs), by paths relative to the page. At the top the count of scripts of
// each verdict, the run's environment and the filter; then the scripts that
// did not pass, each with its reason, the script line it failed at and its
// full report, every attempt labelled ("attempt 1", "rerun 1"); then flaky
// ones, then the passed ones, then the files that were skipped and why.
namespace HtmlReport {

bool write(const QString &fileName, const SuiteResult &suite, QString *error);

} // namespace HtmlReport
