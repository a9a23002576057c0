#pragma once
// The JSON actions. JsonGetValues decodes a JSON object with the codec and writes the
// values of chosen top-level keys into machine variables: scalars through the converting
// value rules, nested objects into the hash-table proxy named by the key (or as JSON text
// into a string variable), nested arrays into the array-list proxy of a game object (or as
// text). ConvertJsonToXml turns JSON text into an XML document (JsonToXml.h) and hands its
// element to a node store, an XML proxy, or both. Both work once, on entry, and finish.

#include <memory>
#include <vector>

#include "addons/collections/CollectionsActions.h"
#include "addons/data/XmlActionBases.h"
#include "core/FsmEvent.h"
#include "core/FsmOwnerRef.h"
#include "core/FsmVariable.h"
#include "core/SimpleVariables.h"
#include "core/Var.h"

namespace engine::rt {
class TypeRegistry;
}

namespace ludomat::data {

// Missing or empty text: a warning and the error event. Text that does not decode, a top
// level that is no object, fewer values than keys, or any other error: a message and the
// error event (nothing written in the last three cases' checks, which run first). A key
// that is absent or null leaves its variable as it is.
class JsonGetValues final : public collections::CollectionsActions {
 public:
  Var<FsmString> jsonText;
  std::vector<Var<FsmString>> keys;
  std::vector<std::shared_ptr<FsmVariable>> values;
  std::shared_ptr<FsmEvent> successEvent;
  std::shared_ptr<FsmEvent> errorEvent;

  JsonGetValues() { Reset(); }
  void Reset() override;
  void OnEnter() override;

 private:
  void Fail(std::string_view message);
  void WriteValue(const engine::rt::Box& value, const std::string& key, FsmVariable& holder);
};

// A conversion error goes to the engine error log and into the event data's text before
// the error event; the action finishes in every case.
class ConvertJsonToXml final : public XmlProxyActionsBase {
 public:
  Var<FsmString> jsonText;
  Var<FsmString> rootElementName;
  Var<FsmString> storeReference;
  std::shared_ptr<FsmOwnerRef> proxyGameObject;
  Var<FsmString> proxyReference;
  Var<FsmString> storeString;
  std::shared_ptr<FsmEvent> errorEvent;

  ConvertJsonToXml() { Reset(); }
  void Reset() override;
  void OnEnter() override;

 private:
  void Fail(const std::string& message);
};

// Registers the JSON actions (DataModule calls it).
void RegisterJsonTypes(engine::rt::TypeRegistry& reg);

}  // namespace ludomat::data
