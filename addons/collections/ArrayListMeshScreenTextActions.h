#pragma once
// Array-list actions that move data between engine objects and a list: the screen's
// resolutions (Vector3: width, height, refresh rate), a mesh's vertex colours or positions
// read into the list or written back from it (optionally every frame), and a text split
// into parts stored as texts, ints or floats. They change the list directly, so the proxy
// announces nothing.

#include <cstdint>
#include <memory>
#include <vector>

#include "actions/foundation/CompareHelpers.h"
#include "addons/collections/CollectionsActions.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/render/Mesh.h"
#include "engine/scene/TextAsset.h"

namespace ludomat::collections {

class ArrayListGetScreenResolutions final : public ArrayListActions {
 public:
  std::shared_ptr<FsmOwnerRef> gameObject;
  Var<FsmString> reference;

  ArrayListGetScreenResolutions() { Reset(); }
  void Reset() override;
  void OnEnter() override;
};

// Clears the list, then fills it with the mesh's values (vertex colours or positions; a
// mesh without colours, an object without a MeshFilter or no object: an empty list).
template <class T, const std::vector<T>& (engine::Mesh::*Values)() const>
class ArrayListGetMeshValues : public ArrayListActions {
 public:
  std::shared_ptr<FsmOwnerRef> gameObject;
  Var<FsmString> reference;
  Var<FsmGameObject> meshGameObject;

  void Reset() override;
  void OnEnter() override;
};

class ArrayListGetVertexColors final : public ArrayListGetMeshValues<engine::Color, &engine::Mesh::colors> {
 public:
  ArrayListGetVertexColors() { Reset(); }
};

class ArrayListGetVertexPositions final : public ArrayListGetMeshValues<engine::Vector3, &engine::Mesh::vertices> {
 public:
  ArrayListGetVertexPositions() { Reset(); }
};

// Writes the list (items of T, colours or positions; another kind is the runtime's
// invalid-cast error and leaves the mesh as it was) into the mesh of meshGameObject,
// found on entry; without that mesh the action finishes at once.
template <class T, void (engine::Mesh::*SetValues)(std::vector<T>)>
class ArrayListSetMeshValues : public ArrayListActions {
 public:
  std::shared_ptr<FsmOwnerRef> gameObject;
  Var<FsmString> reference;
  Var<FsmGameObject> meshGameObject;
  bool everyFrame = false;

  void Reset() override;
  void OnEnter() override;
  void OnUpdate() override;

  // Working state, registered as non-public fields.
 public:
  void DoWork();
  engine::Ref<engine::Mesh> mesh_;
  std::vector<T> values_;
};

class ArrayListSetVertexColors final : public ArrayListSetMeshValues<engine::Color, &engine::Mesh::setColors> {
 public:
  ArrayListSetVertexColors() { Reset(); }
};

class ArrayListSetVertexPositions final : public ArrayListSetMeshValues<engine::Vector3, &engine::Mesh::setVertices> {
 public:
  ArrayListSetVertexPositions() { Reset(); }
};

// Where a text is split when no separator characters are given.
enum class TextSplitCharacter : std::int32_t { NewLine = 0, Tab = 1, Space = 2 };
// What the parts become.
enum class TextParseKind : std::int32_t { String = 0, Int = 1, Float = 2 };

// Splits text (or, while text is empty, the asset's text) at every separator character,
// keeping empty parts, takes parseRange parts (all for 0) from startIndex and fills the
// list with them. Numbers are read in the invariant culture; a part that is no number is
// 0. A start index outside 0..number of parts is the runtime's range error after the list
// was cleared.
class SplitTextToArrayList final : public ArrayListActions {
 public:
  std::shared_ptr<FsmOwnerRef> gameObject;
  Var<FsmString> reference;
  Var<FsmInt> startIndex;
  Var<FsmInt> parseRange;
  engine::Ref<engine::TextAsset> textAsset;
  Var<FsmString> text = std::string();
  TextSplitCharacter split = TextSplitCharacter::NewLine;
  Var<FsmString> separators = std::string();
  TextParseKind parseAsType = TextParseKind::String;

  SplitTextToArrayList() { Reset(); }
  void Reset() override;
  void OnEnter() override;

 private:
  void DoWork();
};

void RegisterArrayListMeshScreenTextActions(engine::rt::TypeRegistry& reg);

}  // namespace ludomat::collections
