// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include <QIcon>
#include <QString>
#include <QTemporaryDir>

#include <memory>

class ScopedEnv;

// A programs directory holding every bitmap of the design view tree, each
// with a colour of its own inside a white border, so that a test can tell
// which file an icon was loaded from. "tav_programs" points at it while the
// object lives.
class DesignTreeBitmaps
{
public:
    DesignTreeBitmaps();
    ~DesignTreeBitmaps();

    bool isValid() const { return m_valid; }
    // The bitmap file an icon shows, or an empty string.
    static QString fileOf(const QIcon &icon);

private:
    QTemporaryDir m_dir;
    std::unique_ptr<ScopedEnv> m_env;
    bool m_valid = false;
};
