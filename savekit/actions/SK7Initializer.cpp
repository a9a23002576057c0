/*
 * Fills the kit's table of value-type handlers and reports the kit as ready, then disposes of the
 * object that did the work. Awake does both steps in that order, through static calls on the
 * registry and the API, so the table does not belong to the component. Start can therefore destroy
 * the game object without taking the handlers with it.
 */
#include "savekit/actions/SK7Initializer.h"

#include "engine/player/Application.h"
#include "engine/runtime/BoxTraits.h"
#include "engine/runtime/TypeBuilder.h"
#include "engine/runtime/TypeRegistry.h"
#include "engine/scene/GameObject.h"
#include "savekit/SK7Api.h"
#include "savekit/SK7ComponentTypes.h"
#include "savekit/SK7EngineValueTypes.h"
#include "savekit/SK7GameTypes.h"
#include "savekit/SK7MeshTypes.h"
#include "savekit/SK7ObjectTypes.h"
#include "savekit/SK7Type.h"
#include "savekit/SK7ValueTypes.h"
#include "savekit/SaveKitTexts.h"
#include "savekit/autosave/SK7SceneAutoSave.h"

namespace ludomat::savekit {

// The table must be created before the first add, because the entries go into it. Keep the order
// of the calls when inserting a handler: where several share a legacy code, their relative
// position matters.
void SK7Initializer::RegisterHandlers() {
  SK7TypeRegistry::CreateTable();
  auto add = [](SK7TypePtr handler) { SK7TypeRegistry::Add(std::move(handler)); };
  add(std::make_shared<SK7Vector2Type>());
  add(std::make_shared<SK7Vector3Type>());
  add(std::make_shared<SK7Vector4Type>());
  add(std::make_shared<SK7Texture2DType>());
  add(std::make_shared<SK7QuaternionType>());
  add(std::make_shared<SK7MeshType>());
  add(std::make_shared<SK7ColorType>());
  add(std::make_shared<SK7Color32Type>());
  add(std::make_shared<SK7MaterialType>());
  add(std::make_shared<SK7RectType>());
  add(std::make_shared<SK7BoundsType>());
  add(std::make_shared<SK7TransformType>());
  add(std::make_shared<SK7BoxColliderType>());
  add(std::make_shared<SK7CapsuleColliderType>());
  add(std::make_shared<SK7SphereColliderType>());
  add(std::make_shared<SK7MeshColliderType>());
  add(std::make_shared<SK7BoolType>());
  add(std::make_shared<SK7ByteType>());
  add(std::make_shared<SK7CharType>());
  add(std::make_shared<SK7DecimalType>());
  add(std::make_shared<SK7DoubleType>());
  add(std::make_shared<SK7FloatType>());
  add(std::make_shared<SK7IntType>());
  add(std::make_shared<SK7LongType>());
  add(std::make_shared<SK7ShortType>());
  add(std::make_shared<SK7StringType>());
  add(std::make_shared<SK7UIntType>());
  add(std::make_shared<SK7ULongType>());
  add(std::make_shared<SK7UShortType>());
  // Among the three handlers of legacy code 32 the enumeration handler comes first.
  add(std::make_shared<SK7EnumType>());
  add(std::make_shared<SK7Matrix4x4Type>());
  add(std::make_shared<SK7BoneWeightType>());
  add(std::make_shared<SK7SByteType>());
  add(std::make_shared<SK7GradientAlphaKeyType>());
  add(std::make_shared<SK7GradientColorKeyType>());
  add(std::make_shared<SK7GradientType>());
  // The game's sprite handler, in place of the kit's own.
  add(std::make_shared<SK7SpriteType>());
  // The scene handler's type is the kit's own: registered with the kit's types.
  if (engine::rt::BoxTraits<engine::Ref<SK7SceneAutoSave>>::StaticType()) add(std::make_shared<SK7SceneAutoSaveType>());
  // Outside the condition above, so this handler is entered whether or not the scene type is known
  // to the runtime.
  add(std::make_shared<SK7AudioClipType>());
}

// The initialised mark comes last, so code that sees it set finds a filled table.
void SK7Initializer::Awake() {
  RegisterHandlers();
  SK7Api::SetInitialized();
}

void SK7Initializer::Start() {
  if (engine::Application::isEditor())
    engine::Object::DestroyImmediate(gameObject());
  else
    engine::Object::Destroy(gameObject());
}

// Declares the component under the kit's namespace with its engine base. No fields are listed
// because the class has none.
void RegisterSaveKitComponents(engine::rt::TypeRegistry& reg) {
  reg.type<SK7Initializer>(texts::kNamespace, "SK7Initializer").base<engine::MonoBehaviour>();
}

}  // namespace ludomat::savekit
