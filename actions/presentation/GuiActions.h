#pragma once
// Immediate-mode GUI actions: controls drawn with a screen rectangle, textures and a
// full-screen colour, the GUI state (colours, alpha, depth, skin, matrix, tooltip, the GUI
// component and the cursor) and the legacy GUI elements (GUIText, GUITexture).
//
// The drawing and GUI-state actions work in the GUI hook, which runs once per GUI event
// (layout, each input event, repaint) while their state is active; they never finish,
// except SetGUISkin applied globally. "Apply globally" also records the setting in
// LudomatGUI, which applies it at the start of each of its GUI passes, so it reaches the
// GUI of every machine.

#include <memory>

#include "actions/foundation/CachedComponentAction.h"
#include "core/FsmEvent.h"
#include "core/FsmObject.h"
#include "core/FsmOwnerRef.h"
#include "core/FsmStateAction.h"
#include "core/SimpleVariables.h"
#include "core/Var.h"
#include "engine/gui/GUIContent.h"
#include "engine/gui/GUIDrawList.h"
#include "engine/gui/GUISkin.h"
#include "engine/math/Rect.h"

namespace engine::rt {
class TypeRegistry;
}

namespace ludomat::actions {

using GuiEventPtr = std::shared_ptr<FsmEvent>;
using GuiOwnerRefPtr = std::shared_ptr<FsmOwnerRef>;

// The screen rectangle of one control, rebuilt in every GUI pass: the rectangle parameter
// (or the zero rectangle when it is not given), each given edge value replacing its part,
// then scaled by the screen size when normalized.
engine::Rect ComputeScreenRect(const Var<FsmRect>& screenRect, const Var<FsmFloat>& left, const Var<FsmFloat>& top,
                               const Var<FsmFloat>& width, const Var<FsmFloat>& height, const Var<FsmBool>& normalized);
// The style of that name in the current skin (a name the skin lacks: the engine warns and
// gives its fallback style).
const engine::GUIStyle& NamedStyle(const Var<FsmString>& style);
// The texture an FsmTexture holds; none when it holds none or another object.
engine::Ref<engine::Texture> TextureOf(const Var<FsmTexture>& texture);
// Fills the content from image, text and tooltip (reusing its storage).
void FillContent(engine::GUIContent& content, const Var<FsmTexture>& image, const Var<FsmString>& text,
                 const Var<FsmString>& tooltip);

class GUIAction : public FsmStateAction {
 public:
  Var<FsmRect> screenRect;
  Var<FsmFloat> left;
  Var<FsmFloat> top;
  Var<FsmFloat> width;
  Var<FsmFloat> height;
  Var<FsmBool> normalized;

  void Reset() override;
  void OnGUI() override;

 protected:
  engine::Rect rect;
};

class GUIContentAction : public GUIAction {
 public:
  Var<FsmTexture> image;
  Var<FsmString> text;
  Var<FsmString> tooltip;
  Var<FsmString> style;

  void Reset() override;
  void OnGUI() override;

 protected:
  engine::GUIContent content;
};

class GUIBox final : public GUIContentAction {
 public:
  GUIBox() { Reset(); }
  void OnGUI() override;
};

class GUILabel final : public GUIContentAction {
 public:
  GUILabel() { Reset(); }
  void OnGUI() override;
};

class GUIButton final : public GUIContentAction {
 public:
  GuiEventPtr sendEvent;
  Var<FsmBool> storeButtonState;

  GUIButton() { Reset(); }
  void Reset() override;
  void OnGUI() override;
};

class GUIHorizontalSlider final : public GUIAction {
 public:
  Var<FsmFloat> floatVariable;
  Var<FsmFloat> leftValue;
  Var<FsmFloat> rightValue;
  Var<FsmString> sliderStyle;
  Var<FsmString> thumbStyle;

  GUIHorizontalSlider() { Reset(); }
  void Reset() override;
  void OnGUI() override;
};

class GUIVerticalSlider final : public GUIAction {
 public:
  Var<FsmFloat> floatVariable;
  Var<FsmFloat> topValue;
  Var<FsmFloat> bottomValue;
  Var<FsmString> sliderStyle;
  Var<FsmString> thumbStyle;

  GUIVerticalSlider() { Reset(); }
  void Reset() override;
  void OnGUI() override;
};

class DrawTexture final : public FsmStateAction {
 public:
  Var<FsmTexture> texture;
  Var<FsmRect> screenRect;
  Var<FsmFloat> left;
  Var<FsmFloat> top;
  Var<FsmFloat> width;
  Var<FsmFloat> height;
  engine::ScaleMode scaleMode = engine::ScaleMode::StretchToFill;
  Var<FsmBool> alphaBlend;
  Var<FsmFloat> imageAspect;
  Var<FsmBool> normalized;

  DrawTexture() { Reset(); }
  void Reset() override;
  void OnGUI() override;
};

class DrawFullscreenColor final : public FsmStateAction {
 public:
  Var<FsmColor> color;

  DrawFullscreenColor() { Reset(); }
  void Reset() override;
  void OnGUI() override;
};

// ---- GUI state ----------------------------------------------------------------------------

class SetGUIColor final : public FsmStateAction {
 public:
  Var<FsmColor> color;
  Var<FsmBool> applyGlobally = false;

  SetGUIColor() { Reset(); }
  void Reset() override;
  void OnGUI() override;
};

class SetGUIBackgroundColor final : public FsmStateAction {
 public:
  Var<FsmColor> color;
  Var<FsmBool> applyGlobally = false;

