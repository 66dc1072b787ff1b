#pragma once

#include <QElapsedTimer>

#include <functional>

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
