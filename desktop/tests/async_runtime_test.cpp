#include "framework/async_runtime.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <thread>

#include <glib.h>

namespace morvantile::framework {
namespace {

using namespace std::chrono_literals;

TEST(TaskPool, DelayedTaskWaitsAndDoesNotBlockOthers) {
  TaskPool pool(1);
  std::promise<std::chrono::steady_clock::time_point> delayed;
  std::promise<void> immediate;
  auto start = std::chrono::steady_clock::now();
  pool.post_after(300ms, [&] { delayed.set_value(std::chrono::steady_clock::now()); });
  pool.post([&] { immediate.set_value(); });
  ASSERT_EQ(immediate.get_future().wait_for(5s), std::future_status::ready);
  auto ran_at = delayed.get_future().get();
  EXPECT_GE(ran_at - start, 300ms);
}

TEST(TaskPool, RunsQueuedTasksBeforeStopping) {
  std::atomic<int> done{0};
  {
    TaskPool pool(2);
    for (int i = 0; i < 50; ++i) pool.post([&] { ++done; });
  }
  EXPECT_EQ(done, 50);
}

TEST(MainThread, PostedWorkRunsInTheMainLoop) {
  GMainLoop* loop = g_main_loop_new(nullptr, FALSE);
  std::atomic<bool> ran_on_main{false};
  auto main_thread = std::this_thread::get_id();
  std::thread other([&] {
    run_on_main_thread([&] {
      ran_on_main = std::this_thread::get_id() == main_thread;
      g_main_loop_quit(loop);
    });
  });
  g_main_loop_run(loop);
  other.join();
  g_main_loop_unref(loop);
  EXPECT_TRUE(ran_on_main);
}

}  // namespace
}  // namespace morvantile::framework
