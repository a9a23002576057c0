/*
 * Draws one camera's view in software into the caller's pixels, without clearing them first. Draw
 * collects the lights once, then walks the renderers, drawing meshes at once and queueing sprites.
 * Both kinds end in Target::DrawTriangle, which clips, projects and fills against a depth buffer
 * that lives for one Draw call. Meshes must come first: they write depth, whereas sprites only
 * test it and blend over what is there, so they follow sorted from far to near.
 */
#include "engine/render/SceneRasteriser.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "engine/math/Matrix4x4.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector4.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "engine/render/RendererVisibility.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace engine {
namespace {

// A vertex in camera space (looking down -z) with its texture coordinates.
struct ViewVertex {
  Vector3 p;
  Vector2 uv;
};

// A vertex on the screen: pixel position (y down), and the values interpolated with
// perspective correction, each divided by w: view depth, u, v; plus 1 / w.
struct ScreenVertex {
  float x, y;
  float depthW, uW, vW, invW;
};

struct LightInfo {
  LightType type;
  Vector3 position;
  Vector3 direction;  // the way the light travels
  Color color;        // colour times intensity
  float range;
  float cosHalfAngle;
};

// How a triangle's pixels are coloured.
struct Surface {
  Color tint;  // lit material colour (meshes) or the sprite colour
  const Texture2D* texture = nullptr;
  Vector2 uvScale{1.0f, 1.0f};
  Vector2 uvOffset{0.0f, 0.0f};
  bool blend = false;  // sprites: blended by alpha, no depth write
  bool fog = false;
};

// Non-finite input becomes 0, since Sample later converts the result to int. Repeat maps -0.25 to
// 0.75.
float WrapCoordinate(float t, TextureWrapMode mode) {
  if (!std::isfinite(t)) return 0.0f;
  if (mode == TextureWrapMode::Repeat) return t - std::floor(t);
  return std::clamp(t, 0.0f, 1.0f);
}

// A texture without pixels counts as white, which leaves the tint unchanged.
Color Sample(const Texture2D& tex, float u, float v) {
  if (tex.width() < 1 || tex.height() < 1) return Color::white();
  u = WrapCoordinate(u, tex.wrapMode());
  v = WrapCoordinate(v, tex.wrapMode());
  if (tex.filterMode() != FilterMode::Point) return tex.GetPixelBilinear(u, v);
  // With width 4, u = 0.6 gives column 2; u = 1 would give 4, so the minimum holds it at 3.
  const int x = std::min(static_cast<int>(u * static_cast<float>(tex.width())), tex.width() - 1);
  const int y = std::min(static_cast<int>(v * static_cast<float>(tex.height())), tex.height() - 1);
  return tex.GetPixel(x, y);
}

class Target {
 public:
  Target(const Camera& camera, int width, int height, std::vector<Color>& pixels)
      : w_(width), px_(pixels), depth_(pixels.size(), std::numeric_limits<float>::infinity()) {
    const Rect r = camera.rect();
    vx_ = r.x * static_cast<float>(width);
    vw_ = r.width * static_cast<float>(width);
    vh_ = r.height * static_cast<float>(height);
    // The camera rect is measured from the bottom, pixel rows from the top. With height 100 and a
    // rect of y 0 and height 0.5, vh_ is 50 and vy_ is 50: the lower half.
    vy_ = static_cast<float>(height) - (r.y * static_cast<float>(height) + vh_);
    // A pixel belongs to the viewport when its centre does. Two viewports meeting at x = 2.5 both
    // round to 2, so column 2 goes to the right one alone, with no gap or overlap. The upper
    // limits are exclusive.
    x0_ = std::clamp(static_cast<int>(std::ceil(vx_ - 0.5f)), 0, width);
    x1_ = std::clamp(static_cast<int>(std::ceil(vx_ + vw_ - 0.5f)), 0, width);
    y0_ = std::clamp(static_cast<int>(std::ceil(vy_ - 0.5f)), 0, height);
    y1_ = std::clamp(static_cast<int>(std::ceil(vy_ + vh_ - 0.5f)), 0, height);
    projection_ = camera.projectionMatrix();
    near_ = camera.nearClipPlane();
    far_ = camera.farClipPlane();
  }

