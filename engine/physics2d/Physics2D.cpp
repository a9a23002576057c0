/*
 * Answers rays, lines, shape casts, overlaps and 3D ray crossings against the 2D colliders, and
 * holds gravity and the trigger setting. A public query packs its limits into a Filter and passes
 * it to one worker, which calls Begin to count the query and get the synchronised world before it
 * reads a fixture. Box2D supplies the fixtures, ColliderOf turns them back into colliders, and the
 * Filter drops those that do not count. Except for the shape casts, a single-result form takes the
 * first entry of its All form, so the worker's ordering decides the answer.
 */
#include "engine/physics2d/Physics2D.h"

#include <algorithm>
#include <cmath>

#include "engine/physics2d/Collider2D.h"
#include "engine/physics2d/Physics2DDetail.h"
#include "engine/physics2d/PhysicsWorld2D.h"
#include "engine/physics/LayerMask.h"
#include "engine/player/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace engine {

using physics2d_detail::ColliderNode;

namespace {

struct Settings {
  bool hitTriggers = true;
  std::uint64_t queries = 0;
};

// The first call builds the settings and registers the reset hook, so the hook is added once
// however many queries follow. The hook comes back through S(), so it must not run while this
// initialiser is still working.
Settings& S() {
  static Settings settings = [] {
    Engine::AddResetHook([] { Physics2D::ResetSettings(); });
    return Settings{};
  }();
  return settings;
}

// Both depth bounds are inclusive: with minDepth 3 and maxDepth 3, a collider at z 3 passes. A
// minimum above the maximum passes nothing, and a NaN depth fails both comparisons.
struct Filter {
  int layerMask;
  float minDepth, maxDepth;
  bool Passes(const Collider2D& c) const {
    const GameObject* go = c.owner();
    // The owner test comes first because the layer and the transform are both read through it.
    if (go == nullptr || !LayerMask::Contains(layerMask, go->layer())) return false;
    if (!S().hitTriggers && c.isTrigger()) return false;
    const float z = go->transformPtr()->position().z;
    return z >= minDepth && z <= maxDepth;
  }
};

// The workers call this before they check distance or direction, so a cast with a zero direction
// is counted too. On null they return an empty result.
b2World* Begin() {
  ++S().queries;
  return physics2d_detail::SyncedWorld();
}

// The fixture's user data holds the collider's address as an integer. Callers dereference the
// result directly, so a fixture in this world must carry its collider.
Collider2D* ColliderOf(b2Fixture* f) { return reinterpret_cast<Collider2D*>(f->GetUserData().pointer); }

std::uint64_t OrderOf(const Collider2D* c) { return c->node() != nullptr ? c->node()->order : 0; }

// Nearest first; the earlier joined collider first on equal distances.
void SortHits(std::vector<RaycastHit2D>& hits) {
  // Distances are compared exactly, so join order settles only true ties; hits equal in both keep
  // the order in which they were found.
  std::stable_sort(hits.begin(), hits.end(), [](const RaycastHit2D& a, const RaycastHit2D& b) {
    if (a.distance() != b.distance()) return a.distance() < b.distance();
    return OrderOf(a.collider().ptr()) < OrderOf(b.collider().ptr());
  });
}

// Keeps only each collider's nearest hit (a collider may have several shapes).
void NearestPerCollider(std::vector<RaycastHit2D>& hits) {
  // The sort must come first, because the loop keeps the first hit it sees of a collider. Hits A
  // at 4, A at 2 and B at 3 become A at 2 and B at 3.
  SortHits(hits);
  std::vector<RaycastHit2D> kept;
  for (const RaycastHit2D& h : hits) {
    const bool seen = std::any_of(kept.begin(), kept.end(), [&](const RaycastHit2D& k) {
      return k.collider().ptr() == h.collider().ptr();
    });
    if (!seen) kept.push_back(h);
  }
  hits.swap(kept);
}

class RayCollector final : public b2RayCastCallback {
 public:
  RayCollector(const Filter& filter, float length, float distance, std::vector<RaycastHit2D>& out)
      : filter_(filter), length_(length), distance_(distance), out_(out) {}
  float ReportFixture(b2Fixture* fixture, const b2Vec2& point, const b2Vec2& normal, float fraction) override {
    Collider2D* c = ColliderOf(fixture);
    // To Box2D, -1 means skip this fixture and carry on with the ray unchanged.
    if (!filter_.Passes(*c)) return -1.0f;
    RaycastHit2D hit;
    hit.setPoint(Vector2(point.x, point.y));
    hit.setCentroid(hit.point());
    hit.setNormal(Vector2(normal.x, normal.y));
    // Box2D's fraction is relative to the traced length, not to the caller's distance. With
    // distance 250000 the ray is cut to 100000, so a fraction of 0.5 is 50000 travelled and is
    // reported as 0.2.
    const float travelled = fraction * length_;
    hit.setDistance(travelled);
    hit.setFraction(std::isinf(distance_) ? 0.0f : travelled / distance_);
    hit.setCollider(RefTo(c));
    out_.push_back(hit);
    // Returning the fraction instead would clip the ray here and lose the farther hits that
    // RaycastAll gives back.
    return 1.0f;  // every hit along the whole ray
  }

