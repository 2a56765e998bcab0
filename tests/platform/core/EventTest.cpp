// StaticEvent: snapshot semantics of raise, add and remove.
#include <gtest/gtest.h>

#include <thread>

#include "platform/core/Event.h"

namespace dj {

// Raise works from the listeners present when it starts, so the one added from inside the callback
// first hears the next raise.
TEST(StaticEvent, ListenerAddedDuringRaiseDoesNotSeeThatRaise) {
  StaticEvent<int> ev;
  std::vector<std::string> calls;
  ev.Add([&](int v) {
    calls.push_back("first " + std::to_string(v));
    ev.Add([&](int w) { calls.push_back("late " + std::to_string(w)); });
  });
  ev.Raise(1);
  EXPECT_EQ(calls, (std::vector<std::string>{"first 1"}));
  calls.clear();
  ev.Raise(2);
  EXPECT_EQ(calls.size(), 2u);  // first (adding another late one) and the late one
}

TEST(StaticEvent, RemoveByIdAndByOwner) {
  StaticEvent<> ev;
  int a = 0, b = 0;
  int owner = 0;
  uint64_t ida = ev.Add([&] { ++a; });
  ev.Add([&] { ++b; }, &owner);
  ev.Add([&] { ++b; }, &owner);
  // All three listeners run here, giving a = 1 and b = 2. The second raise comes after both
  // removals and must leave those totals as they are.
  ev();
  ev.Remove(ida);
  ev.RemoveAll(&owner);
  ev();
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 2);
  EXPECT_EQ(ev.count(), 0u);
}

TEST(StaticEvent, ConcurrentAddsAreNotLost) {
  StaticEvent<> ev;
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([&] {
      for (int i = 0; i < 200; ++i) ev.Add([] {});
    });
  // Joining comes before the count because the threads add to ev by reference; 4 threads of 200
  // adds make 800.
  for (auto& t : threads) t.join();
  EXPECT_EQ(ev.count(), 800u);
}

}  // namespace dj
