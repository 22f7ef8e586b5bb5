// The graph pathfinding package's stand-in: a graph of nodes joined by edges, and shortest paths on it.
#pragma once

#include <string>
#include <vector>

#include "platform/math/Math.h"

namespace mc {

struct GraphNode {
  std::string name;
  Vec3 position{0.0f};
  std::vector<int> neighbours;  // node indices
};

struct GraphPath {
  std::vector<int> nodes;  // from the start to the end; empty when there is no path
  float length = 0.0f;
};

class NodeGraph {
 public:
  // Returns the new node's index.
  int AddNode(std::string name, const Vec3& position);
  // Joins two nodes both ways; an index out of range is ignored.
  void Connect(int a, int b);

  int NodeCount() const { return static_cast<int>(nodes_.size()); }
  const GraphNode& Node(int index) const { return nodes_[static_cast<std::size_t>(index)]; }

  // The shortest path by straight-line edge length (Dijkstra); empty when the end cannot be reached or an
  // index is out of range.
  GraphPath GetShortestPath(int start, int end) const;

 private:
  bool Valid(int index) const { return index >= 0 && index < NodeCount(); }
  std::vector<GraphNode> nodes_;
};

}  // namespace mc
