#pragma once
// The scene pass of the software rasteriser: the view of one camera drawn into a colour
// buffer (rows from the top), before the UI canvases and the GUI go over it.
//
// What it draws: every enabled renderer on an object active in the hierarchy whose layer
// the camera's culling mask holds: a MeshRenderer with its MeshFilter's mesh, a
// SpriteRenderer with its sprite. Meshes are flat-shaded per triangle with their first
// material: its colour times its main texture (the mesh's uv through the material's main
// texture offset and scale, wrapped or clamped by the texture, point or bilinear by its
// filter), lit by RenderSettings.ambientLight plus the direct light of each enabled light
// (Lambert on the face normal turned to the camera; directional lights along their
// forward axis, point and spot lights with a fall-off to zero at their range, spot lights
// only inside their cone), then RenderSettings fog by view depth. A mesh renderer without
// a material draws white. Sprites are unlit: their texture rectangle times the renderer's
// colour, blended by alpha, drawn back to front after the meshes. A depth buffer hides
// what lies behind; triangles are clipped at the near plane, pixels beyond the far plane
// dropped. The camera's rect places the view; outside it the clear colour stays.

#include <vector>

#include "engine/math/Color.h"

namespace engine {

class Camera;

class SceneRasteriser {
 public:
  // Draws into `pixels` (width * height, row 0 at the top), which holds the clear colour.
  static void Draw(const Camera& camera, int width, int height, std::vector<Color>& pixels);
};

}  // namespace engine
