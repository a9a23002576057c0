/*
 * Collects the draw items of a running repaint and publishes them as the last frame when it ends.
 */
#include "engine/gui/GUIDrawList.h"

namespace engine {
namespace {
struct DrawLists {
  std::vector<GUIDrawItem> current;
  std::vector<GUIDrawItem> last;
  bool inRepaint = false;
  int repaints = 0;
};
DrawLists& L() {
  static DrawLists l;
  return l;
}
}  // namespace

const std::vector<GUIDrawItem>& GUIDrawList::LastFrame() { return L().last; }
const std::vector<GUIDrawItem>& GUIDrawList::Current() { return L().current; }
int GUIDrawList::repaintCount() { return L().repaints; }

void GUIDrawList::BeginRepaint() {
  L().current.clear();
  L().inRepaint = true;
}

void GUIDrawList::Add(GUIDrawItem item) {
  // Items added outside BeginRepaint and EndRepaint are dropped.
  if (L().inRepaint) L().current.push_back(std::move(item));
}

void GUIDrawList::EndRepaint() {
  auto& l = L();
  l.inRepaint = false;
  // Swapping hands over the finished items without copying; the older frame is then cleared.
  l.last.swap(l.current);
  l.current.clear();
  ++l.repaints;
}

void GUIDrawList::Reset() { L() = DrawLists{}; }

}  // namespace engine
