/*
 * Moves data from the engine into an array list, and for meshes also back out of it, as actions
 * run by a state machine. Each action's OnEnter resolves its target list with SetUpFrom, and the
 * list is touched only after IsProxyValid has passed. The mesh actions are two templates over a
 * Mesh member function, one reading and one writing, and they share MeshOf to find the mesh. The
 * text action cuts a string with SplitAt, picks a span of the parts and converts them before one
 * insert. The registration function at the end describes the action classes and both enumerations
 * to the type registry.
 */
#include "addons/collections/ArrayListMeshScreenTextActions.h"

#include <string>

#include "addons/collections/CollectionActionTexts.h"
#include "addons/collections/CollectionTexts.h"
#include "engine/player/Screen.h"
#include "engine/runtime/BoxTraits.h"
#include "engine/runtime/Exceptions.h"
#include "engine/runtime/Text.h"
#include "engine/runtime/TypeBuilder.h"
#include "engine/runtime/TypeRegistry.h"
#include "engine/scene/GameObject.h"
#include "hosting/DesignerAttributes.h"

namespace ludomat::collections {

namespace rt = engine::rt;
using actions::NoneVar;
using actions::TextOf;
using engine::GameObject;
using engine::Ref;

namespace {

// The own mesh of the object's MeshFilter; none without an object or a filter.
Ref<engine::Mesh> MeshOf(const Var<FsmGameObject>& meshGameObject) {
  // The Var itself is tested before its Value, because a Var that is none has no Value to ask.
  if (!meshGameObject || !meshGameObject->Value.exists()) return {};
  const Ref<engine::MeshFilter> filter = meshGameObject->Value->GetComponent<engine::MeshFilter>();
  return filter.exists() ? filter->mesh() : Ref<engine::Mesh>();
}

// The list's items as values of T; an item of another kind (none included) is the
// runtime's invalid-cast error, raised before anything is written.
template <class T>
void ItemsAs(const rt::ArrayList& list, std::vector<T>& out) {
  // TryGet writes into elements that already exist, so the vector is sized first. The assign also
  // replaces whatever an earlier frame left, and an empty list gives an empty vector. When an item
  // fails, out is only partly filled, so a caller must not use it after the error.
  out.assign(static_cast<std::size_t>(list.Count()), T());
  std::size_t i = 0;
  for (const rt::Box& item : list.Items()) {
    if (item.IsNone() || !item.TryGet(out[i])) throw rt::InvalidCastException("Specified cast is not valid.");
    ++i;
  }
}

// Code units of the text split at every separator; empty parts are kept.
std::vector<std::string> SplitAt(const std::string& text, const std::u16string& separators) {
  const std::u16string units = rt::ToUtf16(text);
  std::vector<std::string> parts;
  std::size_t begin = 0;
  // The loop runs one step past the last unit so that the end of the text closes the final part
  // just as a separator would. With "," as separator, "a,,b" gives "a", "" and "b"; "a," gives "a"
  // and ""; an empty text gives one empty part.
  for (std::size_t i = 0; i <= units.size(); ++i) {
    if (i < units.size() && separators.find(units[i]) == std::u16string::npos) continue;
    parts.push_back(rt::FromUtf16(std::u16string_view(units).substr(begin, i - begin)));
    // The next part starts behind the separator, which therefore ends up in no part.
    begin = i + 1;
  }
  return parts;
}

// Returns a string rather than a single character, so that the enumeration's choice goes through
// the same SplitAt argument as separators typed by the author.
std::u16string SplitCharacter(TextSplitCharacter split) {
  switch (split) {
    case TextSplitCharacter::Tab: return u"\t";
    case TextSplitCharacter::Space: return u" ";
    default: return u"\n";  // NewLine, and any value outside the enumeration
  }
}

}  // namespace

// ---- screen -------------------------------------------------------------------------------

void ArrayListGetScreenResolutions::Reset() {
  gameObject = std::make_shared<FsmOwnerRef>();
  reference = NoneVar<FsmString>();
}

// Finish stands outside the condition, so the action also ends when no valid list is found; the
// list is then left as it was.
void ArrayListGetScreenResolutions::OnEnter() {
  if (SetUpFrom(gameObject, reference) && IsProxyValid()) {
    rt::ArrayList& list = List();
    list.Clear();
    // Every resolution becomes one item, in the order the screen reports them: 1920 by 1080 at 60
    // is stored as the vector (1920, 1080, 60).
    for (const engine::Resolution& r : engine::Screen::resolutions())
      list.Add(rt::Box::From(engine::Vector3(static_cast<float>(r.width), static_cast<float>(r.height),
                                             static_cast<float>(r.refreshRate))));
  }
  Finish();
}

// ---- meshes -----------------------------------------------------------------------------

template <class T, const std::vector<T>& (engine::Mesh::*Values)() const>
void ArrayListGetMeshValues<T, Values>::Reset() {
  gameObject = std::make_shared<FsmOwnerRef>();
  reference = NoneVar<FsmString>();
  meshGameObject = NoneVar<FsmGameObject>();
}

template <class T, const std::vector<T>& (engine::Mesh::*Values)() const>
void ArrayListGetMeshValues<T, Values>::OnEnter() {
  // The list is cleared before the mesh is looked up, so a missing mesh cannot leave values of an
  // earlier run behind.
  if (SetUpFrom(gameObject, reference) && IsProxyValid()) {
    rt::ArrayList& list = List();
    list.Clear();
    if (const Ref<engine::Mesh> mesh = MeshOf(meshGameObject); mesh.exists()) {
      std::vector<rt::Box> boxes;
      // Values returns a const reference, so calling it for the size and again for the loop copies
      // no vector. The boxes are gathered first and go into the empty list in a single insert,
      // which keeps the mesh's vertex order: item i belongs to vertex i.
      boxes.reserve(((*mesh).*Values)().size());
      for (const T& v : ((*mesh).*Values)()) boxes.push_back(rt::Box::From(v));
      list.InsertRange(0, boxes);
    }
  }
  Finish();
}

template <class T, void (engine::Mesh::*SetValues)(std::vector<T>)>
void ArrayListSetMeshValues<T, SetValues>::Reset() {
  gameObject = std::make_shared<FsmOwnerRef>();
  reference = NoneVar<FsmString>();
  meshGameObject = NoneVar<FsmGameObject>();
  everyFrame = false;
}

template <class T, void (engine::Mesh::*SetValues)(std::vector<T>)>
void ArrayListSetMeshValues<T, SetValues>::OnEnter() {
  // The mesh is looked up here only. While the action runs every frame it keeps writing to this
  // mesh, even if meshGameObject is given another object in the meantime; the list's contents, by
  // contrast, are read anew each time.
  mesh_ = MeshOf(meshGameObject);
  // DoWork dereferences mesh_ without testing it, so the action has to stop here when there is
  // none.
  if (!mesh_.exists()) {
    Finish();
    return;
  }
  // A failed set-up skips the write but does not end an everyFrame action; OnUpdate goes on
  // calling DoWork, which checks the proxy itself.
  if (SetUpFrom(gameObject, reference)) DoWork();
  if (!everyFrame) Finish();
}

template <class T, void (engine::Mesh::*SetValues)(std::vector<T>)>
void ArrayListSetMeshValues<T, SetValues>::OnUpdate() {
  DoWork();
}

template <class T, void (engine::Mesh::*SetValues)(std::vector<T>)>
void ArrayListSetMeshValues<T, SetValues>::DoWork() {
  // Checked on every call and not just on entry, because OnUpdate comes here directly, without a
  // new SetUpFrom.
  if (!IsProxyValid()) return;
  // All items are converted before the mesh is touched, so one wrong item cannot cause a partial
  // write. The setter takes its vector by value and gets a copy, while values_ stays a member and
  // can reuse its storage in the next frame.
  ItemsAs(List(), values_);
  ((*mesh_).*SetValues)(values_);
}

// The member functions of both templates are defined in this source file and only declared in the
// header, so other translation units rely on these instantiations when linking. An action for a
// further mesh channel needs its own line here, with exactly the template arguments its class
// derives from.
template class ArrayListGetMeshValues<engine::Color, &engine::Mesh::colors>;
template class ArrayListGetMeshValues<engine::Vector3, &engine::Mesh::vertices>;
template class ArrayListSetMeshValues<engine::Color, &engine::Mesh::setColors>;
template class ArrayListSetMeshValues<engine::Vector3, &engine::Mesh::setVertices>;

// ---- text ---------------------------------------------------------------------------------

void SplitTextToArrayList::Reset() {
  gameObject = std::make_shared<FsmOwnerRef>();
  reference = NoneVar<FsmString>();
  startIndex = NoneVar<FsmInt>();
  parseRange = NoneVar<FsmInt>();
  textAsset = Ref<engine::TextAsset>();
  split = TextSplitCharacter::NewLine;
  parseAsType = TextParseKind::String;
}

void SplitTextToArrayList::OnEnter() {
  // Finish follows in any case where DoWork returns, including its early returns; an error thrown
  // by DoWork leaves the hook before it.
  if (SetUpFrom(gameObject, reference)) DoWork();
  Finish();
}

void SplitTextToArrayList::DoWork() {
  if (!IsProxyValid()) return;
  std::string source = TextOf(text);
  // The asset is consulted only when the text is empty. With neither source the method returns
  // before Clear, so the list keeps its old items.
  if (source.empty()) {
    if (!textAsset.exists()) return;
    source = textAsset->text();
  }
  rt::ArrayList& list = List();
  list.Clear();

  // Each character counts as a separator of its own, not the string as a whole: ",;" splits
  // "a,b;c" into three parts. As soon as one is given, the split choice has no effect.
  const std::string separatorText = TextOf(separators);
  const std::vector<std::string> parts =
      SplitAt(source, separatorText.empty() ? SplitCharacter(split) : rt::ToUtf16(separatorText));
  const std::int32_t count = static_cast<std::int32_t>(parts.size());
  const std::int32_t start = startIndex ? startIndex->Value : 0;
  // A start equal to count is accepted and takes nothing, so the list ends up empty without an
  // error. This check also keeps the subtraction below from going negative.
  if (start < 0 || start > count)
    throw rt::ArgumentOutOfRangeException("Index was out of range. Must be non-negative and less than the size of the "
                                          "collection. Parameter name: index");
  std::int32_t taken = count - start;
  const std::int32_t range = parseRange ? parseRange->Value : 0;
  // The range is compared with what is left after start, which avoids a sum that could overflow.
  // With 10 parts and start 4, six are left: a range of 3 takes parts 4 to 6, a range of 8 takes
  // all six, and so does a range of 0 or less.
  if (range > 0 && range < taken) taken = range;

  // Converted values are collected outside the list, which receives them in one insert after the
  // last part has been converted.
  std::vector<rt::Box> values;
  values.reserve(static_cast<std::size_t>(taken));
  for (std::int32_t i = start; i < start + taken; ++i) {
    const std::string& part = parts[static_cast<std::size_t>(i)];
    switch (parseAsType) {
      case TextParseKind::String: values.emplace_back(part); break;
      case TextParseKind::Int: {
        // Declared anew for each part, so a part that cannot be read yields 0 and not the number
        // of the part before it. The parser's return value is not looked at; the same holds for
        // the float case.
        std::int32_t n = 0;
        rt::TryParseInt32(part, rt::NumberStyles::Integer, n);
        values.emplace_back(n);
        break;
      }
      case TextParseKind::Float: {
        float f = 0.0f;
        rt::TryParseSingle(part, rt::NumberStyles::Any, f);
        values.emplace_back(f);
        break;
      }
      default: return;  // a value outside the enumeration: the list stays empty
    }
  }
  list.InsertRange(0, values);
}

// ---- registration -------------------------------------------------------------------------

namespace {

// Registers one of the four mesh actions. Each is registered with ArrayListActions as its base, so
// the template class between the two does not appear in the registry, although the fields are
// declared there.
template <class A>
void RegisterMeshAction(rt::TypeRegistry& reg, std::string_view name, std::string_view description,
                        std::string_view meshTip, std::string_view section, bool everyFrame) {
  const auto tip = [](std::string_view text) { return ParamTooltipAttribute(std::string(text)); };
  auto type = reg.type<A>(texts::kActionsNamespace, name);
  // The template keyword is needed because the type of this variable depends on A; without it the
  // compiler would read the angle bracket as a less-than sign.
  type.template base<ArrayListActions>()
      .attributes(ActionCategoryAttribute(std::string(texts::kArrayListCategory)), tip(description))
      .field("gameObject", &A::gameObject, tip(texts::kArrayListGameObjectTip))
      .field("reference", &A::reference, tip(texts::kArrayListReferenceTip))
      .field("meshGameObject", &A::meshGameObject, tip(meshTip), ParamSectionAttribute(std::string(section)));
  // Having an everyFrame member is what marks the writing actions. The reading ones have neither
  // mesh_ nor values_, and the constexpr test keeps these lines from being compiled for them. The
  // two are public in the class so that their member pointers can be taken here, and are marked
  // non-public for the registry instead.
  if constexpr (requires { &A::everyFrame; }) {
    if (everyFrame) type.field("everyFrame", &A::everyFrame);
    type.field("mesh", &A::mesh_).nonPublic();
    type.field("values", &A::values_).nonPublic();
  }
}

}  // namespace

void RegisterArrayListMeshScreenTextActions(rt::TypeRegistry& reg) {
  constexpr std::string_view ns = texts::kActionsNamespace;
  const auto category = ActionCategoryAttribute(std::string(texts::kArrayListCategory));
  const auto tip = [](std::string_view text) { return ParamTooltipAttribute(std::string(text)); };
  const auto section = [](std::string_view title) { return ParamSectionAttribute(std::string(title)); };

  // The names are written out as strings, so renaming an enumerator in the code does not change
  // the registered name.
  reg.type<TextSplitCharacter>(ns, "TextSplitCharacter")
      .value("NewLine", TextSplitCharacter::NewLine)
      .value("Tab", TextSplitCharacter::Tab)
      .value("Space", TextSplitCharacter::Space);
  reg.type<TextParseKind>(ns, "TextParseKind")
      .value("String", TextParseKind::String)
      .value("Int", TextParseKind::Int)
      .value("Float", TextParseKind::Float);

  reg.type<ArrayListGetScreenResolutions>(ns, "ArrayListGetScreenResolutions")
      .base<ArrayListActions>()
      .attributes(category, tip("Store all resolutions"))
      .field("gameObject", &ArrayListGetScreenResolutions::gameObject, tip(texts::kArrayListGameObjectTip))
      .field("reference", &ArrayListGetScreenResolutions::reference, tip(texts::kArrayListReferenceTip));
  RegisterMeshAction<ArrayListGetVertexColors>(reg, "ArrayListGetVertexColors",
                                               "Store a mesh vertex colors into an arrayList",
                                               "the GameObject to get the mesh from", "Source", false);
  RegisterMeshAction<ArrayListGetVertexPositions>(reg, "ArrayListGetVertexPositions",
                                                  "Store mesh vertex positions into an arrayList",
                                                  "the GameObject to get the mesh from", "Source", false);
  RegisterMeshAction<ArrayListSetVertexColors>(reg, "ArrayListSetVertexColors",
                                               "Set a mesh vertex colors based on colors found in an arrayList",
                                               "The GameObject to set the mesh colors to", "Target", true);
  RegisterMeshAction<ArrayListSetVertexPositions>(reg, "ArrayListSetVertexPositions",
                                                  "Set mesh vertex positions based on vector3 found in an arrayList",
                                                  "The GameObject to set the mesh vertex positions to", "Target", true);
  // The section attribute sits on the first field of each group: textAsset opens "Source", split
  // opens "Split" and parseAsType opens "Value". Take care of it when fields are added or
  // reordered.
  reg.type<SplitTextToArrayList>(ns, "SplitTextToArrayList")
      .base<ArrayListActions>()
      .attributes(category, tip("Split a text asset or string into an arrayList"))
      .field("gameObject", &SplitTextToArrayList::gameObject, tip(texts::kArrayListGameObjectTip))
      .field("reference", &SplitTextToArrayList::reference, tip(texts::kArrayListReferenceTip))
      .field("startIndex", &SplitTextToArrayList::startIndex,
             tip("From where to start parsing, leave to 0 to start from the beginning"))
      .field("parseRange", &SplitTextToArrayList::parseRange, tip("the range of parsing"))
      .field("textAsset", &SplitTextToArrayList::textAsset, tip("Text asset source"), section("Source"))
      .field("text", &SplitTextToArrayList::text, tip("Text Asset is ignored if this is set."))
      .field("split", &SplitTextToArrayList::split, section("Split"))
      .field("separators", &SplitTextToArrayList::separators,
             tip("Split is ignored if this value is not empty. Each chars taken in account for split"))
      .field("parseAsType", &SplitTextToArrayList::parseAsType, tip("Parse the line as a specific type"),
             section("Value"));
}

}  // namespace ludomat::collections
