#include "geometry/geometry.hpp"

#include <algorithm>

namespace {

enum class Edge { Left, Right, Bottom, Top };

// A point on the edge line counts as inside.
inline bool inside(Edge edge, Point p, double w, double h) {
    switch (edge) {
        case Edge::Left: return p.x >= 0.0;
        case Edge::Right: return p.x <= w;
        case Edge::Bottom: return p.y >= 0.0;
        case Edge::Top: return p.y <= h;
    }
    return false;
}

// Only called for a segment with one end inside and one outside, so the divisor is never zero.
// Product first, then the quotient, then the sum.
inline Point intersection(Edge edge, Point p1, Point p2, double w, double h) {
    switch (edge) {
        case Edge::Left: return {0.0, p1.y + ((p2.y - p1.y) * (0.0 - p1.x)) / (p2.x - p1.x)};
        case Edge::Right: return {w, p1.y + ((p2.y - p1.y) * (w - p1.x)) / (p2.x - p1.x)};
        case Edge::Bottom: return {p1.x + ((p2.x - p1.x) * (0.0 - p1.y)) / (p2.y - p1.y), 0.0};
        case Edge::Top: return {p1.x + ((p2.x - p1.x) * (h - p1.y)) / (p2.y - p1.y), h};
    }
    return p1;
}

void clip_pass(Edge edge, std::span<const Point> in, double w, double h, std::vector<Point>& out) {
    out.clear();
    if (in.empty()) return;
    Point prev = in.back();
    bool prev_inside = inside(edge, prev, w, h);
    for (const Point curr : in) {
        const bool curr_inside = inside(edge, curr, w, h);
        if (curr_inside) {
            if (!prev_inside) out.push_back(intersection(edge, prev, curr, w, h));
            out.push_back(curr);
        } else if (prev_inside) {
            out.push_back(intersection(edge, prev, curr, w, h));
        }
        prev = curr;
        prev_inside = curr_inside;
    }
}

// Squared distance from c to the segment a -> b; a zero-length segment is a point.
inline double segment_distance_sq(Point c, Point a, Point b) {
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    if (dx == 0.0 && dy == 0.0) return (c.x - a.x) * (c.x - a.x) + (c.y - a.y) * (c.y - a.y);
    double t = ((c.x - a.x) * dx + (c.y - a.y) * dy) / (dx * dx + dy * dy);
    t = std::max(0.0, std::min(1.0, t));
    const double px = a.x + t * dx;
    const double py = a.y + t * dy;
    return (c.x - px) * (c.x - px) + (c.y - py) * (c.y - py);
}

}  // namespace

void clip_polygon_to_screen(std::span<const Point> polygon, double screen_width, double screen_height,
                            std::vector<Point>& out, std::vector<Point>& scratch) {
    // left: input -> scratch, right: scratch -> out, bottom: out -> scratch, top: scratch -> out.
    clip_pass(Edge::Left, polygon, screen_width, screen_height, scratch);
    if (scratch.empty()) {
        out.clear();
        return;
    }
    clip_pass(Edge::Right, scratch, screen_width, screen_height, out);
    if (out.empty()) return;
    clip_pass(Edge::Bottom, out, screen_width, screen_height, scratch);
    if (scratch.empty()) {
        out.clear();
        return;
    }
    clip_pass(Edge::Top, scratch, screen_width, screen_height, out);
}

Polygon clip_polygon_to_screen(std::span<const Point> polygon, double screen_width, double screen_height) {
    Polygon out;
    Polygon scratch;
    clip_polygon_to_screen(polygon, screen_width, screen_height, out, scratch);
    return out;
}

Box bounds_of(std::span<const Point> points) {
    Box b{points[0].x, points[0].y, points[0].x, points[0].y};
    for (const Point& p : points) {
        b.min_x = std::min(b.min_x, p.x);
        b.max_x = std::max(b.max_x, p.x);
        b.min_y = std::min(b.min_y, p.y);
        b.max_y = std::max(b.max_y, p.y);
    }
    return b;
}

double box_overlap_percent(const Box& box_a, const Box& box_b, OverlapBase relative_to) {
    const double a_xmin = std::min(box_a.min_x, box_a.max_x), a_xmax = std::max(box_a.min_x, box_a.max_x);
    const double a_ymin = std::min(box_a.min_y, box_a.max_y), a_ymax = std::max(box_a.min_y, box_a.max_y);
    const double b_xmin = std::min(box_b.min_x, box_b.max_x), b_xmax = std::max(box_b.min_x, box_b.max_x);
    const double b_ymin = std::min(box_b.min_y, box_b.max_y), b_ymax = std::max(box_b.min_y, box_b.max_y);

    const double x_left = std::max(a_xmin, b_xmin);
    const double y_top = std::max(a_ymin, b_ymin);
    const double x_right = std::min(a_xmax, b_xmax);
    const double y_bottom = std::min(a_ymax, b_ymax);
    // Boxes that only touch overlap by nothing.
    if (x_right <= x_left || y_bottom <= y_top) return 0.0;

    const double area_a = (a_xmax - a_xmin) * (a_ymax - a_ymin);
    const double area_b = (b_xmax - b_xmin) * (b_ymax - b_ymin);
    const double intersection = (x_right - x_left) * (y_bottom - y_top);
    const double union_area = area_a + area_b - intersection;

    double base = area_a;
    if (relative_to == OverlapBase::B) base = area_b;
    else if (relative_to == OverlapBase::Union) base = union_area;
    return (100.0 * intersection) / base;
}

bool circle_polygon_collision(Point circle_center, double circle_radius, std::span<const Point> polygon_points) {
    const std::size_t n = polygon_points.size();
    if (n == 0) return false;
    const double cx = circle_center.x;
    const double cy = circle_center.y;

    // Even-odd crossing test with a ray towards growing x; the closing edge is included.
    bool in = false;
    for (std::size_t i = 0; i < n; ++i) {
        const Point a = polygon_points[i];
        const Point b = polygon_points[i + 1 == n ? 0 : i + 1];
        if ((a.y > cy) != (b.y > cy) && cx < ((b.x - a.x) * (cy - a.y)) / ((b.y - a.y) + 1e-12) + a.x) in = !in;
    }
    if (in) return true;

    const double r2 = circle_radius * circle_radius;
    for (std::size_t i = 0; i < n; ++i) {
        if (segment_distance_sq(circle_center, polygon_points[i], polygon_points[i + 1 == n ? 0 : i + 1]) <= r2)
            return true;
    }
    return false;
}

bool circle_polyline_collision(Point circle_center, double circle_radius, std::span<const Point> line_points) {
    if (line_points.size() < 2) return false;
    const double r2 = circle_radius * circle_radius;
    for (std::size_t i = 0; i + 1 < line_points.size(); ++i) {
        if (segment_distance_sq(circle_center, line_points[i], line_points[i + 1]) <= r2) return true;
    }
    return false;
}

bool circle_point_collision(Point circle_center, double circle_radius, Point point_pos) {
    const double dx = circle_center.x - point_pos.x;
    const double dy = circle_center.y - point_pos.y;
    return dx * dx + dy * dy <= circle_radius * circle_radius;
}
