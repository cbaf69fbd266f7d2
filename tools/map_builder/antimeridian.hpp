#pragma once
// Rings and lines that cross the antimeridian, cut into pieces that lie within [-180, 180].
//
// The sources stitch their outlines across the antimeridian: a ring may run from longitude 179
// straight on to -179, or go once around a pole. The map is drawn with x = longitude in the plane,
// so such a ring would become a band across the whole world. The cutter unwraps the longitudes,
// closes a ring around a pole through that pole, clips the ring against every strip
// [-180 + 360k, 180 + 360k] it reaches and shifts each piece back by -360k.

#include <span>
#include <vector>

#include "geometry/geometry.hpp"

// Copies `in` with each x shifted by a multiple of 360 so that consecutive points differ by at most
// 180 in x. The first point, and every point before the first shift, stays exactly as it is.
void unwrap_longitudes(std::span<const Point> in, std::vector<Point>& out);

// Net change of the unwrapped longitude once around the ring, its implied closing edge included:
// a multiple of 360, nonzero when the ring goes around a pole.
double ring_turn(std::span<const Point> ring);

// Cuts rings and lines; keeps its working buffers between calls.
class AntimeridianCutter {
public:
    // Appends to `out` the pieces of `ring` (closing edge implied). A ring around a pole is first
    // closed through the pole on the side of its mean latitude, with the seam on x = ±180. A ring
    // within one strip comes back whole, shifted into [-180, 180] (unchanged when it lies there
    // already); a cut piece is closed along x = ±180.
    void cut_ring(std::span<const Point> ring, std::vector<std::vector<Point>>& out);

    // Appends to `out` the pieces of the open `line`: a crossing of x = ±180 ends one piece and
    // starts the next at the same latitude.
    void cut_line(std::span<const Point> line, std::vector<std::vector<Point>>& out);

private:
    std::vector<Point> unwrapped_;
    std::vector<Point> closed_;
    std::vector<Point> pass_;
    std::vector<Point> piece_;
};
