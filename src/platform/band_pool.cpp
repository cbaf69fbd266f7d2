#include "platform/band_pool.hpp"

#include <algorithm>
#include <chrono>
#include <cstdlib>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

namespace {

// How long a worker stays awake after a batch: the runs of one frame come microseconds apart,
// frames milliseconds apart.
constexpr std::chrono::microseconds kStayAwake{20};

void relax() {
#if defined(__x86_64__) || defined(__i386__)
    _mm_pause();
#else
    std::this_thread::yield();
#endif
}

// Spins until `done()` holds, yielding the processor after the first few thousand tries.
template <class Done>
void spin_until(Done&& done) {
    for (int tries = 0; !done(); ++tries) {
        if (tries < 4096)
            relax();
        else
            std::this_thread::yield();
    }
}

}  // namespace

BandPool::BandPool(int threads) : threads_(std::clamp(threads, 1, 64)) {}

BandPool::~BandPool() {
    stop_.store(true);
    // Past every batch, even: a sleeping worker wakes, a spinning one sees it, and both see stop_.
    generation_.fetch_add(2);
    generation_.notify_all();
    for (std::thread& t : workers_) t.join();
}

int BandPool::default_threads() {
    if (const char* v = std::getenv("GEOQUIZ_DRAW_THREADS"); v != nullptr) {
        char* end = nullptr;
        const long n = std::strtol(v, &end, 10);
        if (end != v && *end == '\0' && n >= 1 && n <= 64) return static_cast<int>(n);
    }
    const unsigned hw = std::thread::hardware_concurrency();
    return static_cast<int>(std::clamp(hw, 1u, 8u));
}

BandPool& BandPool::shared() {
    static BandPool pool(default_threads());
    return pool;
}

void BandPool::work(Fn fn, void* ctx, int count) {
    for (int i; (i = next_.fetch_add(1, std::memory_order_relaxed)) < count;) {
        fn(ctx, i);
        left_.fetch_sub(1, std::memory_order_acq_rel);
    }
}

void BandPool::wait_idle() const {
    spin_until([&] { return busy_.load() == 0; });
}

void BandPool::worker_loop() {
    unsigned seen = 0;
    for (;;) {
        // Awake for a moment, then asleep until the generation moves.
        unsigned g = generation_.load(std::memory_order_acquire);
        const auto awake_until = std::chrono::steady_clock::now() + kStayAwake;
        for (int tries = 0; (g == seen || (g & 1U) != 0) && !stop_.load(std::memory_order_relaxed); ++tries) {
            if ((tries & 63) == 63 && std::chrono::steady_clock::now() >= awake_until) {
                generation_.wait(g);
            } else {
                relax();
            }
            g = generation_.load(std::memory_order_acquire);
        }
        if (stop_.load()) return;
        busy_.fetch_add(1);
        if (generation_.load() != g) {
            // The caller has begun writing the next batch: it waits for this worker to leave.
            busy_.fetch_sub(1);
            continue;
        }
        seen = g;
        // A batch that is over already leaves next_ at or past its count: nothing is run.
        work(fn_, ctx_, count_);
        busy_.fetch_sub(1);
    }
}

void BandPool::run_batch(int count, Fn fn, void* ctx) {
    if (count <= 0) return;
    if (threads_ == 1 || count == 1) {
        for (int i = 0; i < count; ++i) fn(ctx, i);
        return;
    }
    // Odd: a worker that saw the last batch and is only now joining it backs out; one that joined
    // it before this is waited for, so that none reads the new batch half written.
    generation_.fetch_add(1);
    wait_idle();
    fn_ = fn;
    ctx_ = ctx;
    count_ = count;
    next_.store(0, std::memory_order_relaxed);
    left_.store(count, std::memory_order_relaxed);
    generation_.fetch_add(1, std::memory_order_release);
    if (workers_.empty()) {
        workers_.reserve(static_cast<std::size_t>(threads_ - 1));
        for (int i = 1; i < threads_; ++i) workers_.emplace_back([this] { worker_loop(); });
    } else {
        generation_.notify_all();
    }
    work(fn, ctx, count);
    // Every task has been claimed; the ones still running finish on their threads.
    spin_until([&] { return left_.load(std::memory_order_acquire) == 0; });
}
