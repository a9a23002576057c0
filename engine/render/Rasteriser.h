#pragma once
// The software rasteriser: a GUI draw list to an RGBA image (rows from the top, GUI
// pixel coordinates). Items are drawn in list order, items of a greater GUI depth first
// (under those of a lower depth). Styles draw their background texture as a 9-slice
// (the border keeps its pixel size; the middle stretches; nearest sampling) tinted by
// the background colour, then their image and text inside the padding, tinted by the
// content colour. Text uses the GUI font (render/Font.h), antialiased, aligned by the
// style, wrapped when the style wraps, clipped to the control with TextClipping.Clip and
// to the group otherwise. Textures follow their scale mode and filter mode (point or
// bilinear) and blend by alpha, or replace the pixels when alphaBlend is false.
// The GUI matrix is taken as scale and translation (rotation draws the bounding box).

#include <vector>

#include "engine/gui/GUIDrawList.h"
#include "engine/math/Color.h"
#include "engine/render/Png.h"

namespace engine {

class Rasteriser {
 public:
  static png::Image Render(const std::vector<GUIDrawItem>& items, int width, int height, const Color& clear);
  // The items over a picture already drawn (width * height colours, row 0 at the top).
  static png::Image Render(const std::vector<GUIDrawItem>& items, int width, int height, std::vector<Color> base);
  // A whole frame: the clear colour, the main camera's view (render/SceneRasteriser.h),
  // the UI canvases (ui/Graphic.h), then the last GUI repaint; the UI and GUI rectangles
  // are screen pixels multiplied by `scale`.
  static png::Image RenderFrame(int width, int height, float scale, const Color& clear);
};

// Screenshots of the frame (RenderFrame) at the screen's size times the factor, cleared
// with the main camera's background colour (black without a main camera), written
// opaque.
class ScreenCapture {
 public:
  static Color ClearColor();
  static png::Image CaptureImage(int superSize = 1);
  // False, with an error in the log, when the file cannot be written.
  static bool CaptureScreenshot(const std::string& path, int superSize = 1);
};

}  // namespace engine