 private:
  const Filter& filter_;
  float length_, distance_;
  std::vector<RaycastHit2D>& out_;
};

void CastRay(const Vector2& origin, const Vector2& direction, float distance, const Filter& filter,
         std::vector<RaycastHit2D>& out) {
  out.clear();
  b2World* world = Begin();
  // The negated comparison also stops a NaN distance, which a plain test for less than zero would
  // let through.
  if (world == nullptr || !(distance >= 0.0f)) return;
  const float m = direction.magnitude();
  // Normalising divides by m, so a zero, NaN or overflowed magnitude has to stop here.
  if (!(m > 0.0f) || !std::isfinite(m)) return;
  const Vector2 d(direction.x / m, direction.y / m);
  // An infinite distance must become finite before it is multiplied into the ray's end point.
  const float length = std::min(distance, Physics2D::kMaxCastDistance);
  if (!(length > 0.0f)) return;
  RayCollector collect(filter, length, distance, out);
  world->RayCast(&collect, b2Vec2(origin.x, origin.y), b2Vec2(origin.x + d.x * length, origin.y + d.y * length));
  // Box2D reports ray hits in no fixed order and can report several shapes of one collider, so the
  // list is sorted and thinned here.
  NearestPerCollider(out);
}

// Every fixture whose box meets `box`, collider by collider in join order.
class BoxCollector final : public b2QueryCallback {
 public:
  explicit BoxCollector(std::vector<b2Fixture*>& out) : out_(out) {}
  bool ReportFixture(b2Fixture* fixture) override {
    out_.push_back(fixture);
    return true;
  }

