#include "engine/physics/ColliderTree.h"

#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <bit>
#include <limits>
#include <new>

#include "engine/physics/ColliderBody.h"

namespace engine::physics_detail {

namespace {

// Leaves are a little larger than their shapes (the queries test the exact shapes), and a
// leaf that has to move is made larger still, so that small moves leave it where it is.
constexpr btScalar kSlack = 0.02f;
constexpr btScalar kMoveMargin = 0.05f;

bool VolumeOf(const ColliderBody& body, btDbvtVolume& volume) {
  if (body.bulletShape == nullptr || body.object == nullptr) return false;
  btVector3 lo, hi;
  body.bulletShape->getAabb(body.object->getWorldTransform(), lo, hi);
  const btVector3 slack(kSlack, kSlack, kSlack);
  volume = btDbvtVolume::FromMM(lo - slack, hi + slack);
  return true;
}

// Twice the centre of a volume along an axis; not-a-number sorts first, so that the
// order stays strict whatever a pose holds.
btScalar Key(const btDbvtNode* node, int axis) {
  const btScalar k = node->volume.Mins()[axis] + node->volume.Maxs()[axis];
  return k == k ? k : -std::numeric_limits<btScalar>::infinity();
}

}  // namespace

ColliderTree::~ColliderTree() {
  for (btDbvtNode* node : nodes_) btAlignedFree(node);
}

void ColliderTree::Insert(ColliderBody& body) {
  if (body.leaf != nullptr || body.pendingSlot != kNotPending) return;
  body.pendingSlot = pending_.size();
  pending_.push_back(&body);
}

void ColliderTree::Dequeue(ColliderBody& body) {
  if (body.pendingSlot == kNotPending) return;
  pending_[body.pendingSlot] = pending_.back();
  pending_[body.pendingSlot]->pendingSlot = body.pendingSlot;
  pending_.pop_back();
  body.pendingSlot = kNotPending;
}

void ColliderTree::Remove(ColliderBody& body) {
  if (body.leaf != nullptr) {
    tree_.remove(body.leaf);
    body.leaf = nullptr;
  }
  Dequeue(body);
}

std::size_t ColliderTree::Budget() const { return 16 + static_cast<std::size_t>(tree_.m_leaves) / 8; }

// One by one, colliders in a row or at one spot would grow a path: a leaf placed deeper
// than twice a balanced tree's depth (plus a little) has the tree rebuilt at the next query.
void ColliderTree::Placed(const btDbvtNode* leaf) {
  int depth = 0;
  for (const btDbvtNode* n = leaf; n != nullptr; n = n->parent) ++depth;
  const int limit = 2 * static_cast<int>(std::bit_width(static_cast<unsigned>(tree_.m_leaves))) + 8;
  if (depth > limit) unbalanced_ = true;
  ++changes_;
}

void ColliderTree::Moved(ColliderBody& body) {
  if (body.pendingSlot != kNotPending) return;  // placed when it enters
  btDbvtVolume volume;
  if (!VolumeOf(body, volume)) {
    if (body.leaf != nullptr) {
      tree_.remove(body.leaf);
      body.leaf = nullptr;
    }
    return;
  }
  if (body.leaf == nullptr) {
    Insert(body);
    return;
  }
  if (body.leaf->volume.Contain(volume)) return;
  // A few leaves move in place; beyond the budget, or once the tree has lost its balance,
  // they wait for the rebuild at the next query.
  if (changes_ < Budget() && !unbalanced_) {
    volume.Expand(btVector3(kMoveMargin, kMoveMargin, kMoveMargin));
    tree_.update(body.leaf, volume);
    Placed(body.leaf);
    return;
  }
  tree_.remove(body.leaf);
  body.leaf = nullptr;
  Insert(body);
}

void ColliderTree::Clear() {
  if (tree_.m_root != nullptr) {
    stack_.resize(0);
    stack_.push_back(tree_.m_root);
    while (stack_.size() > 0) {
      const btDbvtNode* node = stack_[stack_.size() - 1];
      stack_.pop_back();
      if (node->isinternal()) {
        stack_.push_back(node->childs[0]);
        stack_.push_back(node->childs[1]);
      } else {
        static_cast<ColliderBody*>(node->data)->leaf = nullptr;
      }
    }
  }
  tree_.clear();
  for (ColliderBody* body : pending_) body->pendingSlot = kNotPending;
  pending_.clear();
  changes_ = 0;
  unbalanced_ = false;
}

void ColliderTree::Flush() {
  if (pending_.empty() && !unbalanced_) return;
  if (tree_.m_root == nullptr || unbalanced_ || pending_.size() + changes_ > Budget()) {
    Rebuild();
    return;
  }
  for (ColliderBody* body : pending_) {
    body->pendingSlot = kNotPending;
    btDbvtVolume volume;
    if (!VolumeOf(*body, volume)) continue;
    body->leaf = tree_.insert(volume, body);
    Placed(body->leaf);
  }
  pending_.clear();
}

btDbvtNode* ColliderTree::TakeNode() {
  if (!nodes_.empty()) {
    btDbvtNode* node = nodes_.back();
    nodes_.pop_back();
    return node;
  }
  return new (btAlignedAlloc(sizeof(btDbvtNode), 16)) btDbvtNode();
}

void ColliderTree::Rebuild() {
  // Take the tree apart: its leaves stay (colliders point at them), its inner nodes are
  // used again for the new tree.
  leaves_.clear();
  if (tree_.m_root != nullptr) {
    stack_.resize(0);
    stack_.push_back(tree_.m_root);
    while (stack_.size() > 0) {
      auto* node = const_cast<btDbvtNode*>(stack_[stack_.size() - 1]);
      stack_.pop_back();
      if (node->isinternal()) {
        stack_.push_back(node->childs[0]);
        stack_.push_back(node->childs[1]);
        nodes_.push_back(node);
      } else {
        leaves_.push_back(node);
      }
    }
  }
  for (ColliderBody* body : pending_) {
    body->pendingSlot = kNotPending;
    btDbvtVolume volume;
    if (!VolumeOf(*body, volume)) continue;
    btDbvtNode* leaf = TakeNode();
    leaf->volume = volume;
    leaf->childs[1] = nullptr;
    leaf->data = body;
    body->leaf = leaf;
    leaves_.push_back(leaf);
  }
  pending_.clear();
  tree_.m_root = leaves_.empty() ? nullptr : Build(0, leaves_.size(), nullptr);
  tree_.m_leaves = static_cast<int>(leaves_.size());
  changes_ = 0;
  unbalanced_ = false;
}

// A balanced tree over leaves_[begin, end): each node splits its leaves in half at the
// median centre along the axis where the centres spread most.
btDbvtNode* ColliderTree::Build(std::size_t begin, std::size_t end, btDbvtNode* parent) {
  if (end - begin == 1) {
    leaves_[begin]->parent = parent;
    return leaves_[begin];
  }
  constexpr btScalar kHuge = std::numeric_limits<btScalar>::max();
  btVector3 lo(kHuge, kHuge, kHuge);
  btVector3 hi(-kHuge, -kHuge, -kHuge);
  for (std::size_t i = begin; i < end; ++i) {
    const btVector3 centre = leaves_[i]->volume.Mins() + leaves_[i]->volume.Maxs();
    lo.setMin(centre);
    hi.setMax(centre);
  }
  const int axis = (hi - lo).maxAxis();
  const std::size_t mid = begin + (end - begin) / 2;
  const auto first = leaves_.begin() + static_cast<std::ptrdiff_t>(begin);
  std::nth_element(first, leaves_.begin() + static_cast<std::ptrdiff_t>(mid),
                   leaves_.begin() + static_cast<std::ptrdiff_t>(end),
                   [axis](const btDbvtNode* a, const btDbvtNode* b) { return Key(a, axis) < Key(b, axis); });
  btDbvtNode* node = TakeNode();
  node->parent = parent;
  node->childs[0] = Build(begin, mid, node);
  node->childs[1] = Build(mid, end, node);
  Merge(node->childs[0]->volume, node->childs[1]->volume, node->volume);
  return node;
}

void ColliderTree::RayTest(const btVector3& from, const btVector3& to, const btVector3& directionInverse,
                           unsigned signs[3], btScalar lambdaMax, const btVector3& aabbMin, const btVector3& aabbMax,
                           btDbvt::ICollide& policy) {
  Flush();
  tree_.rayTestInternal(tree_.m_root, from, to, directionInverse, signs, lambdaMax, aabbMin, aabbMax, stack_, policy);
}

void ColliderTree::AabbTest(const btVector3& lo, const btVector3& hi, btDbvt::ICollide& policy) {
  Flush();
  tree_.collideTVNoStackAlloc(tree_.m_root, btDbvtVolume::FromMM(lo, hi), stack_, policy);
}

bool ColliderTree::Bounds(btVector3& lo, btVector3& hi) {
  Flush();
  if (tree_.m_root == nullptr) return false;
  lo = tree_.m_root->volume.Mins();
  hi = tree_.m_root->volume.Maxs();
  return true;
}

std::size_t ColliderTree::LeafCount() {
  Flush();
  return static_cast<std::size_t>(tree_.m_leaves);
}

int ColliderTree::Depth() {
  Flush();
  int deepest = 0;
  std::vector<std::pair<const btDbvtNode*, int>> open;
  if (tree_.m_root != nullptr) open.emplace_back(tree_.m_root, 1);
  while (!open.empty()) {
    const auto [node, depth] = open.back();
    open.pop_back();
    deepest = std::max(deepest, depth);
    if (node->isinternal()) {
      open.emplace_back(node->childs[0], depth + 1);
      open.emplace_back(node->childs[1], depth + 1);
    }
  }
  return deepest;
}

}  // namespace engine::physics_detail
