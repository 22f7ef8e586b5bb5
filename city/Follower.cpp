// Follower: the walk is a sequence over the path's nodes; the frame update does the moving.
#include "city/Follower.h"

#include "platform/runtime/Engine.h"

namespace mc {

namespace {

// Two parts share m_Current: the Walk sequence sets it to the next node and waits, while OnUpdate
// steps the object there, at most m_Speed per frame. MoveTowards ends exactly on the target, so
// this tiny tolerance is reached.
constexpr float kFollowerArrived = 0.00001f;

}  // namespace

void Follower::OnStart() {
  if (!m_Graph) return;
  Follow(m_Graph->GetShortestPath(m_Start, m_End));
}

void Follower::Follow(const GraphPath& path) {
  // An earlier walk left running would keep writing m_Current against the new one.
  StopSequence(walk_);
  m_Path = path;
  m_Current = -1;
  if (!m_Graph || m_Path.nodes.empty()) return;
  GetTransform().SetPosition(m_Graph->Node(m_Path.nodes.front()).position);
  walk_ = StartSequence(Walk());
}

Sequence Follower::Walk() {
  const GraphPath path = m_Path;
  for (int node : path.nodes) {
    m_Current = node;
    const Vec3 target = m_Graph->Node(node).position;
    co_await WaitUntil([this, target] { return Length(GetTransform().Position() - target) < kFollowerArrived; });
  }
  m_Current = -1;
}

void Follower::OnUpdate() {
  if (m_Current < 0 || !m_Graph) return;
  const Vec3 target = m_Graph->Node(m_Current).position;
  GetTransform().SetPosition(MoveTowards(GetTransform().Position(), target, m_Speed));
}

}  // namespace mc
