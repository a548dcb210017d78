#pragma once
// A small pool of threads for the reader's segment road.
#include <atomic>
#include <condition_variable>
#include <exception>
#include <functional>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

namespace utf8file
{

// Runs a job on several threads at once: run(n, job) calls job(i, w) for each
// i below n, spread over the threads and the caller, and returns when all
// have run; w names the thread that runs it (0 the caller's, up to count()),
// so that jobs can reuse what that thread set aside before. With one thread
// everything runs on the caller's.
class Workers
{
  public:
    explicit Workers(int threads)
    {
        try {
            for (int i = 1; i < threads; ++i)
                threads_.emplace_back([this, i] { serve(i); });
        } catch (const std::system_error&) {
            // Fewer threads only make it slower.
        }
    }
    ~Workers()
    {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stop_ = true;
        }
        wake_.notify_all();
        for (std::thread& t : threads_)
            t.join();
    }
    Workers(const Workers&) = delete;
    Workers& operator=(const Workers&) = delete;

    // The threads there are, the caller's included.
    int count() const { return static_cast<int>(threads_.size()) + 1; }

    template <typename Job> void run(int tasks, const Job& job)
    {
        if (threads_.empty() || tasks <= 1) {
            for (int i = 0; i < tasks; ++i)
                job(i, 0);
            return;
        }
        const std::function<void(int, int)> call(std::cref(job));
        {
            std::lock_guard<std::mutex> lock(mutex_);
            job_ = &call;
            tasks_ = tasks;
            next_.store(0);
            busy_ = threads_.size();
            ++round_;
        }
        wake_.notify_all();
        work(0);
        std::unique_lock<std::mutex> lock(mutex_);
        done_.wait(lock, [this] { return busy_ == 0; });
        job_ = nullptr;
        if (error_) std::rethrow_exception(std::exchange(error_, nullptr));
    }

  private:
    void serve(int worker)
    {
        unsigned long long seen = 0;
        while (true) {
            {
                std::unique_lock<std::mutex> lock(mutex_);
                wake_.wait(lock, [&] { return stop_ || round_ != seen; });
                if (stop_) return;
                seen = round_;
            }
            work(worker);
            std::lock_guard<std::mutex> lock(mutex_);
            if (--busy_ == 0) done_.notify_one();
        }
    }
    void work(int worker)
    {
        for (int i; (i = next_.fetch_add(1)) < tasks_;) {
            try {
                (*job_)(i, worker);
            } catch (...) {
                std::lock_guard<std::mutex> lock(mutex_);
                if (!error_) error_ = std::current_exception();
            }
        }
    }

    std::vector<std::thread> threads_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable done_;
    const std::function<void(int, int)>* job_ = nullptr;
    int tasks_ = 0;
    std::atomic<int> next_{0};
    std::size_t busy_ = 0;
    unsigned long long round_ = 0;
    bool stop_ = false;
    std::exception_ptr error_;
};

} // namespace utf8file