  bool empty() const { return x0_ >= x1_ || y0_ >= y1_; }
  float nearPlane() const { return near_; }

  // Clips the triangle at the near plane and draws what is left.
  void DrawTriangle(const ViewVertex& a, const ViewVertex& b, const ViewVertex& c, const Surface& s) {
    const ViewVertex in[3] = {a, b, c};
    // Cutting a triangle with one plane leaves at most four corners. Clipping comes before
    // projection because points at or behind the eye cannot be divided by w meaningfully.
    std::array<ViewVertex, 4> out{};
    int n = 0;
    const float zNear = -near_;
    for (int i = 0; i < 3; ++i) {
      const ViewVertex& p = in[i];
      const ViewVertex& q = in[(i + 1) % 3];
      const bool pIn = p.p.z <= zNear, qIn = q.p.z <= zNear;
      if (pIn) out[static_cast<std::size_t>(n++)] = p;
      if (pIn != qIn) {
        // The ends lie on different sides, so the divisor is not zero. With near 0.3, z from -0.1
        // to -0.5 gives t = -0.2 / -0.4 = 0.5.
        const float t = (zNear - p.p.z) / (q.p.z - p.p.z);
        out[static_cast<std::size_t>(n++)] = {p.p + (q.p - p.p) * t, p.uv + (q.uv - p.uv) * t};
      }
    }
    if (n < 3) return;
    std::array<ScreenVertex, 4> sv{};
    for (int i = 0; i < n; ++i) sv[static_cast<std::size_t>(i)] = Project(out[static_cast<std::size_t>(i)]);
    Fill(sv[0], sv[1], sv[2], s);
    // The corners were emitted in order around the outline, so a fan from the first covers the
    // quad.
    if (n == 4) Fill(sv[0], sv[2], sv[3], s);
  }

 private:
  ScreenVertex Project(const ViewVertex& v) const {
    const Vector4 clip = projection_ * Vector4(v.p.x, v.p.y, v.p.z, 1.0f);
    // Keeps the division finite when w is almost zero; a negative w passes through and is rejected
    // per pixel in Fill.
    const float w = std::fabs(clip.w) > 1e-12f ? clip.w : 1e-12f;
    const float invW = 1.0f / w;
    const float nx = clip.x * invW, ny = clip.y * invW;
    // Maps -1..1 to the viewport, with y flipped: ny = 1 lands on the top row's edge, vy_.
    return {vx_ + (nx * 0.5f + 0.5f) * vw_, vy_ + (0.5f - ny * 0.5f) * vh_, -v.p.z * invW, v.uv.x * invW,
            v.uv.y * invW, invW};
  }

  // Whether a pixel exactly on the edge a -> b belongs to the triangle: the top-left
  // rule, so that triangles sharing an edge cover each of its pixels once.
  static bool OwnsEdge(const ScreenVertex& a, const ScreenVertex& b) {
    // Fill gives all triangles the same winding, so neighbours on either side of an edge run along
    // it in opposite directions and just one owns it: dy = 2 passes, its reverse dy = -2 does not.
    // Level edges are decided by the sign of dx in the same way.
    const float dy = b.y - a.y, dx = b.x - a.x;
    return dy > 0.0f || (dy == 0.0f && dx < 0.0f);
  }

  // Twice the signed area of a, b and the point: a (0, 0), b (4, 0) and point (0, 2) give 8. Zero
  // means on the line.
  static float Edge(const ScreenVertex& a, const ScreenVertex& b, float x, float y) {
    return (b.x - a.x) * (y - a.y) - (b.y - a.y) * (x - a.x);
  }

