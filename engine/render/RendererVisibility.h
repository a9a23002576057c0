#pragma once
// engine::RendererVisibility: the culling pass of the frame. Once per frame, after
// LateUpdate and before the GUI (where the engine renders), every renderer's visible flag
// is set from the cameras: a renderer is seen when it is enabled on an object active in
// the hierarchy and its world box lies at least partly inside the view volume of an
// enabled camera whose culling mask holds the object's layer. Then each object whose
// renderer became visible gets OnBecameVisible, and each whose renderer stopped being
// visible OnBecameInvisible (sent to all its behaviours, in creation order of the
// renderers). Renderer.isVisible read in Update therefore tells what the cameras saw at
// the end of the previous frame, as in the engine.

namespace engine {

class Camera;
struct Bounds;

class RendererVisibility {
 public:
  static void Update();
  // Whether the box lies at least partly inside the camera's view volume (between its
  // near and far planes, within its field of view or orthographic size).
  static bool InView(const Camera& camera, const Bounds& box);
};

}  // namespace engine
