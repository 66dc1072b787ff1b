#pragma once

#include <QString>

// The temporary folder of one kqt-run ($TMPDIR/kqt-run-XXXXXX), holding the
// scripts' run folders. It is removed at exit; a folder left by a kqt-run
// that was killed is removed by the next run. A lock the owner holds while it
// lives tells the two apart, so a live run's folder is never touched.
class WorkRoot
{
public:
    WorkRoot() = default;
    ~WorkRoot();
    WorkRoot(const WorkRoot &) = delete;
    WorkRoot &operator=(const WorkRoot &) = delete;

    bool create(QString *error);
    QString filePath(const QString &name) const;

    // Removes the folders of kqt-runs that no longer live; returns how many.
    static int removeStale(const QString &tempDir);

private:
    QString m_path;
    int m_lock = -1;
};
