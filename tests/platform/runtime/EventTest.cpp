// Events raised while their callbacks change the subscription list.
#include "platform/runtime/Event.h"

#include <gtest/gtest.h>

namespace mc {
namespace {

struct Listener {
  void OnDied(int who) { last = who; ++calls; }
  int last = 0;
  int calls = 0;
};

TEST(Event, RaiseWorksOnASnapshot) {
  Event<int> died;
  std::vector<std::string> seen;
  EventHandle self = 0;
  // The lambda captures self by reference, so by the time the event is raised it reads the handle
  // that Add returned, not the initial 0.
  self = died.Add([&](int) {
    seen.push_back("self-removing");
    died.Remove(self);
    died.Add([&](int) { seen.push_back("added-late"); });
  });
  died.Add([&](int) { seen.push_back("second"); });
  died.Raise(1);
  EXPECT_EQ(seen, (std::vector<std::string>{"self-removing", "second"}));
  seen.clear();
  // The second raise sees both changes made during the first: the self-removing callback is gone,
  // and the late one runs after the older subscription.
  died.Raise(2);
  EXPECT_EQ(seen, (std::vector<std::string>{"second", "added-late"}));
}

TEST(Event, MemberSubscriptionRemovesByObjectAndMethod) {
  Event<int> died;
  Listener a, b;
  died.Add(&a, &Listener::OnDied);
  died.Add(&b, &Listener::OnDied);
  EXPECT_TRUE(died.Remove(&a, &Listener::OnDied));
  // A second removal of the same pair finds nothing and returns false. The subscription of b, the
  // same method on another object, is untouched.
  EXPECT_FALSE(died.Remove(&a, &Listener::OnDied));
  died.Raise(7);
  EXPECT_EQ(a.calls, 0);
  EXPECT_EQ(b.last, 7);
}

}  // namespace
}  // namespace mc
