// SPDX-License-Identifier: BSD-3-Clause
#include "scopedenv.h"

#include <QtGlobal>

// The old value and whether the variable existed are taken before any change, since qgetenv gives
// an empty result for an unset variable too.
ScopedEnv::ScopedEnv(const char *name, const QByteArray &value)
    : m_name(name)
    , m_previous(qgetenv(name))
    , m_wasSet(qEnvironmentVariableIsSet(name))
{
    // A null value unsets the variable; an empty non-null one sets it to empty.
    if (value.isNull())
        qunsetenv(name);
    else
        qputenv(name, value);
}

ScopedEnv::~ScopedEnv()
{
    if (m_wasSet)
        qputenv(m_name.constData(), m_previous);
    else
        qunsetenv(m_name.constData());
}
