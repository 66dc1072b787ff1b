// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include <QElapsedTimer>

#include <functional>

#include <time.h>

// Keeps in `best` (negative: none yet) the smallest of the times it is given.
inline void keepBest(double *best, double ns)
{
    if (*best < 0 || ns < *best)
        *best = ns;
}

// Best wall time, in nanoseconds, of `runs` runs of `measured`: on shared
// machines the least disturbed run is the best estimate. Variants that must
// alternate, so that a busy moment hits them alike, each take bestOf(1, ...)
// in turn and keepBest of their own.
inline double bestOf(int runs, const std::function<void()> &measured)
{
    double best = -1;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        measured();
        keepBest(&best, double(timer.nsecsElapsed()));
    }
    return best;
}

// CPU time of the calling thread, in nanoseconds, that `measured` takes: on a
// shared machine wall time also measures the neighbours. Only for work done
// on this thread.
inline double cpuNanoseconds(const std::function<void()> &measured)
{
    timespec before {};
    timespec after {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &before);
    measured();
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &after);
    return double(after.tv_sec - before.tv_sec) * 1e9 + double(after.tv_nsec - before.tv_nsec);
}
