#include "map_builder/antimeridian.hpp"

#include <algorithm>
#include <cmath>

namespace {

// The step from `from` to `to` in x, taken the short way round: within [-180, 180].
double wrapped_step(double from, double to) {
    const double d = to - from;
    return std::abs(d) > 180.0 ? d - 360.0 * std::round(d / 360.0) : d;
}

// Strip k spans [-180 + 360k, 180 + 360k].
int strip_below(double x) { return static_cast<int>(std::floor((x + 180.0) / 360.0)); }
int strip_above(double x) { return static_cast<int>(std::ceil((x + 180.0) / 360.0)) - 1; }

// The strips whose inside (the open interval) meets (min_x, max_x); one strip at least.
std::pair<int, int> strips_of(double min_x, double max_x) {
    const int lo = strip_below(min_x);
    return {lo, std::max(lo, strip_above(max_x))};
}

std::pair<double, double> x_range(std::span<const Point> points) {
    double lo = points.front().x;
    double hi = lo;
    for (const Point& p : points) {
        lo = std::min(lo, p.x);
        hi = std::max(hi, p.x);
    }
    return {lo, hi};
}

Point crossing(Point a, Point b, double x) { return {x, a.y + (b.y - a.y) * ((x - a.x) / (b.x - a.x))}; }

// One Sutherland-Hodgman pass against the vertical line x = `edge`, keeping the side x >= edge
// (`keep_right`) or x <= edge. Points on the line count as inside.
void clip_pass(std::span<const Point> in, double edge, bool keep_right, std::vector<Point>& out) {
    out.clear();
    if (in.empty()) return;
    auto inside = [&](const Point& p) { return keep_right ? p.x >= edge : p.x <= edge; };
    Point prev = in.back();
    bool prev_in = inside(prev);
    for (const Point& cur : in) {
        const bool cur_in = inside(cur);
        if (cur_in != prev_in) out.push_back(crossing(prev, cur, edge));
        if (cur_in) out.push_back(cur);
        prev = cur;
        prev_in = cur_in;
    }
}

void shift_into_place(std::vector<Point>& points, int strip) {
    if (strip == 0) return;
    const double dx = -360.0 * strip;
    for (Point& p : points) p.x += dx;
}

}  // namespace

void unwrap_longitudes(std::span<const Point> in, std::vector<Point>& out) {
    out.clear();
    out.reserve(in.size());
    double offset = 0.0;  // always a multiple of 360
    for (const Point& p : in) {
        if (!out.empty()) {
            const double d = p.x + offset - out.back().x;
            if (std::abs(d) > 180.0) offset -= 360.0 * std::round(d / 360.0);
        }
        out.push_back({p.x + offset, p.y});
    }
}

double ring_turn(std::span<const Point> ring) {
    if (ring.size() < 2) return 0.0;
    double turn = 0.0;
    for (std::size_t i = 0, j = ring.size() - 1; i < ring.size(); j = i++) turn += wrapped_step(ring[j].x, ring[i].x);
    return 360.0 * std::round(turn / 360.0);
}

