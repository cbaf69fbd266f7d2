#pragma once
// A few threads that draw the bands of one frame together with the calling thread. Workers
// start on the first run that needs them. After a run a worker stays awake for a moment, so that
// the next run of the same frame finds it waiting (a frame runs a few one after another), and
// then sleeps until the next run: a pool that runs nothing costs nothing.

#include <atomic>
#include <memory>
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
    // Tasks must not run another batch on the same pool; one thread runs batches at a time.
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
    // Waits until no worker is inside a batch.
    void wait_idle() const;

    int threads_;
    std::vector<std::thread> workers_;
    // Even: a batch is published (0: none yet); odd: the next batch is being written. A worker
    // joins an even generation it has not seen, and reads the batch only while it is counted in
    // `busy_` and the generation has stayed: the caller writes a batch only with no worker inside.
    std::atomic<unsigned> generation_{0};
    std::atomic<int> busy_{0};
    std::atomic<bool> stop_{false};
    Fn fn_ = nullptr;
    void* ctx_ = nullptr;
    int count_ = 0;
    std::atomic<int> next_{0};
    std::atomic<int> left_{0};
};
