#pragma once
// Handlers of meshes and mesh colliders. A mesh's data starts with the mesh options of the
// writer's settings (a count byte, then normals, UV, UV2, tangents, submeshes, skinning,
// colours, 1 or 0), which say what follows the vertices and triangles; a reader copies
// them into its settings, so they also hold for the values it reads later. A mesh is
// read whole before anything of the target changes.

#include "savekit/SK7Type.h"

namespace ludomat::savekit {

LUDOMAT_SK7_DECLARE_COMPONENT_HANDLER(SK7MeshType)
// Field count 4: the shared mesh (always without tangents: the writer's tangents option
// is switched off for the rest of its values), the convex flag, a flag always false, the
// trigger flag.
LUDOMAT_SK7_DECLARE_COMPONENT_HANDLER(SK7MeshColliderType)

}  // namespace ludomat::savekit