 private:
  std::vector<b2Fixture*>& out_;
};

// Box2D can report a fixture once for each of its child shapes. Sorting by join order brings a
// collider's fixtures together, which lets Overlap and Point drop repeats by looking only at the
// last entry they kept.
std::vector<b2Fixture*> Candidates(b2World& world, const b2AABB& box) {
  std::vector<b2Fixture*> found;
  BoxCollector collect(found);
  world.QueryAABB(&collect, box);
  std::sort(found.begin(), found.end(), [](const b2Fixture* a, const b2Fixture* b) {
    return OrderOf(ColliderOf(const_cast<b2Fixture*>(a))) < OrderOf(ColliderOf(const_cast<b2Fixture*>(b)));
  });
  return found;
}

// Colliders with a shape that overlaps `shape` placed at `xf`, in join order.
void Overlap(const b2Shape& shape, const b2Transform& xf, const Filter& filter, std::vector<Ref<Collider2D>>& out) {
  out.clear();
  b2World* world = Begin();
  if (world == nullptr) return;
  b2AABB box;
  shape.ComputeAABB(&box, xf, 0);
  // The candidates only have bounding boxes that meet; the exact shape test below decides.
  for (b2Fixture* f : Candidates(*world, box)) {
    Collider2D* c = ColliderOf(f);
    if (!out.empty() && out.back().ptr() == c) continue;
    if (!filter.Passes(*c)) continue;
    bool meets = false;
    // A fixture can hold several child shapes, such as the segments of a chain, and one that meets
    // is enough.
    for (int i = 0; i < f->GetShape()->GetChildCount() && !meets; ++i)
      meets = b2TestOverlap(&shape, 0, f->GetShape(), i, xf, f->GetBody()->GetTransform());
    if (meets) out.push_back(RefTo(c));
  }
}

void Point(const Vector2& p, const Filter& filter, std::vector<Ref<Collider2D>>& out) {
  out.clear();
  b2World* world = Begin();
  if (world == nullptr) return;
  b2AABB box;
  // The small margin only gathers candidates; TestPoint then judges the exact point.
  box.lowerBound.Set(p.x - 0.0001f, p.y - 0.0001f);
  box.upperBound.Set(p.x + 0.0001f, p.y + 0.0001f);
  for (b2Fixture* f : Candidates(*world, box)) {
    Collider2D* c = ColliderOf(f);
    if (!out.empty() && out.back().ptr() == c) continue;
    if (filter.Passes(*c) && f->TestPoint(b2Vec2(p.x, p.y))) out.push_back(RefTo(c));
  }
}

// A shape moved from `xf` along `direction` up to `distance`: the nearest collider met,
// leaving out those the shape overlaps at its start.
RaycastHit2D ShapeCast(const b2Shape& shape, const b2Transform& xf, const Vector2& direction, float distance,
                       const Filter& filter) {
  b2World* world = Begin();
  if (world == nullptr || !(distance >= 0.0f)) return {};
  const float m = direction.magnitude();
  if (!(m > 0.0f) || !std::isfinite(m)) return {};
  const b2Vec2 d(direction.x / m, direction.y / m);
  const float length = std::min(distance, Physics2D::kMaxCastDistance);
  const b2Vec2 translation = length * d;
  // The union of the start and end boxes covers the whole straight path. A circle of radius 1
  // moved from x 0 to x 10 searches x from -1 to 11.
  b2AABB start, end;
  shape.ComputeAABB(&start, xf, 0);
  b2Transform moved = xf;
  moved.p += translation;
  shape.ComputeAABB(&end, moved, 0);
  start.Combine(end);
  std::vector<RaycastHit2D> hits;
  for (b2Fixture* f : Candidates(*world, start)) {
    Collider2D* c = ColliderOf(f);
    if (!filter.Passes(*c)) continue;
    for (int i = 0; i < f->GetShape()->GetChildCount(); ++i) {
      // Tested before the cast, so that a child shape already touched at the start position gives
      // no hit.
      if (b2TestOverlap(&shape, 0, f->GetShape(), i, xf, f->GetBody()->GetTransform())) continue;
      b2ShapeCastInput input;
      input.proxyA.Set(f->GetShape(), i);
      // The fixture stands still as proxy A and the cast shape moves as proxy B, so lambda is the
      // part of the translation covered before they touch. With length 20, lambda 0.25 means 5
      // travelled.
      input.proxyB.Set(&shape, 0);
      input.transformA = f->GetBody()->GetTransform();
      input.transformB = xf;
      input.translationB = translation;
      b2ShapeCastOutput output;
      if (!b2ShapeCast(&output, &input) || output.lambda <= 0.0f || output.lambda > 1.0f) continue;
      RaycastHit2D hit;
      hit.setPoint(Vector2(output.point.x, output.point.y));
      b2Vec2 normal = output.normal;
      // A normal that points along the motion is turned round, so the reported one faces against
      // the cast.
      if (b2Dot(normal, d) > 0.0f) normal = -normal;
      hit.setNormal(Vector2(normal.x, normal.y));
      const float travelled = output.lambda * length;
      hit.setCentroid(Vector2(xf.p.x + d.x * travelled, xf.p.y + d.y * travelled));
      hit.setDistance(travelled);
      hit.setFraction(std::isinf(distance) ? 0.0f : travelled / distance);
      hit.setCollider(RefTo(c));
      hits.push_back(hit);
    }
  }
  // Several hits on one collider need no merging here, since only the nearest hit is returned.
  SortHits(hits);
  return hits.empty() ? RaycastHit2D() : hits.front();
}

void Intersections(const engine::Ray& ray, float distance, int layerMask, std::vector<RaycastHit2D>& out) {
  out.clear();
  if (Begin() == nullptr || !(distance >= 0.0f)) return;
  const Vector3 o = ray.origin(), d = ray.direction();
  // A ray almost parallel to the depth planes would divide by nearly zero below.
  if (std::fabs(d.z) < 1e-7f) return;
  // The depth range is left open; the layer and trigger rules still apply.
  const Filter filter{layerMask, Mathf::NegativeInfinity, Mathf::Infinity};
  for (ColliderNode* node : physics2d_detail::Colliders()) {
    Collider2D& c = *node->collider;
    if (!filter.Passes(c)) continue;
    const float z = c.owner()->transformPtr()->position().z;
    // Solves o.z + d.z * t = z. From z -8 with direction (0.6, 0, 0.8), a collider at z 0 gives t
    // = 10 and a crossing 6 to the right of the origin. A negative t lies behind the origin and is
    // dropped.
    const float t = (z - o.z) / d.z;
    if (!(t >= 0.0f) || t > distance) continue;
    const b2Vec2 p(o.x + d.x * t, o.y + d.y * t);
    bool inside = false;
    // The fixtures are folded into one answer, so a collider gives at most one hit and needs no
    // merging afterwards.
    for (b2Fixture* f : node->fixtures) inside = inside || f->TestPoint(p);
    if (!inside) continue;
    RaycastHit2D hit;
    hit.setPoint(Vector2(p.x, p.y));
    hit.setCentroid(hit.point());
    hit.setDistance(t);
    hit.setFraction(std::isinf(distance) ? 0.0f : t / distance);
    hit.setCollider(RefTo(&c));
    out.push_back(hit);
  }
  SortHits(out);
}

b2PolygonShape Box(const Vector2& size, float angle) {
  b2PolygonShape box;
  // Taking absolute values accepts a size with negative parts, and the floor keeps a flat box a
  // valid polygon: size (2, 0) gives half extents 1 and 0.0005.
  box.SetAsBox(std::max(std::fabs(size.x) * 0.5f, 0.0005f), std::max(std::fabs(size.y) * 0.5f, 0.0005f),
               b2Vec2(0.0f, 0.0f), angle * Mathf::Deg2Rad);
  return box;
}

Ref<Collider2D> First(std::vector<Ref<Collider2D>>&& all) { return all.empty() ? Ref<Collider2D>() : all.front(); }
RaycastHit2D First(std::vector<RaycastHit2D>&& all) { return all.empty() ? RaycastHit2D() : all.front(); }

}  // namespace