  void Fill(ScreenVertex a, ScreenVertex b, ScreenVertex c, const Surface& s) {
    float area = Edge(a, b, c.x, c.y);
    if (!std::isfinite(area) || std::fabs(area) < 1e-9f) return;
    // Reorders to positive winding so that inside means all three edge values are at least 0.
    // Triangles are therefore drawn from both sides.
    if (area < 0.0f) {
      std::swap(b, c);
      area = -area;
    }
    const float minX = std::min({a.x, b.x, c.x}), maxX = std::max({a.x, b.x, c.x});
    const float minY = std::min({a.y, b.y, c.y}), maxY = std::max({a.y, b.y, c.y});
    if (maxX < static_cast<float>(x0_) || minX > static_cast<float>(x1_) || maxY < static_cast<float>(y0_) ||
        minY > static_cast<float>(y1_))
      return;
    // Limiting the box to the viewport keeps writes inside this camera's part of the buffer and
    // the index below in range.
    const int bx0 = std::max(x0_, static_cast<int>(std::floor(minX))), bx1 = std::min(x1_, static_cast<int>(std::ceil(maxX)) + 1);
    const int by0 = std::max(y0_, static_cast<int>(std::floor(minY))), by1 = std::min(y1_, static_cast<int>(std::ceil(maxY)) + 1);
    const bool ownBC = OwnsEdge(b, c), ownCA = OwnsEdge(c, a), ownAB = OwnsEdge(a, b);
    const float inv = 1.0f / area;
    for (int y = by0; y < by1; ++y) {
      const float py = static_cast<float>(y) + 0.5f;
      for (int x = bx0; x < bx1; ++x) {
        const float pxc = static_cast<float>(x) + 0.5f;
        const float e0 = Edge(b, c, pxc, py), e1 = Edge(c, a, pxc, py), e2 = Edge(a, b, pxc, py);
        if (e0 < 0.0f || e1 < 0.0f || e2 < 0.0f) continue;
        if ((e0 == 0.0f && !ownBC) || (e1 == 0.0f && !ownCA) || (e2 == 0.0f && !ownAB)) continue;
        // Each weight comes from the edge opposite its corner: e0, on edge b to c, weighs a.
        // Divided by the area, the three sum to 1.
        const float l0 = e0 * inv, l1 = e1 * inv, l2 = e2 * inv;
        const float invW = l0 * a.invW + l1 * b.invW + l2 * c.invW;
        if (invW <= 0.0f) continue;
        // Values divided by w are linear on the screen, plain depth is not. Halfway between depths
        // 1 and 3 with equal w, depthW is 1 and invW is 0.667, so the depth is 1.5 and not 2.
        const float depth = (l0 * a.depthW + l1 * b.depthW + l2 * c.depthW) / invW;
        if (depth > far_) continue;
        const std::size_t at = static_cast<std::size_t>(y) * static_cast<std::size_t>(w_) + static_cast<std::size_t>(x);
        // At equal depth the surface drawn first stays.
        if (depth >= depth_[at]) continue;
        Color color = s.tint;
        if (s.texture != nullptr) {
          const float u = (l0 * a.uW + l1 * b.uW + l2 * c.uW) / invW;
          const float v = (l0 * a.vW + l1 * b.vW + l2 * c.vW) / invW;
          color = color * Sample(*s.texture, u * s.uvScale.x + s.uvOffset.x, v * s.uvScale.y + s.uvOffset.y);
        }
        if (s.fog) {
          // depth is measured along the view axis, not as the distance to the eye. Density 0.01 at
          // depth 50 gives k = 0.5 and keeps about 78% of the colour; alpha is untouched.
          const float k = RenderSettings::fogDensity() * depth;
          const float keep = std::exp(-k * k);
          const Color fog = RenderSettings::fogColor();
          color = Color(fog.r + (color.r - fog.r) * keep, fog.g + (color.g - fog.g) * keep,
                        fog.b + (color.b - fog.b) * keep, color.a);
        }
        Color& d = px_[at];
        if (s.blend) {
          const float al = std::clamp(color.a, 0.0f, 1.0f);
          if (al <= 0.0f) continue;
          // Standard "over" blending: alpha 0.5 over 0.5 gives 0.75. depth_ is left alone so that
          // this sprite cannot hide one drawn later.
          d = Color(color.r * al + d.r * (1.0f - al), color.g * al + d.g * (1.0f - al),
                    color.b * al + d.b * (1.0f - al), al + d.a * (1.0f - al));
        } else {
          // Light may have pushed the colour above 1, so it is clamped only here, after texture
          // and fog.
          d = Color(std::clamp(color.r, 0.0f, 1.0f), std::clamp(color.g, 0.0f, 1.0f), std::clamp(color.b, 0.0f, 1.0f), 1.0f);
          depth_[at] = depth;
        }
      }
    }
  }

