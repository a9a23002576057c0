#pragma once
// The bounding-volume tree the queries of a physics world walk: one leaf per collider
// holding its shape's bounds. Colliders that join (or move far) wait in a list and enter
// at the next query; many at once are built into a balanced tree in one pass (median
// splits: O(n log n), however the colliders lie, all at one spot or in a row), a few are
// inserted one by one, and the tree is built again once those are many or too deep. Engine-internal (physics folder; includes Bullet).

#include <BulletCollision/BroadphaseCollision/btDbvt.h>

#include <cstddef>
#include <vector>

namespace engine::physics_detail {

struct ColliderBody;

class ColliderTree {
 public:
  ColliderTree() = default;
  ~ColliderTree();
  ColliderTree(const ColliderTree&) = delete;
  ColliderTree& operator=(const ColliderTree&) = delete;

  // The collider joins (at the next query).
  void Insert(ColliderBody& body);
  void Remove(ColliderBody& body);
  // Its shape or pose changed.
  void Moved(ColliderBody& body);
  // Every collider leaves.
  void Clear();

  // The queries first bring the tree up to date. `Process` of `policy` gets each leaf whose
  // volume the ray (grown by the box from `aabbMin` to `aabbMax`) or the box meets; a
  // leaf's `data` is its ColliderBody. Not re-entrant: a policy must not query.
  void RayTest(const btVector3& from, const btVector3& to, const btVector3& directionInverse, unsigned signs[3],
               btScalar lambdaMax, const btVector3& aabbMin, const btVector3& aabbMax, btDbvt::ICollide& policy);
  void AabbTest(const btVector3& lo, const btVector3& hi, btDbvt::ICollide& policy);
  // The bounds of every collider; false when there is none.
  bool Bounds(btVector3& lo, btVector3& hi);

  // For tests: the leaves in the tree and its depth (after bringing it up to date).
  std::size_t LeafCount();
  int Depth();

 private:
  void Flush();
  void Rebuild();
  btDbvtNode* Build(std::size_t begin, std::size_t end, btDbvtNode* parent);
  btDbvtNode* TakeNode();
  void Dequeue(ColliderBody& body);
  void Placed(const btDbvtNode* leaf);
  std::size_t Budget() const;

  btDbvt tree_;
  std::vector<ColliderBody*> pending_;  // joined or moved far since the last query
  std::size_t changes_ = 0;             // leaves inserted or moved one by one since the last build
  bool unbalanced_ = false;             // one of them went too deep
  // Kept between builds so that a rebuild of a tree that did not grow allocates nothing.
  std::vector<btDbvtNode*> leaves_;
  std::vector<btDbvtNode*> nodes_;
  btAlignedObjectArray<const btDbvtNode*> stack_;
};

}  // namespace engine::physics_detail