Vector2 Physics2D::gravity() {
  const b2Vec2 g = static_cast<b2World*>(PhysicsWorld2D::world())->GetGravity();
  return {g.x, g.y};
}

void Physics2D::setGravity(const Vector2& value) {
  auto* world = static_cast<b2World*>(PhysicsWorld2D::world());
  world->SetGravity(b2Vec2(value.x, value.y));
  // Sleeping bodies are not moved by the solver, so without this they would ignore the new gravity
  // until something else woke them.
  for (b2Body* b = world->GetBodyList(); b != nullptr; b = b->GetNext()) b->SetAwake(true);
}

bool Physics2D::queriesHitTriggers() { return S().hitTriggers; }
void Physics2D::setQueriesHitTriggers(bool value) { S().hitTriggers = value; }

RaycastHit2D Physics2D::Raycast(const Vector2& origin, const Vector2& direction, float distance, int layerMask,
                                float minDepth, float maxDepth) {
  return First(RaycastAll(origin, direction, distance, layerMask, minDepth, maxDepth));
}

std::vector<RaycastHit2D> Physics2D::RaycastAll(const Vector2& origin, const Vector2& direction, float distance,
                                                int layerMask, float minDepth, float maxDepth) {
  std::vector<RaycastHit2D> hits;
  CastRay(origin, direction, distance, Filter{layerMask, minDepth, maxDepth}, hits);
  return hits;
}

RaycastHit2D Physics2D::Linecast(const Vector2& start, const Vector2& end, int layerMask, float minDepth,
                                 float maxDepth) {
  return First(LinecastAll(start, end, layerMask, minDepth, maxDepth));
}

std::vector<RaycastHit2D> Physics2D::LinecastAll(const Vector2& start, const Vector2& end, int layerMask,
                                                 float minDepth, float maxDepth) {
  std::vector<RaycastHit2D> hits;
  const Vector2 d = end - start;
  // The distance is the line's own length, so fractions run along the line: from (0, 0) to (3, 4)
  // it is 5, and a hit 2 along has fraction 0.4. Equal end points find nothing.
  CastRay(start, d, d.magnitude(), Filter{layerMask, minDepth, maxDepth}, hits);
  return hits;
}

