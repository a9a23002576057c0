// Text forms of the engine value types, built from the runtime's number texts.

#include "engine/math/ValueText.h"

#include <initializer_list>

#include "engine/math/Bounds.h"
#include "engine/math/Color.h"
#include "engine/math/Color32.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Ray.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"
#include "engine/runtime/Text.h"

namespace engine {
namespace {

// The result views either the caller's text or the fallback, so it must not outlive them; the
// callers here pass literals as fallback.
std::string_view Or(std::string_view format, std::string_view fallback) { return format.empty() ? fallback : format; }

// "(a, b, c)" with each component in `format`.
std::string Tuple(std::initializer_list<float> components, std::string_view format) {
  std::string out = "(";
  bool first = true;
  for (const float c : components) {
    // The separator goes before each component but the first, so none trails.
    if (!first) out += ", ";
    out += rt::FormatSingle(c, format);
    first = false;
  }
  out += ')';
  return out;
}

}  // namespace

std::string ToString(const Vector2& v, std::string_view format) { return Tuple({v.x, v.y}, Or(format, "F1")); }

std::string ToString(const Vector3& v, std::string_view format) {
  return Tuple({v.x, v.y, v.z}, Or(format, "F1"));
}

std::string ToString(const Vector4& v, std::string_view format) {
  return Tuple({v.x, v.y, v.z, v.w}, Or(format, "F1"));
}

std::string ToString(const Quaternion& q, std::string_view format) {
  return Tuple({q.x, q.y, q.z, q.w}, Or(format, "F1"));
}

std::string ToString(const Color& c, std::string_view format) {
  return "RGBA" + Tuple({c.r, c.g, c.b, c.a}, Or(format, "F3"));
}

std::string ToString(const Color32& c, std::string_view format) {
  std::string out = "RGBA(";
  bool first = true;
  // Components are widened to int so they are formatted as whole numbers and not as fractions like
  // those of Color.
  for (const int component : {c.r, c.g, c.b, c.a}) {
    if (!first) out += ", ";
    std::string text;
    // A format that is refused is replaced by the empty one for that component, so the tuple still
    // gets its text. The empty default needs no Or here, since it is passed on directly.
    if (!rt::TryFormatInteger(component, 1, format, text)) rt::TryFormatInteger(component, 1, {}, text);
    out += text;
    first = false;
  }
  out += ')';
  return out;
}

std::string ToString(const Rect& r, std::string_view format) {
  // Resolved once, so that all four fields share the same format.
  const std::string_view f = Or(format, "F2");
  return "(x:" + rt::FormatSingle(r.x, f) + ", y:" + rt::FormatSingle(r.y, f) + ", width:" +
         rt::FormatSingle(r.width, f) + ", height:" + rt::FormatSingle(r.height, f) + ")";
}

std::string ToString(const Bounds& b, std::string_view format) {
  // The format is passed on unresolved; an empty one lets the Vector3 overload apply its own F1.
  // Choosing a default here would override that.
  return "Center: " + ToString(b.center, format) + ", Extents: " + ToString(b.extents, format);
}

std::string ToString(const Ray& r, std::string_view format) {
  return "Origin: " + ToString(r.origin(), format) + ", Dir: " + ToString(r.direction(), format);
}

std::string ToString(const Matrix4x4& m, std::string_view format) {
  const std::string_view f = Or(format, "F5");
  // Laid out by rows, the first digit of each member being its row, so the loops below print one
  // matrix row per line.
  const float rows[4][4] = {{m.m00, m.m01, m.m02, m.m03},
                            {m.m10, m.m11, m.m12, m.m13},
                            {m.m20, m.m21, m.m22, m.m23},
                            {m.m30, m.m31, m.m32, m.m33}};
  std::string out;
  for (const auto& row : rows) {
    for (int i = 0; i < 4; ++i) {
      if (i > 0) out += '\t';
      out += rt::FormatSingle(row[i], f);
    }
    // Added after the last row as well, so the text ends with a line break.
    out += '\n';
  }
  return out;
}

}  // namespace engine
