// Follower: walks a shortest path of a node graph, node by node, a fixed distance per frame.
#pragma once

#include <memory>

#include "platform/packages/GraphPathfinding.h"
#include "platform/runtime/Component.h"

namespace mc {

class Follower : public Component {
 public:
  std::shared_ptr<NodeGraph> m_Graph;
  int m_Start = -1, m_End = -1;  // node indices
  float m_Speed = 0.01f;         // distance per frame, not scaled by frame time
  GraphPath m_Path;
  int m_Current = -1;  // node being walked to; -1 when done

  void OnStart() override;
  void OnUpdate() override;
  void Follow(const GraphPath& path);

 private:
  Sequence Walk();
  SequenceHandle walk_;
};

}  // namespace mc
