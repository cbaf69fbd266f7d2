#pragma once
// A few threads that draw the bands of one frame together with the calling thread. Workers
// start on the first run that needs them and sleep between runs (no spinning).

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <type_traits>
#include <vector>

class BandPool {
public:
    // `threads` in all, the caller included; 1 runs everything on the caller.
    explicit BandPool(int threads);
    ~BandPool();
    BandPool(const BandPool&) = delete;
    BandPool& operator=(const BandPool&) = delete;

    [[nodiscard]] int threads() const { return threads_; }

    // Runs task(i) for every i in [0, count), spread over the threads; returns when all are done.
    // Tasks must not run another batch on the same pool.
    template <class Task>
    void run(int count, Task&& task) {
        using T = std::remove_reference_t<Task>;
        run_batch(count, [](void* t, int i) { (*static_cast<T*>(t))(i); },
                  const_cast<void*>(static_cast<const void*>(std::addressof(task))));
    }

    // The program's pool: GEOQUIZ_DRAW_THREADS threads when set (1 to 64), else the processors
    // the system reports, at most 8.
    static BandPool& shared();
    [[nodiscard]] static int default_threads();

private:
    using Fn = void (*)(void*, int);
    void run_batch(int count, Fn fn, void* ctx);
    void work(Fn fn, void* ctx, int count);
    void worker_loop();

    int threads_;
    std::vector<std::thread> workers_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable done_;
    unsigned long generation_ = 0;
    bool stop_ = false;
    Fn fn_ = nullptr;
    void* ctx_ = nullptr;
    int count_ = 0;
    int busy_ = 0;  // workers inside a batch
    std::atomic<int> next_{0};
    std::atomic<int> left_{0};
};
