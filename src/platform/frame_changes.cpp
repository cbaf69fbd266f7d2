#include "platform/frame_changes.hpp"

#include <sys/mman.h>

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "platform/band_pool.hpp"

namespace {

// Frames of fewer pixels are compared on the calling thread.
constexpr long long kMinPooledPixels = 256 * 1024;
// Strips per task on the pool.
constexpr int kStripsPerTask = 2;
// Changed rows after which the rest of a frame goes to the pool.
constexpr int kPooledAfterRows = 48;
// Where the copy starts within a page, in pixels.
constexpr std::size_t kPageOffsetWords = 528;

}  // namespace

int FrameChanges::compare_strip(const Surface& frame, int s) {
    const int y0 = s * kTileRows;
    const int y1 = std::min(y0 + kTileRows, height_);
    const std::size_t row_bytes = static_cast<std::size_t>(width_) * 4;
    int first = width_;
    int end = 0;
    int changed_rows = 0;
    for (int y = y0; y < y1; ++y) {
        const std::uint32_t* now = frame.row(y);
        std::uint32_t* kept = kept_ + static_cast<std::size_t>(y) * width_;
        // Most rows are the same as before: one comparison each.
        if (std::memcmp(now, kept, row_bytes) == 0) continue;
        ++changed_rows;
        // The row's first and last runs that differ, and everything between them copied at once.
        const auto same = [&](int tx) {
            const std::size_t bytes = static_cast<std::size_t>(std::min(kTileColumns, width_ - tx)) * 4;
            return std::memcmp(now + tx, kept + tx, bytes) == 0;
        };
        int lo = 0;
        while (same(lo)) lo += kTileColumns;
        int hi = (width_ - 1) / kTileColumns * kTileColumns;
        while (hi > lo && same(hi)) hi -= kTileColumns;
        const int hi_end = std::min(hi + kTileColumns, width_);
        std::memcpy(kept + lo, now + lo, static_cast<std::size_t>(hi_end - lo) * 4);
        first = std::min(first, lo);
        end = std::max(end, hi_end);
    }
    strips_[static_cast<std::size_t>(s)] = first < end ? Span{first, end, changed_rows} : Span{};
    return changed_rows;
}

void FrameChanges::keep_whole(const Surface& frame) {
    const int w = frame.width();
    const int h = frame.height();
    if (w != width_ || h != height_ || kept_ == nullptr) {
        // The copy starts half a page off the page grid: with source and copy at the same offset
        // within their pages the processor takes every copied load for a conflict with the store
        // before it (4K aliasing), and copying a window's rows ran eight times slower.
        const std::size_t words = static_cast<std::size_t>(w) * h + kPageOffsetWords * 2;
        if (last_.capacity() < words) {
            // Huge pages where the system gives them on request: a few page faults for the copy
            // of a window instead of one per 4 kB.
            last_ = std::vector<std::uint32_t>();
            last_.reserve(words);
#if defined(__linux__) && defined(MADV_HUGEPAGE)
            constexpr std::uintptr_t kHuge = std::uintptr_t{2} << 20;
            const auto start = reinterpret_cast<std::uintptr_t>(last_.data());
            const std::uintptr_t begin = (start + kHuge - 1) & ~(kHuge - 1);
            const std::uintptr_t end = (start + words * 4) & ~(kHuge - 1);
            if (end > begin) (void)madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
#endif
        }
        last_.resize(words);
        const auto address = reinterpret_cast<std::uintptr_t>(last_.data());
        const std::uintptr_t page_offset = address & 4095u;
        const std::uintptr_t wanted = kPageOffsetWords * 4;
        kept_ = last_.data() + ((wanted + 4096u - page_offset) & 4095u) / 4;
        width_ = w;
        height_ = h;
    }
    for (int y = 0; y < h; ++y)
        std::memcpy(kept_ + static_cast<std::size_t>(y) * w, frame.row(y), static_cast<std::size_t>(w) * 4);
    moving_ = false;
}

const std::vector<Rect>& FrameChanges::changed(const Surface& frame, BandPool* pool) {
    rects_.clear();
    const int w = frame.width();
    const int h = frame.height();
    if (!frame.valid() || w <= 0 || h <= 0) {
        forget();
        return rects_;
    }
    const Rect whole{0, 0, w, h};
    if (!compares(frame)) {
        keep_whole(frame);
        rects_.push_back(whole);
        return rects_;
    }
    const std::size_t row_bytes = static_cast<std::size_t>(w) * 4;
    if (moving_) {
        // While the whole window keeps changing (the map is being moved), frames go out whole and
        // only the first row of each strip is compared and kept; once most of those stay the
        // same, the whole frame is kept again and compared from the next one on.
        int samples = 0;
        int moved = 0;
        for (int y = 0; y < h; y += kTileRows) {
            ++samples;
            std::uint32_t* kept = kept_ + static_cast<std::size_t>(y) * w;
            if (std::memcmp(frame.row(y), kept, row_bytes) == 0) continue;
            ++moved;
            std::memcpy(kept, frame.row(y), row_bytes);
        }
        if (moved * 2 <= samples) keep_whole(frame);
        rects_.push_back(whole);
        return rects_;
    }
    const int strips = (h + kTileRows - 1) / kTileRows;
    strips_.assign(static_cast<std::size_t>(strips), Span{});
    // The strips one after another on this thread: a frame that changed little costs one look at
    // each row and wakes no other thread. Once many rows have changed (the map moved), the strips
    // left, whose changed rows are copied, go to the pool.
    const bool pooled = pool != nullptr && pool->threads() > 1 && static_cast<long long>(w) * h >= kMinPooledPixels;
    int s = 0;
    int changed_rows = 0;
    while (s < strips) {
        changed_rows += compare_strip(frame, s++);
        if (pooled && changed_rows >= kPooledAfterRows) break;
    }
    if (s < strips) {
        const int from = s;
        const int tasks = (strips - from + kStripsPerTask - 1) / kStripsPerTask;
        pool->run(tasks, [&](int t) {
            const int to = std::min(strips, from + (t + 1) * kStripsPerTask);
            for (int i = from + t * kStripsPerTask; i < to; ++i) compare_strip(frame, i);
        });
    }
    changed_rows = 0;
    for (const Span& span : strips_) changed_rows += span.rows;
    // Nearly every row changed: the next frames are likely to change everywhere too.
    if (static_cast<long long>(changed_rows) * 10 >= static_cast<long long>(h) * 9) moving_ = true;
    for (int i = 0; i < strips; ++i) {
        const Span& span = strips_[static_cast<std::size_t>(i)];
        if (span.x0 >= span.x1) continue;
        const int y0 = i * kTileRows;
        const int rows = std::min(kTileRows, h - y0);
        if (!rects_.empty()) {
            Rect& last = rects_.back();
            if (last.x == span.x0 && last.w == span.x1 - span.x0 && last.y + last.h == y0) {
                last.h += rows;
                continue;
            }
        }
        rects_.push_back(Rect{span.x0, y0, span.x1 - span.x0, rows});
    }
    return rects_;
}