  int w_;
  // A reference to the caller's buffer, which must outlive the Target and keep its size.
  std::vector<Color>& px_;
  // Nearest opaque depth per pixel, starting at infinity so that the first surface passes. Being
  // new for each Target, it does not let one camera's geometry hide another's.
  std::vector<float> depth_;
  float vx_ = 0, vy_ = 0, vw_ = 0, vh_ = 0;
  int x0_ = 0, x1_ = 0, y0_ = 0, y1_ = 0;
  Matrix4x4 projection_;
  float near_ = 0.3f, far_ = 1000.0f;
};

std::vector<LightInfo> CollectLights() {
  std::vector<LightInfo> lights;
  for (const Ref<Light>& light : Object::FindObjectsOfType<Light>()) {
    if (!light->isActiveAndEnabled()) continue;
    const Ref<Transform> t = light->transform();
    // Half the cone angle in radians; its cosine can be compared directly with a dot product. A 60
    // degree spot stores cos 30, about 0.866.
    const float half = light->spotAngle() * 0.5f * 3.14159265f / 180.0f;
    const Color c = light->color() * light->intensity();
    lights.push_back({light->type(), t->position(), t->forward(), Color(c.r, c.g, c.b, 1.0f), light->range(), std::cos(half)});
  }
  return lights;
}

// Ambient plus the direct light on a face (world normal n, turned to the viewer) at p.
Color LightAt(const Vector3& p, const Vector3& n, const std::vector<LightInfo>& lights) {
  const Color ambient = RenderSettings::ambientLight();
  Color sum(ambient.r, ambient.g, ambient.b, 1.0f);
  for (const LightInfo& l : lights) {
    Vector3 toLight;
    float atten = 1.0f;
    if (l.type == LightType::Directional) {
      toLight = -l.direction;
    } else if (l.type == LightType::Point || l.type == LightType::Spot) {
      const Vector3 d = l.position - p;
      const float dist = d.magnitude();
      // The zero-distance test also prevents the division by zero below.
      if (dist >= l.range || dist <= 0.0f) continue;
      toLight = d / dist;
      // The light fades to nothing at its range: at distance 5 of range 10, f is 0.5 and the
      // attenuation 0.25.
      const float f = 1.0f - dist / l.range;
      atten = f * f;
      // A wider angle has a smaller cosine, so this drops points outside the cone; the edge is
      // sharp.
      if (l.type == LightType::Spot && Vector3::Dot(-toLight, l.direction) < l.cosHalfAngle) continue;
    } else {
      continue;  // area lights are baked in the engine; nothing is direct here
    }
    const float ndl = Vector3::Dot(n, toLight) * atten;
    if (ndl <= 0.0f) continue;
    sum.r += l.color.r * ndl;
    sum.g += l.color.g * ndl;
    sum.b += l.color.b * ndl;
  }
  // The sum may exceed 1; clamping here would lose light that a dark texture or fog could still
  // bring into range.
  return sum;
}

// Masking the layer with 31 keeps the shift within an int's bits. Draw relies on the null check
// when it later uses owner().
bool Drawn(const Renderer& r, int cullingMask) {
  if (!r.enabled() || !r.isLive()) return false;
  const GameObject* object = r.owner();
  return object != nullptr && object->activeInHierarchy() && (cullingMask & (1 << (object->layer() & 31))) != 0;
}

// Shades flat: each triangle gets one normal and one light value, taken at its centre. The whole
// mesh uses the first shared material.
void DrawMesh(Target& target, const Matrix4x4& toView, const Matrix4x4& toWorld, const Mesh& mesh, Renderer& r,
              const Vector3& eye, const Vector3& viewForward, bool orthographic, const std::vector<LightInfo>& lights) {
  // Reads sharedMaterial, as material() would make a private copy merely because the object was
  // drawn.
  const Ref<Material> material = r.sharedMaterial();
  Surface s;
  Color albedo = Color::white();
  if (material.exists()) {
    albedo = material->color();
    const Ref<Texture> tex = material->mainTexture();
    s.texture = tex.exists() ? dynamic_cast<const Texture2D*>(tex.ptr()) : nullptr;
    s.uvScale = material->mainTextureScale();
    s.uvOffset = material->mainTextureOffset();
  }
  s.fog = RenderSettings::fog();
  const auto& verts = mesh.vertices();
  const auto& tris = mesh.triangles();
  const auto& uv = mesh.uv();
  // Without exactly one coordinate per vertex, every corner uses (0, 0).
  const bool hasUv = uv.size() == verts.size();
  const int count = static_cast<int>(verts.size());
  // Leftover indices that do not form a full triangle are ignored.
  for (std::size_t i = 0; i + 2 < tris.size(); i += 3) {
    const int ia = tris[i], ib = tris[i + 1], ic = tris[i + 2];
    if (ia < 0 || ib < 0 || ic < 0 || ia >= count || ib >= count || ic >= count) continue;
    const Vector3 wa = toWorld.MultiplyPoint3x4(verts[static_cast<std::size_t>(ia)]);
    const Vector3 wb = toWorld.MultiplyPoint3x4(verts[static_cast<std::size_t>(ib)]);
    const Vector3 wc = toWorld.MultiplyPoint3x4(verts[static_cast<std::size_t>(ic)]);
    // Taken from world positions, so uneven scaling needs no separate normal matrix. Collapsed
    // triangles have length 0 and are skipped before the division.
    Vector3 n = Vector3::Cross(wb - wa, wc - wa);
    const float len = n.magnitude();
    if (len <= 0.0f || !std::isfinite(len)) continue;
    n = n / len;
    const Vector3 centre = (wa + wb + wc) / 3.0f;
    // Orthographic rays are parallel, so the viewer's direction is the same for every face.
    const Vector3 toEye = orthographic ? -viewForward : eye - centre;
    // Turns the normal towards the viewer so that a face seen from behind is lit on the visible
    // side.
    if (Vector3::Dot(n, toEye) < 0.0f) n = -n;
    const Color light = LightAt(centre, n, lights);
    s.tint = Color(albedo.r * light.r, albedo.g * light.g, albedo.b * light.b, 1.0f);
    const auto uvOf = [&](int k) { return hasUv ? uv[static_cast<std::size_t>(k)] : Vector2(0.0f, 0.0f); };
    target.DrawTriangle({toView.MultiplyPoint3x4(wa), uvOf(ia)}, {toView.MultiplyPoint3x4(wb), uvOf(ib)},
                        {toView.MultiplyPoint3x4(wc), uvOf(ic)}, s);
  }
}

// One queued sprite; the raw pointer is used only within the same Draw call.
struct SpriteDraw {
  float depth;
  SpriteRenderer* renderer;
};

// Needs a sprite with a texture and an object with a transform; Draw checks the first two before
// queueing. Sprites take neither light nor fog.
void DrawSprite(Target& target, const Matrix4x4& toView, SpriteRenderer& r) {
  const Ref<Sprite> sprite = r.sprite();
  const Ref<Texture2D> tex = sprite->texture();
  const Vector2 size = sprite->worldSize();
  const Vector2 pivot = sprite->pivot();
  // The pivot sits at the object's origin: pivot 0.5 and width 2 give x from -1 to 1.
  const float x0 = -pivot.x * size.x, y0 = -pivot.y * size.y, x1 = x0 + size.x, y1 = y0 + size.y;
  Rect uv = sprite->textureRect01();
  float u0 = uv.x, u1 = uv.x + uv.width, v0 = uv.y, v1 = uv.y + uv.height;
  // Flipping swaps texture coordinates, not corners, so the sprite stays in the rectangle that
  // localBounds reports.
  if (r.flipX()) std::swap(u0, u1);
  if (r.flipY()) std::swap(v0, v1);
  const Matrix4x4 m = toView * r.owner()->transformPtr()->localToWorldMatrix();
  const ViewVertex a{m.MultiplyPoint3x4({x0, y0, 0}), {u0, v0}}, b{m.MultiplyPoint3x4({x1, y0, 0}), {u1, v0}};
  const ViewVertex c{m.MultiplyPoint3x4({x0, y1, 0}), {u0, v1}}, d{m.MultiplyPoint3x4({x1, y1, 0}), {u1, v1}};
  Surface s;
  s.tint = r.color();
  s.texture = tex.ptr();
  s.blend = true;
  // Both halves share the diagonal a to d; the edge rule gives its pixels to one of them, so a
  // translucent sprite is not blended twice there.
  target.DrawTriangle(a, b, d, s);
  target.DrawTriangle(a, d, c, s);
}

}  // namespace

