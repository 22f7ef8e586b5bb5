// The event bus: raise order and payloads, unsubscribing by receiver and method, and changes during a raise.
#include "core/EventManager.h"

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace mc::KVL {
namespace {

// Only a pointer travels on the bus and nothing here dereferences it, so any address stands for a weapon
// without defining the character framework's class.
int sword_storage = 0;
Weapon* const kSword = reinterpret_cast<Weapon*>(&sword_storage);

// Writes "name:what" into a list shared with the other listener, so one comparison checks who was
// called, with which payload and in what order.
struct Listener {
  std::string name;
  // Not owned: it points at the fixture's list, which has to outlive the listener.
  std::vector<std::string>* seen;
  void OnEquip(Weapon* weapon) {
    // A null weapon means bare hands. ":other" catches a pointer that was changed on its way
    // through the bus.
    seen->push_back(name + (weapon == kSword ? ":sword" : weapon == nullptr ? ":bare" : ":other"));
  }
  void OnShowHide(bool value) { seen->push_back(name + (value ? ":show" : ":hide")); }
  void OnDied() { seen->push_back(name + ":died"); }
  // A one-shot handler, as the tutorial's are: it leaves inside its own call.
  void OnLazerOnce(bool value) {
    seen->push_back(name + (value ? ":on" : ":off"));
    // The removal happens while the event is still calling its subscribers, so the bus has to cope
    // with its list changing under a raise.
    EventManager::onLazerAttackUpdated.Remove(this, &Listener::OnLazerOnce);
  }
};

// The events are static and shared by the whole process. Clearing after a test matters as much as
// before it, because subscriptions hold pointers to a and b, which die with the fixture.
class EventManagerTest : public testing::Test {
 protected:
  void SetUp() override { EventManager::ClearAll(); }
  void TearDown() override { EventManager::ClearAll(); }

  // Declared before the listeners, so it is constructed before them and destroyed after them.
  std::vector<std::string> seen;
  Listener a{"a", &seen};
  Listener b{"b", &seen};
};

TEST_F(EventManagerTest, SubscribersAreCalledInOrderWithTheSamePayload) {
  EventManager::onEquipWeaponEvent.Add(&a, &Listener::OnEquip);
  EventManager::onEquipWeaponEvent.Add(&b, &Listener::OnEquip);
  EventManager::DoFireEquipWeapon(kSword);
  EventManager::DoFireEquipWeapon(nullptr);  // bare hands
  EXPECT_EQ(seen, (std::vector<std::string>{"a:sword", "b:sword", "a:bare", "b:bare"}));
}

TEST_F(EventManagerTest, EveryRaiseReachesOnlyItsOwnEvent) {
  // Each DoFire operation paired with the list it must raise; a miswired pair shows up as a wrong count.
  struct Case {
    const char* name;
    // Takes a callback without parameters whatever the event carries. The adapters below drop the
    // payload, so that one table can hold events of different types.
    std::function<void(std::function<void()>)> subscribe;
    void (*fire)();
  };
  // The returned function keeps a reference to the event, which works because the events are
  // static and outlive the table.
  auto guarded = [](auto& event) {
    return [&event](std::function<void()> f) { event.Add(std::move(f)); };
  };
  // f is copied into the subscribed lambda, since the parameter itself is gone once the subscribe
  // call returns.
  auto guarded_bool = [](auto& event) {
    return [&event](std::function<void()> f) { event.Add([f](bool) { f(); }); };
  };
  // The parameter is spelled out as Event<>, so an event of another type would not compile here,
  // unlike with the generic adapters above.
  auto open = [](Event<>& event) { return [&event](std::function<void()> f) { event.Add(std::move(f)); }; };
  const std::vector<Case> cases = {
      {"clothChangeStartedEvent", guarded(EventManager::clothChangeStartedEvent),
       [] { EventManager::DoFireClothChangeStarted(); }},
      {"fireTorchChangedEvent", guarded_bool(EventManager::fireTorchChangedEvent),
       [] { EventManager::DoFireFireTorchChanged(true); }},
      {"onFlyChanged", guarded_bool(EventManager::onFlyChanged), [] { EventManager::DoFireOnFlyUpdated(true); }},
      {"endFlyingEvent", guarded(EventManager::endFlyingEvent), [] { EventManager::DoFireEndFlying(); }},
      {"onHulkSmahStart", open(EventManager::onHulkSmahStart), [] { EventManager::DoFireHulkSmashStarted(); }},
      {"thuderAttackStarted", open(EventManager::thuderAttackStarted),
       [] { EventManager::DoFireThunderAttackStarted(); }},
      {"runSmash", open(EventManager::runSmash), [] { EventManager::DoFireRunSmash(); }},
      {"sharkAttack", open(EventManager::sharkAttack), [] { EventManager::DoFireSharkAttack(); }},
      {"tornadoAtack", open(EventManager::tornadoAtack), [] { EventManager::DoFireTornadoAttackStarted(); }},
      {"throwFireBallStarted", open(EventManager::throwFireBallStarted),
       [] { EventManager::DoFireThrowFireBallStarted(); }},
      {"superKickStarted", open(EventManager::superKickStarted), [] { EventManager::DoFireSuperKickStarted(); }},
      {"onJumpStarted", guarded(EventManager::onJumpStarted), [] { EventManager::DoFireOnJumpStarted(); }},
      {"onLazerAttackUpdated", guarded_bool(EventManager::onLazerAttackUpdated),
       [] { EventManager::DoFireOnLazerAttackUpdated(true); }},
      {"showHideWeaponEvent", guarded_bool(EventManager::showHideWeaponEvent),
       [] { EventManager::DoFireShowHideWeapon(true); }},
      {"onTorandoChangeEvent", guarded_bool(EventManager::onTorandoChangeEvent),
       [] { EventManager::DoFireOnTornadoValueChange(true); }},
      {"onEquipWeaponEvent",
       [](std::function<void()> f) { EventManager::onEquipWeaponEvent.Add([f](Weapon*) { f(); }); },
       [] { EventManager::DoFireEquipWeapon(nullptr); }},
      {"onPlayerDied", guarded(EventManager::onPlayerDied), [] { EventManager::DoFireEventPlayerDied(); }},
      {"endTornadoEvent", guarded(EventManager::endTornadoEvent), [] { EventManager::DoFireEndTornado(); }},
      {"triggerHandAnimation", guarded(EventManager::triggerHandAnimation),
       [] { EventManager::DoFireTriggerHandAnimation(); }},
  };
  // Guards against a row being lost or added unnoticed. A new event needs its row here and a new
  // count.
  ASSERT_EQ(cases.size(), 19u);
  // Sized in full before anything subscribes, because the callbacks hold a reference to the vector
  // and an index into it.
  std::vector<int> calls(cases.size(), 0);
  // All subscriptions are in place before the first raise, so a raise that reaches a wrong event
  // has a listener there to show it.
  for (std::size_t i = 0; i < cases.size(); ++i) cases[i].subscribe([&calls, i] { ++calls[i]; });
  for (std::size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(cases[i].name);
    cases[i].fire();
    // After raise i, events 0 to i must stand at one call and the later ones at zero. With i = 2
    // the first three counters are 1 and the other sixteen are 0. A raise that reaches nothing,
    // the wrong event or two events fails at its own step.
    for (std::size_t j = 0; j < cases.size(); ++j) EXPECT_EQ(calls[j], j <= i ? 1 : 0) << cases[j].name;
  }
}

TEST_F(EventManagerTest, PayloadsArriveAsRaised) {
  std::vector<bool> values;
  // Both values are raised, so a bus that passed on a constant would fail.
  EventManager::onFlyChanged.Add([&](bool v) { values.push_back(v); });
  EventManager::DoFireOnFlyUpdated(true);
  EventManager::DoFireOnFlyUpdated(false);
  EXPECT_EQ(values, (std::vector<bool>{true, false}));
}

TEST_F(EventManagerTest, RaisingWithoutSubscribersDoesNothing) {
  EventManager::DoFireShowHideWeapon(false);
  EventManager::DoFireEquipWeapon(nullptr);
  EventManager::DoFireRunSmash();
  EXPECT_TRUE(EventManager::showHideWeaponEvent.Empty());
}

TEST_F(EventManagerTest, UnsubscribingByReceiverAndMethodRemovesOnlyThatListener) {
  EventManager::showHideWeaponEvent.Add(&a, &Listener::OnShowHide);
  EventManager::showHideWeaponEvent.Add(&b, &Listener::OnShowHide);
  EventManager::onPlayerDied.Add(&a, &Listener::OnDied);
  // Only a's entry in this event goes. Its entry in onPlayerDied stays, which is why "a:died"
  // still arrives below.
  EXPECT_TRUE(EventManager::showHideWeaponEvent.Remove(&a, &Listener::OnShowHide));
  EventManager::DoFireShowHideWeapon(false);
  EventManager::DoFireEventPlayerDied();
  EXPECT_EQ(seen, (std::vector<std::string>{"b:hide", "a:died"}));
}

TEST_F(EventManagerTest, UnsubscribingWhatWasNeverSubscribedChangesNothing) {
  EventManager::showHideWeaponEvent.Add(&b, &Listener::OnShowHide);
  EXPECT_FALSE(EventManager::showHideWeaponEvent.Remove(&a, &Listener::OnShowHide));
  // b is subscribed, but to another event, so the removal finds nothing here and reports false.
  EXPECT_FALSE(EventManager::onPlayerDied.Remove(&b, &Listener::OnDied));
  EventManager::DoFireShowHideWeapon(true);
  EXPECT_EQ(seen, (std::vector<std::string>{"b:show"}));
}

// The list is a, b, a. Dropping the last entry leaves a, b, whereas dropping the first would leave
// b, a, so the order in the final check shows which one went.
TEST_F(EventManagerTest, ADoubleSubscriptionLosesItsLatestRegistrationFirst) {
  EventManager::showHideWeaponEvent.Add(&a, &Listener::OnShowHide);
  EventManager::showHideWeaponEvent.Add(&b, &Listener::OnShowHide);
  EventManager::showHideWeaponEvent.Add(&a, &Listener::OnShowHide);
  EventManager::showHideWeaponEvent.Remove(&a, &Listener::OnShowHide);
  EventManager::DoFireShowHideWeapon(true);
  EXPECT_EQ(seen, (std::vector<std::string>{"a:show", "b:show"}));
}

TEST_F(EventManagerTest, AListenerLeavingDuringARaiseIsCalledOnceAndTheRaiseGoesOn) {
  EventManager::onLazerAttackUpdated.Add(&a, &Listener::OnLazerOnce);
  EventManager::onLazerAttackUpdated.Add(&b, &Listener::OnLazerOnce);
  // Added during the raise: not part of this raise, part of the next one.
  EventManager::onLazerAttackUpdated.Add([&](bool) {
    EventManager::onLazerAttackUpdated.Add([&](bool) { seen.push_back("late"); });
  });
  EventManager::DoFireOnLazerAttackUpdated(true);
  // a removes itself before b's turn. b must still be called, and neither may be called twice.
  EXPECT_EQ(seen, (std::vector<std::string>{"a:on", "b:on"}));
  seen.clear();
  EventManager::DoFireOnLazerAttackUpdated(false);
  // a and b have left, so "late" is the only record. The subscriber that adds it runs again and
  // adds another copy, which waits for the next raise in its turn.
  EXPECT_EQ(seen, (std::vector<std::string>{"late"}));
}

TEST_F(EventManagerTest, OpenNoticesAreCombinedWithDirectly) {
  // A lambda has no receiver and method to be found by, so the handle returned by Add is what
  // removes it.
  EventHandle handle = EventManager::superKickStarted.Add([&] { seen.push_back("kick"); });
  EventManager::DoFireSuperKickStarted();
  EventManager::superKickStarted.Remove(handle);
  EventManager::DoFireSuperKickStarted();
  EXPECT_EQ(seen, (std::vector<std::string>{"kick"}));
}

}  // namespace
}  // namespace mc::KVL
