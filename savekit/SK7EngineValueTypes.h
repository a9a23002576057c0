#pragma once
// Handlers of the engine's value types: vectors, quaternions, colours, rectangles, bounds,
// matrices, bone weights, gradient keys and the decimal, each its fields in order
// (floats, int32, or bytes for Color32). The element layouts are shared with the object
// handlers that hold arrays of them (meshes, gradients).

#include "engine/math/Color.h"
#include "engine/math/Color32.h"
#include "engine/math/Gradient.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"
#include "engine/render/Mesh.h"
#include "savekit/SK7Type.h"

namespace ludomat::savekit {

LUDOMAT_SK7_DECLARE_HANDLER(SK7Vector2Type)
LUDOMAT_SK7_DECLARE_HANDLER(SK7Vector3Type)
LUDOMAT_SK7_DECLARE_HANDLER(SK7Vector4Type)
LUDOMAT_SK7_DECLARE_HANDLER(SK7QuaternionType)
LUDOMAT_SK7_DECLARE_HANDLER(SK7ColorType)
LUDOMAT_SK7_DECLARE_HANDLER(SK7Color32Type)
LUDOMAT_SK7_DECLARE_HANDLER(SK7RectType)
// Centre, then size (twice the extents).
LUDOMAT_SK7_DECLARE_HANDLER(SK7BoundsType)
// The 16 elements column by column, each column rows 0 to 3.
LUDOMAT_SK7_DECLARE_HANDLER(SK7Matrix4x4Type)
// Four bone indices (int32), then four weights (float).
LUDOMAT_SK7_DECLARE_HANDLER(SK7BoneWeightType)
// Colour, then time.
LUDOMAT_SK7_DECLARE_HANDLER(SK7GradientColorKeyType)
// Alpha, then time.
LUDOMAT_SK7_DECLARE_HANDLER(SK7GradientAlphaKeyType)
// Low, middle and high words of the integer part, then the flags word; flags outside
// the runtime's (a scale above 28, other bits set) are a FormatException on reading.
LUDOMAT_SK7_DECLARE_HANDLER(SK7DecimalType)

namespace handlers {

// One element's data in its handler's layout, and its size in bytes.
#define LUDOMAT_SK7_ELEMENT(T, Size)                 \
  void WriteElement(SK7Writer& writer, const T& value); \
  void ReadElement(SK7Reader& reader, T& value);         \
  constexpr std::size_t SizeOf(const T*) { return Size; }
LUDOMAT_SK7_ELEMENT(engine::Vector2, 8)
LUDOMAT_SK7_ELEMENT(engine::Vector3, 12)
LUDOMAT_SK7_ELEMENT(engine::Vector4, 16)
LUDOMAT_SK7_ELEMENT(engine::Color, 16)
LUDOMAT_SK7_ELEMENT(engine::Color32, 4)
LUDOMAT_SK7_ELEMENT(engine::Matrix4x4, 64)
LUDOMAT_SK7_ELEMENT(engine::BoneWeight, 32)
LUDOMAT_SK7_ELEMENT(engine::GradientColorKey, 20)
LUDOMAT_SK7_ELEMENT(engine::GradientAlphaKey, 8)
#undef LUDOMAT_SK7_ELEMENT

}  // namespace handlers
}  // namespace ludomat::savekit
