/*
 * Keeps the cursor settings in one function-local static that each accessor reads or writes
 * directly; no system pointer is touched, and SetCursor ignores its mode argument.
 */
#include "engine/player/Cursor.h"

#include "engine/render/Texture2D.h"

namespace engine {
namespace {

// The member initialisers are also the reset values, since Reset assigns a default-constructed
// state.
struct CursorState {
  CursorLockMode lock = CursorLockMode::None;
  bool visible = true;
  Ref<Texture2D> texture;
  Vector2 hotspot;
};

CursorState& S() {
  static CursorState s;
  return s;
}

}  // namespace

CursorLockMode Cursor::lockState() { return S().lock; }
void Cursor::setLockState(CursorLockMode value) { S().lock = value; }
bool Cursor::visible() { return S().visible; }
void Cursor::setVisible(bool value) { S().visible = value; }
void Cursor::SetCursor(const Ref<Texture2D>& texture, Vector2 hotspot, CursorMode) {
  S().texture = texture;
  S().hotspot = hotspot;
}
Ref<Texture2D> Cursor::texture() { return S().texture; }
Vector2 Cursor::hotspot() { return S().hotspot; }
void Cursor::Reset() { S() = CursorState{}; }

}  // namespace engine
