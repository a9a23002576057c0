/*
 * Two actions read a JSON text variable when their state is entered and pass the result on to
 * machine variables, proxies or node stores. Small helpers first bring null variables, none values
 * and nested containers into a form both can test simply. JsonGetValues decodes, checks the shape
 * and then writes key by key, while ConvertJsonToXml leaves the parsing to the converter and only
 * distributes the element. Exceptions thrown during this work are caught in OnEnter and become a
 * logged message and the error event.
 */
#include "addons/data/JsonActions.h"

#include <exception>
#include <string>

#include "addons/data/JsonCodec.h"
#include "addons/data/JsonTexts.h"
#include "addons/data/JsonToXml.h"
#include "addons/data/XmlUtils.h"
#include "actions/foundation/CompareHelpers.h"
#include "core/Fsm.h"
#include "core/FsmEventData.h"
#include "engine/player/Debug.h"
#include "engine/runtime/BoxTraits.h"
#include "engine/runtime/Collections.h"
#include "engine/runtime/Exceptions.h"
#include "engine/runtime/TypeBuilder.h"
#include "engine/runtime/TypeRegistry.h"
#include "engine/scene/GameObject.h"
#include "hosting/DesignerAttributes.h"
#include "hosting/HostingTexts.h"
#include "hosting/LudomatUtils.h"

