#pragma once
// GUI-layout actions: areas, groups, scroll views and spaces that lay out the controls
// placed between a begin action and its end action (by list order), and the controls
// themselves. They work in the GUI hook, once per GUI event, and never finish (except
// UseGUILayout).
//
// Controls that edit a value follow the changed protocol: GUI.changed is saved and
// cleared, the control is drawn, and when it changed in this pass the action sends its
// changed event and leaves the GUI pass at once (ExitGUI: later GUI hooks of that pass are
// skipped); otherwise the saved flag is restored. So each edit gives exactly one changed
// event, and GUI code that follows sees the changed state it would have seen.

#include <memory>
#include <vector>

#include "core/FsmEvent.h"
#include "core/FsmObject.h"
#include "core/FsmStateAction.h"
#include "core/GuiLayoutOptionParam.h"
#include "core/SimpleVariables.h"
#include "core/Var.h"
#include "engine/gui/GUIContent.h"
#include "engine/gui/GUILayout.h"
#include "engine/math/Rect.h"

namespace engine::rt {
class TypeRegistry;
}

namespace ludomat::actions {

using LayoutEventPtr = std::shared_ptr<FsmEvent>;

class GUILayoutAction : public FsmStateAction {
 public:
  std::vector<std::shared_ptr<GuiLayoutOptionParam>> layoutOptions;

  void Reset() override;
  // Built from the option records' values on first use, then kept.
  const engine::GUILayoutOptions& LayoutOptions();

 private:
  engine::GUILayoutOptions options;
  bool optionsBuilt = false;
};

// ---- groups and spacing -------------------------------------------------------------------

class GUILayoutBeginArea final : public FsmStateAction {
 public:
  Var<FsmRect> screenRect;
  Var<FsmFloat> left;
  Var<FsmFloat> top;
  Var<FsmFloat> width;
  Var<FsmFloat> height;
  Var<FsmBool> normalized;
  Var<FsmString> style;

  GUILayoutBeginArea() { Reset(); }
  void Reset() override;
  void OnGUI() override;

 private:
  engine::Rect rect;
};

class GUILayoutBeginAreaFollowObject final : public FsmStateAction {
 public:
  Var<FsmGameObject> gameObject;
  Var<FsmFloat> offsetLeft;
  Var<FsmFloat> offsetTop;
  Var<FsmFloat> width;
  Var<FsmFloat> height;
  Var<FsmBool> normalized;
  Var<FsmString> style;

  GUILayoutBeginAreaFollowObject() { Reset(); }
  void Reset() override;
  void OnGUI() override;
};

class GUILayoutEndArea final : public FsmStateAction {
 public:
  void OnGUI() override;
};

class GUILayoutBeginHorizontal final : public GUILayoutAction {
 public:
  Var<FsmTexture> image;
  Var<FsmString> text;
  Var<FsmString> tooltip;
  Var<FsmString> style;

  GUILayoutBeginHorizontal() { Reset(); }
  void Reset() override;
  void OnGUI() override;
};

class GUILayoutEndHorizontal final : public FsmStateAction {
 public:
  void OnGUI() override;
};

class GUILayoutBeginVertical final : public GUILayoutAction {
 public:
  Var<FsmTexture> image;
  Var<FsmString> text;
  Var<FsmString> tooltip;
  Var<FsmString> style;

  GUILayoutBeginVertical() { Reset(); }
  void Reset() override;
  void OnGUI() override;
};

class GUILayoutEndVertical final : public FsmStateAction {
 public:
  void OnGUI() override;
};

class GUILayoutBeginCentered final : public FsmStateAction {
 public:
  void OnGUI() override;
};

class GUILayoutEndCentered final : public FsmStateAction {
 public:
  void OnGUI() override;
};

// The scroll position variable keeps the view's state between passes and frames.
class GUILayoutBeginScrollView final : public GUILayoutAction {
 public:
  Var<FsmVector2> scrollPosition;
  Var<FsmBool> horizontalScrollbar;
  Var<FsmBool> verticalScrollbar;
  Var<FsmBool> useCustomStyle;
  Var<FsmString> horizontalStyle;
  Var<FsmString> verticalStyle;
  Var<FsmString> backgroundStyle;

  GUILayoutBeginScrollView() { Reset(); }
  void Reset() override;
  void OnGUI() override;
};

class GUILayoutEndScrollView final : public FsmStateAction {
 public:
  void OnGUI() override;
};

class GUILayoutFlexibleSpace final : public FsmStateAction {
 public:
  void OnGUI() override;
};

class GUILayoutSpace final : public FsmStateAction {
 public:
  Var<FsmFloat> space;

  GUILayoutSpace() { Reset(); }
  void Reset() override;
  void OnGUI() override;
};

// ---- controls -----------------------------------------------------------------------------

class GUILayoutBox final : public GUILayoutAction {
 public:
  Var<FsmTexture> image;
  Var<FsmString> text;
  Var<FsmString> tooltip;
  Var<FsmString> style;

  GUILayoutBox() { Reset(); }
  void Reset() override;
  void OnGUI() override;
};

class GUILayoutLabel final : public GUILayoutAction {
 public:
  Var<FsmTexture> image;
  Var<FsmString> text;
  Var<FsmString> tooltip;
  Var<FsmString> style;

  GUILayoutLabel() { Reset(); }
  void Reset() override;
  void OnGUI() override;
};

class GUILayoutTextLabel final : public GUILayoutAction {
 public:
  Var<FsmString> text;
  Var<FsmString> style;

  GUILayoutTextLabel() { Reset(); }
  void Reset() override;
  void OnGUI() override;
};

class GUILayoutFloatLabel final : public GUILayoutAction {
 public:
  Var<FsmString> prefix;
  Var<FsmFloat> floatVariable;
  Var<FsmString> style;

