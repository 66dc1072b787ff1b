// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include <QString>
#include <QThreadPool>

// The temporary folder of one kqt-run ($TMPDIR/kqt-run-XXXXXX), holding the
// scripts' run folders. It is removed at exit; a folder left by a kqt-run
// that was killed is removed by the next run. A lock the owner holds while it
// lives tells the two apart, so a live run's folder is never touched.
//
// A finished script's run folder is removed on a thread of its own: deleting
// files can wait for the disk for many milliseconds each (file systems
// mounted with "discard", a busy disk), and the next script must not wait
// for that.
class WorkRoot
{
public:
    WorkRoot();
    ~WorkRoot();
    WorkRoot(const WorkRoot &) = delete;
    WorkRoot &operator=(const WorkRoot &) = delete;

    bool create(QString *error);
    QString filePath(const QString &name) const;
    // Removes `folder` (one made below this root) in the background; the
    // destructor waits for every removal it started.
    void discard(const QString &folder);

    // Removes the folders of kqt-runs that no longer live; returns how many.
    static int removeStale(const QString &tempDir);

private:
    QString m_path;
    int m_lock = -1;
    QThreadPool m_remover;
};
