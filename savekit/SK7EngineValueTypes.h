#pragma once
// Handlers of the engine's value types: vectors, quaternions, colours, rectangles, bounds
// and matrices, each its fields in order (floats, or bytes for Color32).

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

}  // namespace ludomat::savekit
