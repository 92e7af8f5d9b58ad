#pragma once

#include <chrono>
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "bench/support/MedianReporter.h"

namespace kvbench {

// How one cost grows with the size of the work: the time at each size and the fitted order (the
// slope of log time over log size), so a benchmark shows when a cost stops growing in proportion.
class Growth {
public:
    struct Point {
        double n = 0;
        Spread ms;
    };

    explicit Growth(std::string what) : what_(std::move(what)) {}

    // Times `timed` `runs` times at size n, calling `prepare` (untimed) before each run; a run whose
    // `timed` answers false spoils the point (printed as failed).
    void measure(double n, int runs, const std::function<void()>& prepare, const std::function<bool()>& timed)
    {
        std::vector<double> times;
        for (int run = 0; run < runs; ++run) {
            prepare();
            auto start = std::chrono::steady_clock::now();
            bool ok = timed();
            double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
            if (!ok) {
                std::printf("  %s: n = %g failed\n", what_.c_str(), n);
                std::fflush(stdout);
                return;
            }
            times.push_back(ms);
        }
        points_.push_back({n, spreadOf(times)});
        std::printf("  %s: n = %g: min %.3g / median %.3g / max %.3g ms\n", what_.c_str(), n, points_.back().ms.min,
                    points_.back().ms.median, points_.back().ms.max);
        std::fflush(stdout);
    }

    // Least squares over the points with n > 0; 0 with fewer than two.
    double order() const
    {
        double sx = 0, sy = 0, sxx = 0, sxy = 0;
        int k = 0;
        for (const auto& p : points_) {
            if (p.n <= 0 || p.ms.median <= 0) continue;
            double x = std::log(p.n), y = std::log(p.ms.median);
            sx += x;
            sy += y;
            sxx += x * x;
            sxy += x * y;
            ++k;
        }
        if (k < 2) return 0;
        return (k * sxy - sx * sy) / (k * sxx - sx * sx);
    }

    // The order between the two largest sizes alone: a fixed cost flattens the fit over all sizes,
    // so a cost that grows faster only at the top shows here first.
    double topOrder() const
    {
        std::vector<const Point*> sized;
        for (const auto& p : points_)
            if (p.n > 0 && p.ms.median > 0) sized.push_back(&p);
        if (sized.size() < 2) return 0;
        const Point& a = *sized[sized.size() - 2];
        const Point& b = *sized.back();
        return std::log(b.ms.median / a.ms.median) / std::log(b.n / a.n);
    }

    const std::vector<Point>& points() const { return points_; }
    double medianAt(double n) const
    {
        for (const auto& p : points_)
            if (p.n == n) return p.ms.median;
        return 0;
    }

    // "what: 10: 2.1 100: 15 ms; fitted order n^0.87, between the two largest n^1.02".
    void print() const
    {
        std::printf("%s:", what_.c_str());
        for (const auto& p : points_) std::printf(" %g: %.3g", p.n, p.ms.median);
        std::printf(" ms; fitted order n^%.2f, between the two largest n^%.2f\n", order(), topOrder());
        std::fflush(stdout);
    }

private:
    std::string what_;
    std::vector<Point> points_;
};

}  // namespace kvbench