  GUILayoutFloatLabel() { Reset(); }
  void Reset() override;
  void OnGUI() override;
};

class GUILayoutIntLabel final : public GUILayoutAction {
 public:
  Var<FsmString> prefix;
  Var<FsmInt> intVariable;
  Var<FsmString> style;

  GUILayoutIntLabel() { Reset(); }
  void Reset() override;
  void OnGUI() override;
};

class GUILayoutButton final : public GUILayoutAction {
 public:
  LayoutEventPtr sendEvent;
  Var<FsmBool> storeButtonState;
  Var<FsmTexture> image;
  Var<FsmString> text;
  Var<FsmString> tooltip;
  Var<FsmString> style;

  GUILayoutButton() { Reset(); }
  void Reset() override;
  void OnGUI() override;
};

class GUILayoutRepeatButton final : public GUILayoutAction {
 public:
  LayoutEventPtr sendEvent;
  Var<FsmBool> storeButtonState;
  Var<FsmTexture> image;
  Var<FsmString> text;
  Var<FsmString> tooltip;
  Var<FsmString> style;

  GUILayoutRepeatButton() { Reset(); }
  void Reset() override;
  void OnGUI() override;
};

class GUILayoutToggle final : public GUILayoutAction {
 public:
  Var<FsmBool> storeButtonState;
  Var<FsmTexture> image;
  Var<FsmString> text;
  Var<FsmString> tooltip;
  Var<FsmString> style;
  LayoutEventPtr changedEvent;

  GUILayoutToggle() { Reset(); }
  void Reset() override;
  void OnGUI() override;
};

class GUILayoutTextField final : public GUILayoutAction {
 public:
  Var<FsmString> text;
  Var<FsmInt> maxLength;
  Var<FsmString> style;
  LayoutEventPtr changedEvent;

  GUILayoutTextField() { Reset(); }
  void Reset() override;
  void OnGUI() override;
};

// The password fields: the text shown masked by the first character of mask; max length is
// not applied.
class GUILayoutPasswordField : public GUILayoutAction {
 public:
  Var<FsmString> text;
  Var<FsmInt> maxLength;
  Var<FsmString> style;
  LayoutEventPtr changedEvent;
  Var<FsmString> mask;

  GUILayoutPasswordField() { Reset(); }
  void Reset() override;
  void OnGUI() override;
};

// Behaves as GUILayoutPasswordField; confirm is kept for the stored layout.
class GUILayoutConfirmPasswordField final : public GUILayoutPasswordField {
 public:
  Var<FsmBool> confirm;

  GUILayoutConfirmPasswordField() { Reset(); }
  void Reset() override;

 private:
  std::string confirmText;
};

// A text field without a format check; max length and valid are kept for the stored layout.
class GUILayoutEmailField final : public GUILayoutAction {
 public:
  Var<FsmString> text;
  Var<FsmInt> maxLength;
  Var<FsmString> style;
  LayoutEventPtr changedEvent;
  Var<FsmBool> valid;

  GUILayoutEmailField() { Reset(); }
  void Reset() override;
  void OnGUI() override;
};

// Number fields: the variable shown as text; the returned text is parsed in every pass, and
// a text that does not parse (an empty field, a lone sign) keeps the variable's value.
class GUILayoutFloatField final : public GUILayoutAction {
 public:
  Var<FsmFloat> floatVariable;
  Var<FsmString> style;
  LayoutEventPtr changedEvent;

  GUILayoutFloatField() { Reset(); }
  void Reset() override;
  void OnGUI() override;
};

class GUILayoutIntField final : public GUILayoutAction {
 public:
  Var<FsmInt> intVariable;
  Var<FsmString> style;
  LayoutEventPtr changedEvent;

  GUILayoutIntField() { Reset(); }
  void Reset() override;
  void OnGUI() override;
};

class GUILayoutHorizontalSlider final : public GUILayoutAction {
 public:
  Var<FsmFloat> floatVariable;
  Var<FsmFloat> leftValue;
  Var<FsmFloat> rightValue;
  LayoutEventPtr changedEvent;

  GUILayoutHorizontalSlider() { Reset(); }
  void Reset() override;
  void OnGUI() override;
};

class GUILayoutVerticalSlider final : public GUILayoutAction {
 public:
  Var<FsmFloat> floatVariable;
  Var<FsmFloat> topValue;
  Var<FsmFloat> bottomValue;
  LayoutEventPtr changedEvent;

  GUILayoutVerticalSlider() { Reset(); }
  void Reset() override;
  void OnGUI() override;
};

class GUILayoutToolbar final : public GUILayoutAction {
 public:
  Var<FsmInt> numberOfButtons;
  Var<FsmInt> selectedButton;
  std::vector<LayoutEventPtr> buttonEvents;
  std::vector<Var<FsmTexture>> images;
  std::vector<Var<FsmString>> texts;
  std::vector<Var<FsmString>> tooltips;
  Var<FsmString> style;
  bool everyFrame = false;

  GUILayoutToolbar() { Reset(); }
  void Reset() override;
  void OnEnter() override;
  void OnGUI() override;
  // The configuration check: empty when the arrays agree with the number of buttons.
  std::string ErrorCheck() override;

 private:
  void BuildContents();
  std::vector<engine::GUIContent> contents;
  bool contentsBuilt = false;
};

class UseGUILayout final : public FsmStateAction {
 public:
  bool turnOffGUILayout = true;

  UseGUILayout() { Reset(); }
  void Reset() override;
  void OnEnter() override;
};

void RegisterGuiLayoutActions(engine::rt::TypeRegistry& reg);

}  // namespace ludomat::actions
