#pragma once

#include <QElapsedTimer>

#include <functional>

// Best wall time, in nanoseconds, of `runs` runs of `measured`: on shared
// machines the least disturbed run is the best estimate.
inline double bestOf(int runs, const std::function<void()> &measured)
{
    double best = -1;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        measured();
        const double ns = double(timer.nsecsElapsed());
        if (best < 0 || ns < best)
            best = ns;
    }
    return best;
}