RaycastHit2D Physics2D::CircleCast(const Vector2& origin, float radius, const Vector2& direction, float distance,
                                   int layerMask, float minDepth, float maxDepth) {
  // A zero, negative or NaN radius falls back to a plain ray.
  if (!(radius > 0.0f)) return Raycast(origin, direction, distance, layerMask, minDepth, maxDepth);
  b2CircleShape circle;
  circle.m_radius = radius;
  b2Transform xf(b2Vec2(origin.x, origin.y), b2Rot(0.0f));
  return ShapeCast(circle, xf, direction, distance, Filter{layerMask, minDepth, maxDepth});
}

RaycastHit2D Physics2D::BoxCast(const Vector2& origin, const Vector2& size, float angle, const Vector2& direction,
                                float distance, int layerMask, float minDepth, float maxDepth) {
  const b2PolygonShape box = Box(size, angle);
  // Box has already turned the polygon by the angle, so a rotation here would apply it twice.
  b2Transform xf(b2Vec2(origin.x, origin.y), b2Rot(0.0f));
  return ShapeCast(box, xf, direction, distance, Filter{layerMask, minDepth, maxDepth});
}

Ref<Collider2D> Physics2D::OverlapPoint(const Vector2& point, int layerMask, float minDepth, float maxDepth) {
  return First(OverlapPointAll(point, layerMask, minDepth, maxDepth));
}

std::vector<Ref<Collider2D>> Physics2D::OverlapPointAll(const Vector2& point, int layerMask, float minDepth,
                                                        float maxDepth) {
  std::vector<Ref<Collider2D>> out;
  Point(point, Filter{layerMask, minDepth, maxDepth}, out);
  return out;
}

Ref<Collider2D> Physics2D::OverlapCircle(const Vector2& point, float radius, int layerMask, float minDepth,
                                         float maxDepth) {
  return First(OverlapCircleAll(point, radius, layerMask, minDepth, maxDepth));
}

std::vector<Ref<Collider2D>> Physics2D::OverlapCircleAll(const Vector2& point, float radius, int layerMask,
                                                         float minDepth, float maxDepth) {
  std::vector<Ref<Collider2D>> out;
  if (!(radius >= 0.0f)) return out;
  // A zero radius becomes a point test, while a negative or NaN radius has already returned empty.
  if (radius == 0.0f) return OverlapPointAll(point, layerMask, minDepth, maxDepth);
  b2CircleShape circle;
  circle.m_radius = radius;
  Overlap(circle, b2Transform(b2Vec2(point.x, point.y), b2Rot(0.0f)), Filter{layerMask, minDepth, maxDepth}, out);
  return out;
}

Ref<Collider2D> Physics2D::OverlapArea(const Vector2& pointA, const Vector2& pointB, int layerMask, float minDepth,
                                       float maxDepth) {
  return First(OverlapAreaAll(pointA, pointB, layerMask, minDepth, maxDepth));
}

std::vector<Ref<Collider2D>> Physics2D::OverlapAreaAll(const Vector2& pointA, const Vector2& pointB, int layerMask,
                                                       float minDepth, float maxDepth) {
  std::vector<Ref<Collider2D>> out;
  // The corners may come in any order, as Box drops the signs. Corners (4, 1) and (0, 3) give half
  // extents 2 and 1 around the centre (2, 2).
  const b2PolygonShape box = Box(pointB - pointA, 0.0f);
  const Vector2 c = (pointA + pointB) * 0.5f;
  Overlap(box, b2Transform(b2Vec2(c.x, c.y), b2Rot(0.0f)), Filter{layerMask, minDepth, maxDepth}, out);
  return out;
}

RaycastHit2D Physics2D::GetRayIntersection(const engine::Ray& ray, float distance, int layerMask) {
  return First(GetRayIntersectionAll(ray, distance, layerMask));
}

std::vector<RaycastHit2D> Physics2D::GetRayIntersectionAll(const engine::Ray& ray, float distance, int layerMask) {
  std::vector<RaycastHit2D> hits;
  Intersections(ray, distance, layerMask, hits);
  return hits;
}

std::uint64_t Physics2D::queryCount() { return S().queries; }

// Runs through the hook registered in S(), and must restore the same values as the initialisers in
// Settings.
void Physics2D::ResetSettings() {
  S().hitTriggers = true;
  S().queries = 0;
}

}  // namespace engine
