/*
 * Adds one abstract entry to the type registry for each of nine engine component types. They all
 * go through one template helper, so a C++ type and its registered name are given in a single
 * call.
 */
#include "actions/foundation/CachedComponentAction.h"

#include <string>

#include "core/FsmStateAction.h"
#include "engine/runtime/TypeBuilder.h"
#include "engine/runtime/TypeRegistry.h"
#include "hosting/HostingTexts.h"

namespace ludomat::actions {
namespace {

// Nothing checks that componentTypeName belongs to T: a mismatched pair would still compile and
// register the action base under another component's name.
template <class T>
void RegisterOver(engine::rt::TypeRegistry& reg, const char* componentTypeName) {
  reg.type<CachedComponentAction<T>>(texts::kActionsNamespace, std::string("CachedComponentAction`1[") + componentTypeName + "]")
      .template base<FsmStateAction>()
      .abstract();
}

}  // namespace

void RegisterCachedComponentActionTypes(engine::rt::TypeRegistry& reg) {
  RegisterOver<engine::Rigidbody>(reg, "UnityEngine.Rigidbody");
  RegisterOver<engine::Rigidbody2D>(reg, "UnityEngine.Rigidbody2D");
  RegisterOver<engine::Renderer>(reg, "UnityEngine.Renderer");
  RegisterOver<engine::Animation>(reg, "UnityEngine.Animation");
  RegisterOver<engine::AudioSource>(reg, "UnityEngine.AudioSource");
  RegisterOver<engine::Camera>(reg, "UnityEngine.Camera");
  RegisterOver<engine::GUIText>(reg, "UnityEngine.GUIText");
  RegisterOver<engine::GUITexture>(reg, "UnityEngine.GUITexture");
  RegisterOver<engine::Light>(reg, "UnityEngine.Light");
}

}  // namespace ludomat::actions
