// GuardedEvent: an event whose subscribers add and remove themselves but that only its owner class can raise.
#pragma once

#include <algorithm>
#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

#include "platform/runtime/Event.h"
#include "platform/runtime/MethodKey.h"

namespace mc {

// Everything runs on the main thread, so add and remove simply replace the copy-on-write list that
// Event keeps; no swap loop is needed. A raise always walks the list as it was when the raise began.
template <class Owner, class... Args>
class GuardedEvent {
 public:
  using Callback = std::function<void(Args...)>;

  EventHandle Add(Callback callback) { return event_.Add(std::move(callback)); }

  // A member subscription is found again by (receiver, method), so a listener can unsubscribe without
  // keeping the handle.
  template <class C>
  EventHandle Add(C* receiver, void (C::*method)(Args...)) {
    EventHandle handle = event_.Add([receiver, method](Args... args) { (receiver->*method)(args...); });
    members_.push_back(Member{receiver, MethodKey::Of(method), handle});
    return handle;
  }

  bool Remove(EventHandle handle) {
    std::erase_if(members_, [handle](const Member& m) { return m.handle == handle; });
    return event_.Remove(handle);
  }

  // Removes the latest registration of that receiver and method; one registration goes per call.
  template <class C>
  bool Remove(C* receiver, void (C::*method)(Args...)) {
    const MethodKey key = MethodKey::Of(method);
    auto last = std::find_if(members_.rbegin(), members_.rend(), [&](const Member& m) {
      return m.receiver == static_cast<const void*>(receiver) && m.method == key;
    });
    if (last == members_.rend()) return false;
    EventHandle handle = last->handle;
    members_.erase(std::next(last).base());
    return event_.Remove(handle);
  }

  std::size_t Count() const { return event_.Count(); }
  bool Empty() const { return event_.Empty(); }

 private:
  friend Owner;

  struct Member {
    const void* receiver;
    MethodKey method;
    EventHandle handle;
  };

  void Raise(Args... args) const { event_.Raise(args...); }
  void Clear() {
    event_.Clear();
    members_.clear();
  }

  Event<Args...> event_;
  std::vector<Member> members_;
};

}  // namespace mc
