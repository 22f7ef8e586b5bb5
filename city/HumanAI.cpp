// HumanAI: stand, turn back, fall, turn hostile.
#include "city/HumanAI.h"

#include "city/CharacterNavigationController.h"
#include "city/CivilianHealth.h"
#include "city/EnemyAIPre.h"
#include "city/WayPoint.h"
#include "city/WayPointNavigator.h"
#include "combat/CharacterHitDetector.h"
#include "core/GameManager.h"
#include "platform/anim/Animator.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/physics/SphereCollider.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Transform.h"

namespace mc {

namespace {

// Drives a pedestrian through standing, turning back, being bumped and turning into a soldier.
// OnUpdate compares the distance to the active player with StoppingDistance and steps through the
// Stop and Turn flags, with one frame counter serving both phases. ToggleHit suspends that through
// Hit and either plays a fall or, when HostileBehaviour is set, hands over to BecomeSoldier. That
// swaps the walking components on the root for the fighting ones and switches this object off;
// DeactivateAI switches the fighting ones off again.
GameObject* HumanAIPlayer() {
  GameManager* gm = GameManager::Instance.Get();
  return gm ? gm->ActivePlayer.Get() : nullptr;
}

// The soldier's range sphere: the trigger sphere among the root's children.
SphereCollider* HumanAIRangeSphere(GameObject& root) {
  // Spheres on the root itself and on an object carrying a HumanAI are passed over, so the
  // awareness object's own trigger is not mistaken for the soldier's range.
  for (SphereCollider* sphere : root.GetComponentsInChildren<SphereCollider>(true))
    if (sphere->IsTrigger() && &sphere->Owner() != &root && !sphere->Owner().GetComponent<HumanAI>()) return sphere;
  return nullptr;
}

}  // namespace

// Keeps the configured wait, because the counter itself is overwritten while running.
void HumanAI::OnCreate() { _FrameTimeToChangeDirection = FrameTimeToChangeDirection; }

// The walker's main components are looked up on the parent; an object without a parent counts as
// its own root.
GameObject& HumanAI::Root() const {
  Transform* parent = GetTransform().Parent();
  return parent ? parent->Owner() : Owner();
}

bool HumanAI::IsDead() const {
  GameObject& root = Root();
  CivilianHealth* health = health_.Get();
  // The cached handle is looked up again when it is empty or belongs to another root, as after a
  // change of parent. A walker without a health component counts as alive.
  if (!health || &health->Owner() != &root) {
    health = root.GetComponent<CivilianHealth>();
    health_ = health ? RefOf(*health) : Ref<CivilianHealth>();
  }
  return health && health->IsDead;
}

void HumanAI::OnEnable() {
  // A pedestrian turns hostile at most once in its life.
  if (FirstTimeBehaviourCalled) {
    HostileBehaviour = false;
    OnVengence = false;
  }
}

void HumanAI::OnDisable() {
  FrameTimeToChangeDirection = 0;
  if (CharacterNavigationController* mover = Controller.Get()) mover->RestartPower();
  Stop = false;
}

void HumanAI::ResetChangeDirectionWait(bool State) {
  FrameTimeToChangeDirection = State ? 0 : _FrameTimeToChangeDirection;
  Waiting = State;
}

void HumanAI::OnUpdate() {
  if (Hit) return;
  GameObject* player = HumanAIPlayer();
  bool near = false;
  if (player) {
    const Vec3 d = player->GetTransform().Position() - GetTransform().Position();
    // Compares squares to spare the root: at the default 4, anything below 16 is near.
    near = Dot(d, d) < StoppingDistance * StoppingDistance;
  }
  // Walking on with the robot far away is the usual frame, and it changes nothing: the health, the mover and
  // the animator (each a handle to check) are only read when something is to be done.
  if (!near && !Stop && !Turn) return;
  if (IsDead()) return;
  CharacterNavigationController* mover = Controller.Get();
  Animator* animator = AnimationController.Get();
  // While Turn is set the player's nearness is ignored, which gives the walker time to get away
  // before it can stop again.
  if (near && !Turn) {
    if (!Stop) {
      if (mover) mover->HurdleAhead = true;
      Stop = true;
      Waiting = true;
      if (animator) {
        animator->SetTrigger("Idle");
        animator->ResetTrigger("Walk");
      }
      FrameTimeToChangeDirection = 1;
    } else {
      ++FrameTimeToChangeDirection;
    }
    // With a wait of 10, the first near frame sets the counter to 1 and the tenth reaches 10 and
    // turns the walker back. If the player leaves sooner, it walks on in its old direction.
    if (FrameTimeToChangeDirection >= _FrameTimeToChangeDirection) {
      if (WayPointNavigator* navigator = Navigator.Get()) {
        WayPoint* current = navigator->CurrentWayPoint.Get();
        if (navigator->Direction == 1) {
          navigator->Direction = 0;
          // At an end of the route there is no neighbour, so the current point stays the target
          // although Direction has flipped.
          if (current && current->NextWayPoint) navigator->CurrentWayPoint = current->NextWayPoint;
        } else {
          navigator->Direction = 1;
          if (current && current->PreviousWayPoint) navigator->CurrentWayPoint = current->PreviousWayPoint;
        }
        navigator->UpdateDirection();
      }
      Turn = true;
    }
    return;
  }
  if (Stop) {
    if (mover) mover->HurdleAhead = false;
    if (animator) {
      animator->ResetTrigger("Idle");
      animator->SetTrigger("Walk");
    }
    Stop = false;
    Waiting = false;
    // The counter now runs down: from 10, this frame already takes it to 9, and Turn ends on the
    // tenth frame. A player still near then makes the walker stand again.
    FrameTimeToChangeDirection = _FrameTimeToChangeDirection;
  }
  if (Turn) {
    --FrameTimeToChangeDirection;
    if (FrameTimeToChangeDirection <= 0) Turn = false;
  }
}

void HumanAI::ToggleHit(bool State) {
  if (IsDead()) return;
  Hit = State;
  Animator* animator = AnimationController.Get();
  CharacterNavigationController* mover = Controller.Get();
  if (State && !IsNowHostile) {
    // Falls away from the player: with the player 1 from the front face and 2 from the back face
    // it falls back. A tie, a missing face or no player also gives the backward fall.
    bool fall_back = true;
    if (GameObject* player = HumanAIPlayer()) {
      const Vec3 p = player->GetTransform().Position();
      const Transform* front = FrontFace.Get();
      const Transform* back = BackFace.Get();
      if (front && back) fall_back = Length(p - front->Position()) <= Length(p - back->Position());
    }
    if (animator) {
      animator->ResetTrigger("Idle");
      animator->ResetTrigger("Walk");
    }
    if (HostileBehaviour) {
      IsNowHostile = true;
    } else if (animator) {
      animator->SetTrigger(fall_back ? "FallBack" : "FallFront");
    }
  }
  // Leaves before the Walk and Idle triggers below, which would compete with the AggressiveMode
  // trigger.
  if (HostileBehaviour) {
    BecomeSoldier();
    return;
  }
  if (animator) {
    // HurdleAhead is still set if OnUpdate had the walker standing, so it goes back to Idle
    // instead of walking on the spot. Without a mover it walks.
    if (!mover || !mover->HurdleAhead || IsNowHostile)
      animator->SetTrigger("Walk");
    else
      animator->SetTrigger("Idle");
  }
}

void HumanAI::BecomeSoldier() {
  // Remembered for good, so that OnEnable clears the hostile flags when this object is used again.
  FirstTimeBehaviourCalled = true;
  GameObject& root = Root();
  if (Animator* animator = AnimationController.Get()) animator->SetTrigger("AggressiveMode");
  // The route mover goes off as the mesh agent comes on, so the two do not both steer the root.
  if (CharacterNavigationController* mover = root.GetComponent<CharacterNavigationController>()) mover->SetEnabled(false);
  if (WayPointNavigator* navigator = root.GetComponent<WayPointNavigator>()) navigator->SetEnabled(false);
  if (CharacterHitDetector* detector = root.GetComponent<CharacterHitDetector>()) detector->SetEnabled(false);
  if (NavMeshAgent* agent = root.GetComponent<NavMeshAgent>()) agent->SetEnabled(true);
  if (EnemyAIPre* soldier = root.GetComponent<EnemyAIPre>()) {
    soldier->SetEnabled(true);
    if (GameObject* gun = soldier->Gun.Get()) gun->SetActive(true);
  }
  if (SphereCollider* range = HumanAIRangeSphere(root)) range->SetEnabled(true);
  OnVengence = true;
  if (GameObject* cross = CrossHair.Get()) cross->SetActive(true);
  // Last: the awareness object goes out with this component on it.
  SetEnabled(false);
  Owner().SetActive(false);
}

// Switches off only the soldier's side; the mover, navigator and hit detector keep the state they
// are in.
void HumanAI::DeactivateAI() {
  GameObject& root = Root();
  if (NavMeshAgent* agent = root.GetComponent<NavMeshAgent>()) agent->SetEnabled(false);
  if (EnemyAIPre* soldier = root.GetComponent<EnemyAIPre>()) {
    soldier->SetEnabled(false);
    if (GameObject* gun = soldier->Gun.Get()) gun->SetActive(false);
  }
  if (SphereCollider* range = HumanAIRangeSphere(root)) range->SetEnabled(false);
  if (GameObject* cross = CrossHair.Get()) cross->SetActive(false);
}

}  // namespace mc
