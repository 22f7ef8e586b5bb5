// NodeGraph: Dijkstra over the edge lengths.
#include "platform/packages/GraphPathfinding.h"

#include <algorithm>
#include <functional>
#include <limits>
#include <queue>
#include <utility>

namespace mc {

// Stores nodes by index with two-way neighbour lists and searches them with Dijkstra's algorithm.
// Callers add nodes first, then connect the returned indices, which stay valid because nodes are
// only appended. The search records each node's best distance and predecessor, then walks the
// predecessors back from the end and reverses them.
int NodeGraph::AddNode(std::string name, const Vec3& position) {
  nodes_.push_back({std::move(name), position, {}});
  return NodeCount() - 1;
}

void NodeGraph::Connect(int a, int b) {
  if (!Valid(a) || !Valid(b) || a == b) return;
  auto& na = nodes_[static_cast<std::size_t>(a)].neighbours;
  auto& nb = nodes_[static_cast<std::size_t>(b)].neighbours;
  // Each side is checked for duplicates, so connecting a pair twice changes nothing.
  if (std::find(na.begin(), na.end(), b) == na.end()) na.push_back(b);
  if (std::find(nb.begin(), nb.end(), a) == nb.end()) nb.push_back(a);
}

GraphPath NodeGraph::GetShortestPath(int start, int end) const {
  GraphPath path;
  if (!Valid(start) || !Valid(end)) return path;
  const float kUnreached = std::numeric_limits<float>::infinity();
  std::vector<float> dist(nodes_.size(), kUnreached);
  std::vector<int> previous(nodes_.size(), -1);
  using Entry = std::pair<float, int>;
  std::priority_queue<Entry, std::vector<Entry>, std::greater<Entry>> open;
  dist[static_cast<std::size_t>(start)] = 0.0f;
  open.push({0.0f, start});
  while (!open.empty()) {
    const auto [d, at] = open.top();
    open.pop();
    // A node is queued again whenever a shorter way is found. If it was queued at 9 and later at
    // 7, the entry with 9 is stale when popped and is skipped.
    if (d > dist[static_cast<std::size_t>(at)]) continue;
    // Entries pop in order of distance, so the end's distance is final here. When start equals end
    // this yields one node and length 0.
    if (at == end) break;
    for (int next : nodes_[static_cast<std::size_t>(at)].neighbours) {
      const float step = Length(nodes_[static_cast<std::size_t>(next)].position - nodes_[static_cast<std::size_t>(at)].position);
      if (d + step < dist[static_cast<std::size_t>(next)]) {
        dist[static_cast<std::size_t>(next)] = d + step;
        previous[static_cast<std::size_t>(next)] = at;
        open.push({d + step, next});
      }
    }
  }
  if (dist[static_cast<std::size_t>(end)] == kUnreached) return path;
  for (int at = end; at != -1; at = previous[static_cast<std::size_t>(at)]) path.nodes.push_back(at);
  std::reverse(path.nodes.begin(), path.nodes.end());
  path.length = dist[static_cast<std::size_t>(end)];
  return path;
}

}  // namespace mc
