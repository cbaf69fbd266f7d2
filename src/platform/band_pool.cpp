#include "platform/band_pool.hpp"

#include <algorithm>
#include <cstdlib>

BandPool::BandPool(int threads) : threads_(std::clamp(threads, 1, 64)) {}

BandPool::~BandPool() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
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

void BandPool::worker_loop() {
    unsigned long seen = 0;
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        wake_.wait(lock, [&] { return stop_ || generation_ != seen; });
        if (stop_) return;
        seen = generation_;
        const Fn fn = fn_;
        void* const ctx = ctx_;
        const int count = count_;
        ++busy_;
        lock.unlock();
        work(fn, ctx, count);
        lock.lock();
        --busy_;
        if (busy_ == 0) done_.notify_all();
    }
}

void BandPool::run_batch(int count, Fn fn, void* ctx) {
    if (count <= 0) return;
    if (threads_ == 1 || count == 1) {
        for (int i = 0; i < count; ++i) fn(ctx, i);
        return;
    }
    {
        std::unique_lock<std::mutex> lock(mutex_);
        // A worker that woke late for the last batch may still be on its way out of it.
        done_.wait(lock, [&] { return busy_ == 0; });
        if (workers_.empty())
            for (int i = 1; i < threads_; ++i) workers_.emplace_back([this] { worker_loop(); });
        fn_ = fn;
        ctx_ = ctx;
        count_ = count;
        next_.store(0, std::memory_order_relaxed);
        left_.store(count, std::memory_order_relaxed);
        ++generation_;
    }
    wake_.notify_all();
    work(fn, ctx, count);
    // Every task has been claimed; wait for the ones still running and for every worker to have
    // left the batch, so that none reads the next batch's counters as this one's.
    std::unique_lock<std::mutex> lock(mutex_);
    done_.wait(lock, [&] { return busy_ == 0 && left_.load(std::memory_order_acquire) == 0; });
}
