// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include <QByteArray>

// Sets (or, with a null value, unsets) an environment variable for a scope
// and restores the previous state afterwards.
class ScopedEnv
{
public:
    ScopedEnv(const char *name, const QByteArray &value);
    ~ScopedEnv();
    ScopedEnv(const ScopedEnv &) = delete;
    ScopedEnv &operator=(const ScopedEnv &) = delete;

private:
    QByteArray m_name;
    QByteArray m_previous;
    bool m_wasSet;
};
