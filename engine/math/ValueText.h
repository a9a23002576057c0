#pragma once
// The engine value types' text forms (their ToString), invariant culture:
//   Vector2/3/4, Quaternion  "(1.0, 2.0, 3.0)"                       components "F1"
//   Color                    "RGBA(1.000, 0.000, 0.000, 1.000)"      components "F3"
//   Color32                  "RGBA(255, 0, 0, 255)"
//   Rect                     "(x:0.00, y:0.00, width:1.00, height:1.00)"  "F2"
//   Bounds                   "Center: (0.0, 0.0, 0.0), Extents: (0.5, 0.5, 0.5)"
//   Ray                      "Origin: (0.0, 0.0, 0.0), Dir: (0.0, 0.0, 1.0)"
//   Matrix4x4                four rows of "F5" values, tab-separated, each row ending "\n"
// A non-empty `format` replaces the components' default format (for Bounds and Ray it is
// passed on to their vectors); a format the components reject gives their default text.

#include <string>
#include <string_view>

namespace engine {

struct Vector2;
struct Vector3;
struct Vector4;
struct Quaternion;
struct Color;
struct Color32;
struct Rect;
struct Bounds;
struct Ray;
struct Matrix4x4;

std::string ToString(const Vector2& v, std::string_view format = {});
std::string ToString(const Vector3& v, std::string_view format = {});
std::string ToString(const Vector4& v, std::string_view format = {});
std::string ToString(const Quaternion& q, std::string_view format = {});
std::string ToString(const Color& c, std::string_view format = {});
std::string ToString(const Color32& c, std::string_view format = {});
std::string ToString(const Rect& r, std::string_view format = {});
std::string ToString(const Bounds& b, std::string_view format = {});
std::string ToString(const Ray& r, std::string_view format = {});
std::string ToString(const Matrix4x4& m, std::string_view format = {});

}  // namespace engine
