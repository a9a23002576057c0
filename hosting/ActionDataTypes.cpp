// Registration of the action-parameter store and its kind codes in the kit module, and
// the store's hook into states (what a state's store says about the data version).

#include <string>

#include "core/FsmAnimationCurve.h"
#include "core/FsmArray.h"
#include "core/FsmEnum.h"
#include "core/FsmEventTarget.h"
#include "core/FsmObject.h"
#include "core/FsmOwnerRef.h"
#include "core/FsmProperty.h"
#include "core/FsmState.h"
#include "core/FsmVariable.h"
#include "core/FunctionCallParams.h"
#include "core/GuiLayoutOptionParam.h"
#include "core/SimpleVariables.h"
#include "engine/runtime/TypeBuilder.h"
#include "engine/scene/Object.h"
#include "hosting/ActionParamData.h"
#include "hosting/FsmTemplate.h"
#include "hosting/HostingTexts.h"
#include "hosting/ParamDataType.h"
#include "hosting/TemplateControl.h"

namespace ludomat {

namespace {

// Adds the kinds by counting from 0 to kParamDataTypeCount - 1, so the codes must run without
// gaps. ReadCode goes through the same range and the same name function, so a name registered here
// is also one it accepts in a scene file.
void RegisterParamDataType(engine::rt::TypeRegistry& reg) {
  auto t = reg.type<ParamDataType>(texts::kKitNamespace, "ParamDataType");
  for (std::int32_t code = 0; code < kParamDataTypeCount; ++code) {
    const auto type = static_cast<ParamDataType>(code);
    t.value(ParamDataTypeName(type), type);
  }
}

// A state without a store reports version 0, so the caller needs no null test of its own.
int StoreVersionOf(const FsmState& state) { return state.ActionData != nullptr ? state.ActionData->StoreVersion() : 0; }

}  // namespace

// Runs in three steps: the kind codes, the template classes, then the store, whose lists use both.
// The hook into states is set last.
void RegisterActionDataTypes(engine::rt::TypeRegistry& reg) {
  using D = ActionParamData;
  RegisterParamDataType(reg);
  // The template classes first: the store keeps template controls.
  RegisterTemplateTypes(reg);

  // The field names repeat those in the kLists table of ActionDataJson, but the two are separate.
  // A new list registered only here is not written to scene files, and its key is refused on
  // reading. BytesCache and ParamCursor are left out of that table on purpose as working state,
  // and are marked non-public here.
  reg.type<D>(texts::kKitNamespace, texts::kActionDataTypeName)
      .field("TypeNames", &D::TypeNames)
      .field("DisplayNames", &D::DisplayNames)
      .field("EnabledFlags", &D::EnabledFlags)
      .field("OpenFlags", &D::OpenFlags)
      .field("FirstParam", &D::FirstParam)
      .field("LayoutHashes", &D::LayoutHashes)
      .field("EngineObjects", &D::EngineObjects)
      .field("GameObjectVars", &D::GameObjectVars)
      .field("OwnerRefs", &D::OwnerRefs)
      .field("Curves", &D::Curves)
      .field("CallParams", &D::CallParams)
      .field("TemplateControls", &D::TemplateControls)
      .field("EventTargets", &D::EventTargets)
      .field("PropertyPaths", &D::PropertyPaths)
      .field("LayoutOptions", &D::LayoutOptions)
      .field("StringVars", &D::StringVars)
      .field("ObjectVars", &D::ObjectVars)
      .field("AnyVars", &D::AnyVars)
      .field("ArrayVars", &D::ArrayVars)
      .field("EnumVars", &D::EnumVars)
      .field("FloatVars", &D::FloatVars)
      .field("IntVars", &D::IntVars)
      .field("BoolVars", &D::BoolVars)
      .field("Vector2Vars", &D::Vector2Vars)
      .field("Vector3Vars", &D::Vector3Vars)
      .field("ColorVars", &D::ColorVars)
      .field("RectVars", &D::RectVars)
      .field("QuaternionVars", &D::QuaternionVars)
      .field("Texts", &D::Texts)
      .field("Bytes", &D::Bytes)
      .field("BytesCache", &D::BytesCache).nonPublic()
      .field("ArrayLengths", &D::ArrayLengths)
      .field("ArrayElementTypes", &D::ArrayElementTypes)
      .field("ClassFieldCounts", &D::ClassFieldCounts)
      .field("ClassTypeNames", &D::ClassTypeNames)
      .field("ParamCodes", &D::ParamCodes)
      .field("ParamNames", &D::ParamNames)
      .field("ParamPositions", &D::ParamPositions)
      .field("ParamByteCounts", &D::ParamByteCounts)
      .field("ParamCursor", &D::ParamCursor).nonPublic();

  // StoreVersionOf is local to this source, so this pointer is how states reach it. The member is
  // static: one assignment serves all states, and it has to be made before the probe is expected
  // to answer for a store.
  FsmState::StoreVersionProbe = &StoreVersionOf;
}

}  // namespace ludomat
