// GoogleTest's Notification for a C++ library without std::mutex (mingw-w64's win32 thread model).
// GoogleTest takes it from here when GTEST_HAS_NOTIFICATION_ is set; only GoogleTest's own threading
// helpers use it, and our tests run on one thread.
#ifndef TARVEX_GTEST_NOTIFICATION_H
#define TARVEX_GTEST_NOTIFICATION_H

#include <atomic>

#define GTEST_HAS_NOTIFICATION_ 1

namespace testing {
namespace internal {

class Notification {
 public:
  Notification() = default;
  Notification(const Notification &) = delete;
  Notification &operator=(const Notification &) = delete;
  void Notify() { notified_.store(true); }
  void WaitForNotification() {
    while (!notified_.load()) {
    }
  }

 private:
  std::atomic<bool> notified_{false};
};

}  // namespace internal
}  // namespace testing

#endif