void SceneRasteriser::Draw(const Camera& camera, int width, int height, std::vector<Color>& pixels) {
  // The buffer must hold exactly width times height pixels, row by row; otherwise it is left
  // untouched. Widening before multiplying avoids int overflow.
  if (width < 1 || height < 1 || pixels.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height)) return;
  Target target(camera, width, height, pixels);
  if (target.empty()) return;
  const Matrix4x4 toView = camera.worldToCameraMatrix();
  const Ref<Transform> camTransform = camera.transform();
  const Vector3 eye = camTransform->position();
  const Vector3 forward = camTransform->forward();
  const std::vector<LightInfo> lights = CollectLights();
  const int mask = camera.cullingMask();
  std::vector<SpriteDraw> sprites;
  for (Renderer* r : Renderer::All()) {
    if (!Drawn(*r, mask) || !RendererVisibility::InView(camera, r->bounds())) continue;
    if (auto* sr = dynamic_cast<SpriteRenderer*>(r)) {
      if (sr->sprite().exists() && sr->sprite()->texture().exists()) {
        const Vector3 at = toView.MultiplyPoint3x4(sr->owner()->transformPtr()->position());
        // Sorted by the object's position alone, negated because the camera looks down -z, so a
        // larger depth is further away.
        sprites.push_back({-at.z, sr});
      }
      continue;
    }
    if (dynamic_cast<MeshRenderer*>(r) == nullptr) continue;
    const Ref<MeshFilter> filter = r->owner()->GetComponent<MeshFilter>();
    if (!filter.exists()) continue;
    const Ref<Mesh> mesh = filter->sharedMesh();
    if (!mesh.exists()) continue;
    DrawMesh(target, toView, r->owner()->transformPtr()->localToWorldMatrix(), *mesh, *r, eye, forward,
             camera.orthographic(), lights);
  }
  // Furthest first. The stable sort keeps creation order at equal depth, so the newer sprite ends
  // up on top and the order does not flicker between frames.
  std::stable_sort(sprites.begin(), sprites.end(), [](const SpriteDraw& a, const SpriteDraw& b) { return a.depth > b.depth; });
  for (const SpriteDraw& s : sprites) DrawSprite(target, toView, *s.renderer);
}

}  // namespace engine
