#pragma once
// The collection proxy persistence actions: an array-list or hash-table proxy's contents
// saved to or loaded from one tagged record of a file, or uploaded to and downloaded from
// the web script. Items are kept as tagged texts (the kit utility class's value texts): an
// array list as a list of texts, a hash table as a text-to-text dictionary in the table's
// order. A load replaces the proxy's whole contents; one that finds no record leaves the
// proxy as it was. An empty tag uses owner name, separator, machine name, separator and
// reference.
//
// The tag and the web credentials go into the kit settings directly, never spliced into
// a path or URL text: a tag holding "&" or "=" stays one tag, and no password is put in an
// address.

#include <memory>
#include <optional>
#include <string>

#include "addons/collections/CollectionsActions.h"
#include "core/FsmEvent.h"
#include "core/FsmOwnerRef.h"
#include "core/SimpleVariables.h"
#include "savekit/SK7Collection.h"
#include "savekit/SK7Web.h"

namespace engine::rt {
class TypeRegistry;
}

namespace ludomat::savekit {

// What differs between the two kinds of proxy.
struct ArrayListProxyKind {
  using Base = collections::ArrayListActions;
  static SK7Shape Shape() { return SK7Shape::List; }
  static std::string_view Separator();
  static SK7Collection Texts(Base& action);
  static void Fill(Base& action, const SK7Collection& texts);
};

struct HashTableProxyKind {
  using Base = collections::HashTableActions;
  static SK7Shape Shape() { return SK7Shape::Dictionary; }
  static std::string_view Separator();
  static SK7Collection Texts(Base& action);
  static void Fill(Base& action, const SK7Collection& texts);
};

// The fields every proxy persistence action has, and its shared steps.
template <class Kind>
class SK7ProxyAction : public Kind::Base {
 public:
  std::shared_ptr<FsmOwnerRef> gameObject = std::make_shared<FsmOwnerRef>();
  Var<FsmString> reference;
  Var<FsmString> tag = std::string();
  Var<FsmString> fileName;

  SK7ProxyAction();
  void Reset() override;

 protected:
  // Resolves the object and sets up a valid proxy; false when there is none.
  bool SetUpValidProxy();
  std::string TagInUse() const;
  // The record read from the kit: `found` false leaves the proxy as it was.
  void FillFrom(const SK7Collection& texts, bool found, std::string_view where);
  SK7Collection LoadFrom(const SK7SettingsPtr& settings, bool& found) const;
};

template <class Kind>
class SK7ProxyFileSave : public SK7ProxyAction<Kind> {
 public:
  void OnEnter() override;
};

template <class Kind>
class SK7ProxyFileLoad : public SK7ProxyAction<Kind> {
 public:
  Var<FsmBool> loadFromResources = false;
  void Reset() override;
  void OnEnter() override;
};

// The web fields and the transfer both web directions share.
template <class Kind>
class SK7ProxyWebAction : public SK7ProxyAction<Kind> {
 public:
  Var<FsmString> localFile = std::string();
  Var<FsmString> url;
  Var<FsmString> webUsername;
  Var<FsmString> webPassword;
  std::shared_ptr<FsmEvent> successEvent;
  std::shared_ptr<FsmEvent> failureEvent;
  Var<FsmString> errorMessage = std::string();
  Var<FsmString> errorCode = std::string();

  SK7ProxyWebAction();
  void Reset() override;

 protected:
  // The transfer object: settings with the tag, the web file name and the credentials,
  // then the URL parsed into them.
  void CreateWeb(const std::string& tagInUse);
  void StartTransfer(std::shared_ptr<engine::IEnumerator> routine);
  // On a transfer error: the outputs, failureEvent, finish; true when it handled one.
  bool HandleError();

  SK7WebPtr web_;
  std::string tagInUse_;
};

template <class Kind>
class SK7ProxyWebUpload : public SK7ProxyWebAction<Kind> {
 public:
  void OnEnter() override;
  void OnUpdate() override;
};

template <class Kind>
class SK7ProxyWebDownload : public SK7ProxyWebAction<Kind> {
 public:
  void OnEnter() override;
  void OnUpdate() override;
};

class ArrayListSave final : public SK7ProxyFileSave<ArrayListProxyKind> {};
class ArrayListLoad final : public SK7ProxyFileLoad<ArrayListProxyKind> {};
class ArrayListSaveToSqlServer final : public SK7ProxyWebUpload<ArrayListProxyKind> {};
class ArrayListLoadFromSqlServer final : public SK7ProxyWebDownload<ArrayListProxyKind> {};
class HashTableSaveToFile final : public SK7ProxyFileSave<HashTableProxyKind> {};
class HashTableLoadFromFile final : public SK7ProxyFileLoad<HashTableProxyKind> {};
class HashTableSaveToWeb final : public SK7ProxyWebUpload<HashTableProxyKind> {};
class HashTableLoadFromWeb final : public SK7ProxyWebDownload<HashTableProxyKind> {};

void RegisterSaveKitProxyActions(engine::rt::TypeRegistry& reg);

}  // namespace ludomat::savekit