namespace ludomat::data {
namespace rt = engine::rt;

namespace {

// The null result doubles as the type test: scalars, none and objects of another class all give
// null, so callers can branch on the pointer alone.
std::shared_ptr<rt::Hashtable> AsTable(const rt::Box& value) {
  return value.Kind() == rt::BoxKind::Object ? std::dynamic_pointer_cast<rt::Hashtable>(value.AsObject()) : nullptr;
}
std::shared_ptr<rt::ArrayList> AsList(const rt::Box& value) {
  return value.Kind() == rt::BoxKind::Object ? std::dynamic_pointer_cast<rt::ArrayList>(value.AsObject()) : nullptr;
}

// What a proxy receives of a nested value: tables and lists as their JSON text.
rt::Box Flattened(const rt::Box& value) {
  // For {"a":[1,2]} the item under "a" becomes the text "[1,2]", while a plain 5 passes through as
  // it is. A container that the codec cannot encode becomes none.
  if (!AsTable(value) && !AsList(value)) return value;
  const auto text = JsonCodec::Encode(value);
  return text ? rt::Box(*text) : rt::Box();
}

// The result is a reference, so the missing case needs a static empty optional that outlives the
// call.
const std::optional<std::string>& TextOf(const Var<FsmString>& text) {
  static const std::optional<std::string> none;
  return text ? text->Value : none;
}

// A null variable counts as none too, so a caller that has seen false here may dereference it.
bool IsNone(const Var<FsmString>& text) { return !text || text->IsNone(); }

std::string ValueOrEmpty(const Var<FsmString>& text) { return TextOf(text).value_or(std::string()); }

}  // namespace

// ---- JsonGetValues ------------------------------------------------------------------------

void JsonGetValues::Reset() {
  // keys and values are cleared together because OnEnter pairs them by index.
  jsonText = std::string();
  keys.clear();
  values.clear();
  successEvent = nullptr;
  errorEvent = nullptr;
}

// Logs, sends the error event and finishes, so a caller must return straight afterwards and not
// finish again.
void JsonGetValues::Fail(std::string_view message) {
  LogError(std::string(texts::kJsonValuesErrorPrefix) + std::string(message));
  Fsm->Event(errorEvent);
  Finish();
}

// Chooses by the shape of the value first and by the holder's type second. Problems are thrown for
// OnEnter to catch; a missing proxy is no error and just skips the key.
void JsonGetValues::WriteValue(const rt::Box& value, const std::string& key, FsmVariable& holder) {
  const VariableType kind = holder.Type();
  // Read on demand, since just the two GameObject branches need the target.
  const auto targetObject = [&] {
    engine::Ref<engine::GameObject> target;
    (void)LudomatUtils::GetValueFromFsmVar(Fsm, &holder).TryGet(target);
    return target;
  };
  if (const auto table = AsTable(value)) {
    if (kind == VariableType::GameObject) {
      const auto proxy = FindHashTableProxy(targetObject(), key, true);
      if (!proxy) return;
      if (!proxy->GetHashTable()) throw rt::NullReferenceException(std::string(texts::kJsonProxyNotReady));
      rt::Hashtable& into = *proxy->GetHashTable();
      // Entries are merged into the proxy's table: names already there are overwritten, and names
      // missing from the JSON stay.
      for (const auto& [name, item] : table->Entries()) into.Set(name, Flattened(item));
    } else if (kind == VariableType::String) {
      LudomatUtils::ApplyValueToFsmVar(Fsm, &holder, Flattened(value), LudomatUtils::ValueRules::Converting);
    }
    // A table never falls through to the scalar write below; a holder that is neither a game
    // object nor a string is left untouched.
    return;
  }
  if (const auto list = AsList(value)) {
    if (kind == VariableType::GameObject) {
      // Unlike the table lookup above, this one does not use the key.
      const auto proxy = FindArrayListProxy(targetObject(), std::string(), true);
      if (!proxy) return;
      if (!proxy->GetArrayList()) throw rt::NullReferenceException(std::string(texts::kJsonProxyNotReady));
      rt::ArrayList& into = *proxy->GetArrayList();
      // Items are appended to what the list already holds, so entering the state twice with [1,2]
      // adds four items.
      for (const rt::Box& item : list->Items()) into.Add(Flattened(item));
    } else if (kind == VariableType::String) {
      LudomatUtils::ApplyValueToFsmVar(Fsm, &holder, Flattened(value), LudomatUtils::ValueRules::Converting);
    }
    return;
  }
  LudomatUtils::ApplyValueToFsmVar(Fsm, &holder, value, LudomatUtils::ValueRules::Converting);
}

void JsonGetValues::OnEnter() {
  const std::optional<std::string>& json = TextOf(jsonText);
  if (!json || json->empty()) {
    LogWarning(texts::kJsonEmptyInput);
    Fsm->Event(errorEvent);
    Finish();
    return;
  }
  // The flag is needed because the text null also decodes to an empty box. That text passes this
  // test and fails later as not being an object.
  bool decoded = false;
  const rt::Box value = JsonCodec::DecodeWithSuccess(*json, decoded);
  if (!decoded) {
    // Malformed text ends with the error event too, so the state does not wait forever.
    LogWarning(texts::kJsonNotDecoded);
    Fsm->Event(errorEvent);
    Finish();
    return;
  }
  try {
    const auto table = AsTable(value);
    if (!table) throw rt::InvalidCastException(std::string(texts::kJsonNotAnObject));
    // Checked before the loop, so two keys with one value write nothing. Surplus values are
    // ignored.
    if (values.size() < keys.size()) throw rt::IndexOutOfRangeException(std::string(texts::kJsonValuesTooShort));
    for (std::size_t i = 0; i < keys.size(); ++i) {
      const std::optional<std::string>& key = TextOf(keys[i]);
      if (!key) throw rt::ArgumentNullException("key");
      // Tested before the lookup, so an empty slot is an error even when its key is absent from
      // the JSON. Values written in earlier rounds stay: if slot 1 is null, slot 0 has already
      // been set.
      if (!values[i]) throw rt::NullReferenceException("values[" + std::to_string(i) + "]");
      const rt::Box item = table->Get(rt::Box(*key));
      if (item.IsNone()) continue;
      WriteValue(item, *key, *values[i]);
    }
  } catch (const std::exception& e) {
    Fail(e.what());
    return;
  }
  // Sent outside the try block, so an exception raised while handling the success event does not
  // also send the error event.
  Fsm->Event(successEvent);
  Finish();
}

// ---- ConvertJsonToXml ---------------------------------------------------------------------

void ConvertJsonToXml::Reset() {
  jsonText = nullptr;
  rootElementName = std::string(texts::kJsonXmlDefaultRoot);
  // A none variable, not an empty text, is what makes OnEnter skip this output.
  storeReference = actions::NoneVar<FsmString>();
  proxyGameObject = nullptr;
  proxyReference = actions::NoneVar<FsmString>();
  storeString = actions::NoneVar<FsmString>();
}

// Does not finish the action, unlike the Fail of JsonGetValues; OnEnter does that on both error
// paths.
void ConvertJsonToXml::Fail(const std::string& message) {
  engine::Debug::LogError(message);
  // Set before the event is sent, so that whoever handles it can read the message. The event data
  // may be null, in which case the message is just logged.
  if (ludomat::Fsm::EventData) ludomat::Fsm::EventData->StringValue = message;
  Fsm->Event(errorEvent);
}

void ConvertJsonToXml::OnEnter() {
  const std::optional<std::string>& json = TextOf(jsonText);
  try {
    const std::optional<std::string>& root = TextOf(rootElementName);
    // A null text or root name is passed on as an empty one, leaving it to the converter to accept
    // or reject it.
    const JsonToXmlResult result = ConvertJsonTextToXml(json.value_or(std::string()), root.value_or(std::string()));
    if (!result.error.empty()) {
      Fail(result.error);
      Finish();
      return;
    }
    const engine::xml::XmlNode element = result.document.documentElement();
    // Runs before the proxy lookup, so a node stored here remains if a later step throws.
    if (!IsNone(storeReference)) VetrixXmlUtils::StoreNode(element, ValueOrEmpty(storeReference));
    engine::Ref<VetrixXmlProxy> proxy;
    // Without a game object given there is no proxy to look for.
    if (proxyGameObject) {
      proxy = FindXmlProxy(Fsm->GetOwnerDefaultTarget(proxyGameObject.get()), ValueOrEmpty(proxyReference));
      if (proxy) proxy->InjectNode(element);
    }
    if (!IsNone(storeString)) storeString->Value = json;
    // Comes after InjectNode, so the proxy's text is refreshed with the new element in place.
    if (proxy) proxy->RefreshStringVersion();
  } catch (const std::exception& e) {
    Fail(e.what());
  }
  Finish();
}

// ---- registration -------------------------------------------------------------------------

void RegisterJsonTypes(rt::TypeRegistry& reg) {
  // The registered field names are strings kept beside the member pointers, so renaming a member
  // does not rename its field.
  constexpr std::string_view ns = ludomat::texts::kActionsNamespace;
  const auto tip = [](std::string_view text) { return ParamTooltipAttribute(std::string(text)); };

  // The group attribute on keys names both columns, Key and Value; the values field follows
  // without attributes of its own.
  reg.type<JsonGetValues>(ns, "JsonGetValues")
      .base<collections::CollectionsActions>()
      .attributes(ActionCategoryAttribute(std::string(texts::kJsonCategory)),
                  tip("Get a one level json object values, subsquent levels are stored as string ( more json objects, "
                      "or arrays), and can be in turn parsed."),
                  ActionNoteAttribute(std::string(texts::kJsonNumbersNote)))
      .field("jsonText", &JsonGetValues::jsonText, ParamRequiredAttribute(), tip("The json raw string"))
      .field("keys", &JsonGetValues::keys, ParamArrayGroupAttribute("Content", "Key", "Value"))
      .field("values", &JsonGetValues::values)
      .field("successEvent", &JsonGetValues::successEvent)
      .field("errorEvent", &JsonGetValues::errorEvent);

  // The base named here has to agree with the C++ base class, which differs from that of
  // JsonGetValues.
  reg.type<ConvertJsonToXml>(ns, "ConvertJsonToXml")
      .base<XmlProxyActionsBase>()
      .attributes(ActionCategoryAttribute(std::string(texts::kJsonXmlCategory)), tip("Convert an json string into a Xml node"))
      .field("jsonText", &ConvertJsonToXml::jsonText, ParamRequiredAttribute(), tip("The json string"))
      .field("rootElementName", &ConvertJsonToXml::rootElementName,
             tip("The optional root element Name. Leave to none for no effect on the json source hierearchy. WARNING, "
                 "json can have multiple root, and so as a safety measure, it should be set if you are unsure of the "
                 "incoming content hierarchy"))
      .field("storeReference", &ConvertJsonToXml::storeReference, ParamSectionAttribute("Result"),
             tip("Save as xml reference"))
      .field("proxyGameObject", &ConvertJsonToXml::proxyGameObject, tip("Save in Vetrix Xml Proxy component"))
      .field("proxyReference", &ConvertJsonToXml::proxyReference,
             tip("Author defined Reference of the Vetrix Xml Proxy component ( necessary if several component coexists "
                 "on the same GameObject"))
      .field("storeString", &ConvertJsonToXml::storeString, tip("Save as string"))
      .field("errorEvent", &ConvertJsonToXml::errorEvent);
}

}  // namespace ludomat::data
