// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include "scriptresult.h"

#include <QString>

// One self-contained HTML page for people: no scripts or styles from
// elsewhere, nothing fetched from the network; only the evidence files it
// links (pictures as thumbnails that open full size, XML snapshots, logs),
// by paths relative to the page. Scripts that did not pass come first, each
// with its reason and the script line it failed at; then flaky ones, then
// the passed ones, then the files that were skipped and why.
namespace HtmlReport {

bool write(const QString &fileName, const SuiteResult &suite, QString *error);

// The script line a report points at ("line 12"), from a Python traceback
// frame in the script or the library's "at line #12"; 0 when none.
int scriptLine(const QString &report, const QString &script);

} // namespace HtmlReport
