// Event<Args...>: callbacks added and removed by handle; raising works on a snapshot, so callbacks may
// add or remove callbacks (their own included) while the event is being raised.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/runtime/MethodKey.h"

namespace mc {

using EventHandle = std::uint64_t;

template <class... Args>
class Event {
 public:
  using Callback = std::function<void(Args...)>;

  EventHandle Add(Callback callback) { return AddEntry(std::move(callback), nullptr, {}); }

  // Member-function subscription, removable by the same (object, method) pair without a stored handle.
  template <class C>
  EventHandle Add(C* object, void (C::*method)(Args...)) {
    return AddEntry([object, method](Args... args) { (object->*method)(args...); }, object, MethodKey::Of(method));
  }

  bool Remove(EventHandle handle) {
    return RemoveIf([handle](const Entry& e) { return e.handle == handle; });
  }

  template <class C>
  bool Remove(C* object, void (C::*method)(Args...)) {
    MethodKey key = MethodKey::Of(method);
    return RemoveIf([&](const Entry& e) { return e.object == object && e.method == key; });
  }

  void Raise(Args... args) const {
    auto snapshot = entries_;
    if (!snapshot) return;
    for (const Entry& entry : *snapshot) entry.callback(args...);
  }

  std::size_t Count() const { return entries_ ? entries_->size() : 0; }
  bool Empty() const { return Count() == 0; }
  void Clear() { entries_.reset(); }

 private:
  struct Entry {
    EventHandle handle;
    Callback callback;
    const void* object;
    MethodKey method;
  };

  EventHandle AddEntry(Callback callback, const void* object, MethodKey method) {
    auto next = entries_ ? std::make_shared<std::vector<Entry>>(*entries_) : std::make_shared<std::vector<Entry>>();
    EventHandle handle = next_handle_++;
    next->push_back(Entry{handle, std::move(callback), object, method});
    entries_ = std::move(next);
    return handle;
  }

  template <class Pred>
  bool RemoveIf(Pred pred) {
    if (!entries_) return false;
    auto next = std::make_shared<std::vector<Entry>>();
    bool removed = false;
    for (const Entry& e : *entries_) {
      // Like unsubscribing a delegate: one matching entry goes per call.
      if (!removed && pred(e)) {
        removed = true;
        continue;
      }
      next->push_back(e);
    }
    if (removed) entries_ = std::move(next);
    return removed;
  }

  std::shared_ptr<const std::vector<Entry>> entries_;
  EventHandle next_handle_ = 1;
};

}  // namespace mc