  SetGUIBackgroundColor() { Reset(); }
  void Reset() override;
  void OnGUI() override;
};

class SetGUIContentColor final : public FsmStateAction {
 public:
  Var<FsmColor> color;
  Var<FsmBool> applyGlobally = false;

  SetGUIContentColor() { Reset(); }
  void Reset() override;
  void OnGUI() override;
};

class SetGUIAlpha final : public FsmStateAction {
 public:
  Var<FsmFloat> alpha;
  Var<FsmBool> applyGlobally = false;

  SetGUIAlpha() { Reset(); }
  void Reset() override;
  void OnGUI() override;
};

// Its machine gets its GUI hooks from its own GUI forwarding component, so that its depth
// sorts its GUI against the other behaviours'.
class SetGUIDepth final : public FsmStateAction {
 public:
  Var<FsmInt> depth;

  SetGUIDepth() { Reset(); }
  void Reset() override;
  void OnPreprocess() override;
  void OnGUI() override;
};

class SetGUISkin final : public FsmStateAction {
 public:
  engine::Ref<engine::GUISkin> skin;
  Var<FsmBool> applyGlobally;

  SetGUISkin() { Reset(); }
  void Reset() override;
  void OnGUI() override;
};

class ResetGUIMatrix final : public FsmStateAction {
 public:
  void OnGUI() override;
};

// A global rotation is applied once per frame (the first GUI pass after an update), a
// local one in every pass.
class RotateGUI final : public FsmStateAction {
 public:
  Var<FsmFloat> angle;
  Var<FsmFloat> pivotX;
  Var<FsmFloat> pivotY;
  bool normalized = true;
  bool applyGlobally = false;

  RotateGUI() { Reset(); }
  void Reset() override;
  void OnGUI() override;
  void OnUpdate() override;

 private:
  bool applied = false;
};

class ScaleGUI final : public FsmStateAction {
 public:
  Var<FsmFloat> scaleX;
  Var<FsmFloat> scaleY;
  Var<FsmFloat> pivotX;
  Var<FsmFloat> pivotY;
  bool normalized = true;
  bool applyGlobally = false;

  ScaleGUI() { Reset(); }
  void Reset() override;
  void OnGUI() override;
  void OnUpdate() override;

 private:
  bool applied = false;
};

class GUITooltip final : public FsmStateAction {
 public:
  Var<FsmString> storeTooltip;

  GUITooltip() { Reset(); }
  void Reset() override;
  void OnGUI() override;
};

class EnableGUI final : public FsmStateAction {
 public:
  Var<FsmBool> enableGUI;

  EnableGUI() { Reset(); }
  void Reset() override;
  void OnEnter() override;
};

class SetMouseCursor final : public FsmStateAction {
 public:
  Var<FsmTexture> cursorTexture;
  Var<FsmBool> hideCursor;
  Var<FsmBool> lockCursor;

  SetMouseCursor() { Reset(); }
  void Reset() override;
  void OnEnter() override;
};

// ---- legacy GUI elements ------------------------------------------------------------------

class SetGUIText final : public CachedComponentAction<engine::GUIText> {
 public:
  GuiOwnerRefPtr gameObject;
  Var<FsmString> text;
  bool everyFrame = false;

  SetGUIText() { Reset(); }
  void Reset() override;
  void OnEnter() override;
  void OnUpdate() override;

 private:
  void DoSetGUIText();
};

class SetGUITexture final : public CachedComponentAction<engine::GUITexture> {
 public:
  GuiOwnerRefPtr gameObject;
  Var<FsmTexture> texture;

  SetGUITexture() { Reset(); }
  void Reset() override;
  void OnEnter() override;
};

class SetGUITextureAlpha final : public CachedComponentAction<engine::GUITexture> {
 public:
  GuiOwnerRefPtr gameObject;
  Var<FsmFloat> alpha;
  bool everyFrame = false;

  SetGUITextureAlpha() { Reset(); }
  void Reset() override;
  void OnEnter() override;
  void OnUpdate() override;

 private:
  void DoGUITextureAlpha();
};

class SetGUITextureColor final : public CachedComponentAction<engine::GUITexture> {
 public:
  GuiOwnerRefPtr gameObject;
  Var<FsmColor> color;
  bool everyFrame = false;

  SetGUITextureColor() { Reset(); }
  void Reset() override;
  void OnEnter() override;
  void OnUpdate() override;

 private:
  void DoSetGUITextureColor();
};

// Tests a screen point against the target's GUITexture (or, without one, its GUIText).
class GUIElementHitTest final : public FsmStateAction {
 public:
  GuiOwnerRefPtr gameObject;
  engine::Ref<engine::Camera> camera;
  Var<FsmVector3> screenPoint;
  Var<FsmFloat> screenX;
  Var<FsmFloat> screenY;
  Var<FsmBool> normalized;
  GuiEventPtr hitEvent;
  Var<FsmBool> storeResult;
  Var<FsmBool> everyFrame;

  GUIElementHitTest() { Reset(); }
  void Reset() override;
  void OnEnter() override;
  void OnUpdate() override;

 private:
  void DoHitTest();
  engine::Ref<engine::GameObject> cachedTarget;
  engine::Ref<engine::GUIElement> cachedElement;
};

void RegisterGuiActions(engine::rt::TypeRegistry& reg);

}  // namespace ludomat::actions
