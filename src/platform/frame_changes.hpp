#pragma once
// What changed in the window since the frame last shown, so that only that is sent to the
// screen: the X server copies every pixel it is given, the same when nothing changed.
//
// A copy of the last frame is kept. Each frame is compared with it row by row (exactly, pixel for
// pixel); in a row that differs, the first and the last run of kTileColumns pixels that differ
// are found, and the pixels from the one to the other copied into it. What changed comes out as
// rectangles, one per strip of kTileRows rows (from the leftmost to the rightmost changed run of
// its rows), strips of the same columns one above the other joined. A frame of another size, or
// the first one, comes out whole.
//
// After a frame that changed in nine rows of ten or more (the map moved), frames come out whole
// without the comparison and the copy, only the first row of each strip being looked at, until
// most of those stay the same; that frame comes out whole too and is kept in full again.

#include <cstdint>
#include <vector>

#include "platform/rect.hpp"
#include "platform/surface.hpp"

class BandPool;

class FrameChanges {
public:
    static constexpr int kTileRows = 16;
    static constexpr int kTileColumns = 128;

    // The rectangles of `frame` that differ from the last frame given (none when it is the same),
    // and that frame becomes `frame`. With a pool, a large frame that changed much is finished on it.
    const std::vector<Rect>& changed(const Surface& frame, BandPool* pool = nullptr);
    // The next frame comes out whole (its window was uncovered, its surface is new, ...).
    void forget() {
        width_ = 0;
        moving_ = false;
    }
    // Whether a frame of this size would be compared (false: it comes out whole).
    [[nodiscard]] bool compares(const Surface& frame) const {
        return width_ > 0 && frame.width() == width_ && frame.height() == height_;
    }

private:
    // Notes the columns [x0, x1) of the changed runs of strip `s` (x0 == x1: none) and copies
    // them; returns the rows of the strip that changed.
    int compare_strip(const Surface& frame, int s);

    std::vector<std::uint32_t> last_;
    std::uint32_t* kept_ = nullptr;  // the last frame, within last_
    int width_ = 0;  // 0: nothing kept
    int height_ = 0;
    // Takes the whole frame as the last one.
    void keep_whole(const Surface& frame);

    struct Span {
        int x0 = 0;
        int x1 = 0;
        int rows = 0;  // that changed
    };
    bool moving_ = false;  // the last frames changed nearly everywhere
    std::vector<Span> strips_;
    std::vector<Rect> rects_;
};
