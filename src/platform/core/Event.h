// StaticEvent: a multicast list of listeners whose add and remove replace the whole list
// atomically (compare-and-swap), so a raise walks a snapshot: a listener added during a
// raise does not see that raise, and one removed during it may still be called once.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace dj {

template <class... Args>
class StaticEvent {
 public:
  using Listener = std::function<void(Args...)>;

  /// Adds a listener; `owner` (any pointer) lets RemoveAll drop an object's listeners.
  /// Returns an id for Remove.
  uint64_t Add(Listener fn, const void* owner = nullptr) {
    uint64_t id = nextId_.fetch_add(1) + 1;
    Update([&](List& l) { l.push_back(Entry{id, owner, std::move(fn)}); });
    return id;
  }
  void Remove(uint64_t id) {
    Update([&](List& l) { std::erase_if(l, [&](const Entry& e) { return e.id == id; }); });
  }
  void RemoveAll(const void* owner) {
    Update([&](List& l) { std::erase_if(l, [&](const Entry& e) { return e.owner == owner; }); });
  }
  void Clear() { list_.store(std::make_shared<const List>()); }
  size_t count() const { auto l = list_.load(); return l ? l->size() : 0; }

  void Raise(Args... args) const {
    std::shared_ptr<const List> snapshot = list_.load();
    if (!snapshot) return;
    for (const Entry& e : *snapshot) e.fn(args...);
  }
  void operator()(Args... args) const { Raise(args...); }

 private:
  struct Entry {
    uint64_t id;
    const void* owner;
    Listener fn;
  };
  using List = std::vector<Entry>;

  template <class F>
  void Update(F&& change) {
    std::shared_ptr<const List> current = list_.load();
    for (;;) {
      auto next = current ? std::make_shared<List>(*current) : std::make_shared<List>();
      change(*next);
      std::shared_ptr<const List> desired = std::move(next);
      if (list_.compare_exchange_weak(current, desired)) return;
    }
  }

  std::atomic<std::shared_ptr<const List>> list_{};
  std::atomic<uint64_t> nextId_{0};
};

}  // namespace dj
