#pragma once

#include <algorithm>

// The least and the greatest of the figures of several runs.
struct MinMax
{
    double lo = 1e18;
    double hi = -1e18;
    void add(double v)
    {
        lo = std::min(lo, v);
        hi = std::max(hi, v);
    }
};
