#include "async_runtime.h"

#include <glib.h>

#include <algorithm>

namespace morvantile::framework {

TaskPool::TaskPool(unsigned threads) : thread_count_(std::max(1u, threads)) {}

TaskPool::~TaskPool() {
  {
    std::lock_guard guard(lock_);
    stopping_ = true;
  }
  wake_.notify_all();
  for (auto& thread : threads_) thread.join();
}

void TaskPool::start_locked() {
  if (threads_.empty()) {
    for (unsigned i = 0; i < thread_count_; ++i) threads_.emplace_back([this] { work(); });
  }
}

void TaskPool::post(std::function<void()> task) {
  {
    std::lock_guard guard(lock_);
    start_locked();
    ready_.push_back(std::move(task));
  }
  wake_.notify_one();
}

void TaskPool::post_after(std::chrono::milliseconds delay, std::function<void()> task) {
  {
    std::lock_guard guard(lock_);
    start_locked();
    timed_.push_back({std::chrono::steady_clock::now() + delay, std::move(task)});
  }
  wake_.notify_all();
}

void TaskPool::work() {
  std::unique_lock guard(lock_);
  while (true) {
    auto now = std::chrono::steady_clock::now();
    auto due = std::find_if(timed_.begin(), timed_.end(), [now](const Timed& t) { return t.due <= now; });
    if (due != timed_.end()) {
      ready_.push_back(std::move(due->task));
      timed_.erase(due);
    }
    if (!ready_.empty()) {
      auto task = std::move(ready_.front());
      ready_.pop_front();
      guard.unlock();
      task();
      guard.lock();
      continue;
    }
    if (stopping_) return;
    if (timed_.empty()) {
      wake_.wait(guard);
    } else {
      auto next = std::min_element(timed_.begin(), timed_.end(),
                                   [](const Timed& a, const Timed& b) { return a.due < b.due; })->due;
      wake_.wait_until(guard, next);
    }
  }
}

AsyncRuntime::AsyncRuntime() : tasks_(std::max(2u, std::thread::hardware_concurrency())), blocking_(4) {}

namespace {

gboolean run_posted(gpointer data) {
  (*static_cast<std::function<void()>*>(data))();
  return G_SOURCE_REMOVE;
}

void free_posted(gpointer data) { delete static_cast<std::function<void()>*>(data); }

}  // namespace

void run_on_main_thread(std::function<void()> task) {
  g_main_context_invoke_full(nullptr, G_PRIORITY_DEFAULT, run_posted, new std::function<void()>(std::move(task)),
                             free_posted);
}

}  // namespace morvantile::framework
