// Runs a read of a FIFO that must not wait for a writer. Should it still wait
// after 5 s, a writer opens and closes the FIFO to set it free, and the test
// fails instead of hanging.
#pragma once

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

template <class F>
void WithoutWaiting(const std::string& fifo, F&& read) {
  using namespace std::chrono_literals;
  std::atomic<bool> done{false};
  std::atomic<bool> freed{false};
  std::thread watchdog([&] {
    for (auto waited = 0ms; waited < 5000ms && !done; waited += 10ms) std::this_thread::sleep_for(10ms);
    if (done) return;
    freed = true;
    const int fd = open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
    if (fd >= 0) close(fd);
  });
  read();
  done = true;
  watchdog.join();
  EXPECT_FALSE(freed) << "the read waited for a writer of " << fifo;
}
