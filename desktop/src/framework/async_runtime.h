// The async runtime: a small task pool for asynchronous command bodies and
// delayed work, beside a blocking pool for calls that wait on D-Bus or the
// network. Both start on first use and stop when the runtime is destroyed;
// delayed tasks that have not yet come due are dropped then.
#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace morvantile::framework {

class TaskPool {
 public:
  explicit TaskPool(unsigned threads);
  ~TaskPool();
  TaskPool(const TaskPool&) = delete;
  TaskPool& operator=(const TaskPool&) = delete;

  void post(std::function<void()> task);
  // Runs `task` once `delay` has passed.
  void post_after(std::chrono::milliseconds delay, std::function<void()> task);

 private:
  struct Timed {
    std::chrono::steady_clock::time_point due;
    std::function<void()> task;
  };
  void start_locked();
  void work();

  unsigned thread_count_;
  std::mutex lock_;
  std::condition_variable wake_;
  std::deque<std::function<void()>> ready_;
  std::vector<Timed> timed_;
  std::vector<std::thread> threads_;
  bool stopping_ = false;
};

class AsyncRuntime {
 public:
  AsyncRuntime();

  void spawn(std::function<void()> task) { tasks_.post(std::move(task)); }
  void spawn_after(std::chrono::milliseconds delay, std::function<void()> task) {
    tasks_.post_after(delay, std::move(task));
  }
  void spawn_blocking(std::function<void()> task) { blocking_.post(std::move(task)); }

 private:
  TaskPool tasks_;
  TaskPool blocking_;
};

// Runs `task` on the GTK main thread: at once when called there, otherwise
// from the main loop's next iteration.
void run_on_main_thread(std::function<void()> task);

}  // namespace morvantile::framework