void AntimeridianCutter::cut_ring(std::span<const Point> ring, std::vector<std::vector<Point>>& out) {
    if (ring.size() < 3) {
        out.emplace_back(ring.begin(), ring.end());
        return;
    }
    unwrap_longitudes(ring, unwrapped_);
    const std::size_t n = unwrapped_.size();
    const double turn = ring_turn(ring);
    std::span<const Point> source = unwrapped_;

    if (turn != 0.0) {
        // Around a pole. The walk from the first point gains `turn` in x; it starts again at the
        // first crossing of a line x = 180 + 360k, and the area is closed through the pole along
        // that line and the one `turn` beyond it, so that the seam lies on the antimeridian.
        const Point first = unwrapped_.front();
        auto at = [&](std::size_t j) {
            return j < n ? unwrapped_[j] : Point{unwrapped_[j - n].x + turn, unwrapped_[j - n].y};
        };
        const double line = turn > 0 ? 180.0 + 360.0 * (std::floor((first.x - 180.0) / 360.0) + 1.0)
                                     : 180.0 + 360.0 * (std::ceil((first.x - 180.0) / 360.0) - 1.0);
        std::size_t i = 0;
        for (; i < n; ++i) {
            const double a = at(i).x;
            const double b = at(i + 1).x;
            if (turn > 0 ? (a < line && line <= b) : (b <= line && line < a)) break;
        }
        if (i == n) i = n - 1;  // not reached: the walk spans a whole turn
        double mean_y = 0.0;
        for (const Point& p : unwrapped_) mean_y += p.y;
        const double pole = mean_y < 0.0 ? -90.0 : 90.0;
        const Point cut = crossing(at(i), at(i + 1), line);

        closed_.clear();
        closed_.reserve(n + 4);
        closed_.push_back(cut);
        for (std::size_t j = i + 1; j <= i + n; ++j) closed_.push_back(at(j));
        closed_.push_back({line + turn, cut.y});
        closed_.push_back({line + turn, pole});
        closed_.push_back({line, pole});
        source = closed_;
    }

    const auto [min_x, max_x] = x_range(source);
    const auto [first_strip, last_strip] = strips_of(min_x, max_x);
    if (first_strip == last_strip) {
        out.emplace_back(source.begin(), source.end());
        shift_into_place(out.back(), first_strip);
        return;
    }
    for (int k = first_strip; k <= last_strip; ++k) {
        const double lo = -180.0 + 360.0 * k;
        const double hi = 180.0 + 360.0 * k;
        clip_pass(source, lo, true, pass_);
        clip_pass(pass_, hi, false, piece_);
        if (piece_.empty()) continue;
        out.emplace_back(piece_.begin(), piece_.end());
        shift_into_place(out.back(), k);
    }
}

void AntimeridianCutter::cut_line(std::span<const Point> line, std::vector<std::vector<Point>>& out) {
    if (line.empty()) return;
    unwrap_longitudes(line, unwrapped_);
    const auto [min_x, max_x] = x_range(unwrapped_);
    const auto [first_strip, last_strip] = strips_of(min_x, max_x);
    if (first_strip == last_strip) {
        out.emplace_back(unwrapped_.begin(), unwrapped_.end());
        shift_into_place(out.back(), first_strip);
        return;
    }

    piece_.clear();
    int piece_strip = 0;
    auto finish = [&] {
        if (piece_.size() >= 2) {
            out.emplace_back(piece_.begin(), piece_.end());
            shift_into_place(out.back(), piece_strip);
        }
        piece_.clear();
    };
    // Walks one stretch that lies within a single strip.
    auto walk = [&](Point p, Point q) {
        int strip = strip_below(0.5 * (p.x + q.x));
        // Along a strip's border the line stays with the piece it is in.
        if (p.x == q.x && !piece_.empty() && (strip == piece_strip + 1 || strip == piece_strip) &&
            std::remainder(p.x - 180.0, 360.0) == 0.0)
            strip = piece_strip;
        if (!piece_.empty() && strip != piece_strip) finish();
        if (piece_.empty()) {
            piece_.push_back(p);
            piece_strip = strip;
        }
        piece_.push_back(q);
    };
    for (std::size_t i = 1; i < unwrapped_.size(); ++i) {
        Point a = unwrapped_[i - 1];
        const Point b = unwrapped_[i];
        if (b.x > a.x) {
            for (double x = 180.0 + 360.0 * strip_below(a.x); x < b.x; x += 360.0) {
                const Point c = crossing(unwrapped_[i - 1], b, x);
                walk(a, c);
                a = c;
            }
        } else if (b.x < a.x) {
            for (double x = -180.0 + 360.0 * strip_above(a.x); x > b.x; x -= 360.0) {
                const Point c = crossing(unwrapped_[i - 1], b, x);
                walk(a, c);
                a = c;
            }
        }
        walk(a, b);
    }
    finish();
}
