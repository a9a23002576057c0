/*
 * Holds the live argument tables in one linked list, newest at the front, beside two hash indexes
 * whose entries are iterators into that list. A push adds to all three, while both removals look
 * up a node in an index and hand it to one shared erase step that keeps the three in agreement. A
 * linked list suits this because its iterators stay valid while other nodes come and go.
 */
#include "tween/KinetraRegistry.h"

#include <algorithm>
#include <list>
#include <unordered_map>

#include "engine/player/Engine.h"
#include "engine/scene/GameObject.h"
#include "tween/TweenTexts.h"

namespace ludomat::tween {
namespace {

struct Node {
  ArgsPtr table;
  std::string id;
};

// Being transparent, together with std::equal_to<>, lets byId be searched with a string_view
// without first building a std::string.
struct StringHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>()(s); }
};

struct State {
  // Front is the newest.
  std::list<Node> nodes;
  // Per id, its nodes oldest first (the newest is the back).
  std::unordered_map<std::string, std::vector<std::list<Node>::iterator>, StringHash, std::equal_to<>> byId;
  std::unordered_map<const KinetraArgs*, std::list<Node>::iterator> byTable;
};

State& S() {
  // The initialiser of a static runs once, so the reset hook is registered a single time, on first
  // use.
  static State state = [] {
    engine::Engine::AddResetHook([] { KinetraRegistry::Clear(); });
    return State{};
  }();
  return state;
}

void Erase(State& s, std::list<Node>::iterator it) {
  auto ids = s.byId.find(it->id);
  if (ids != s.byId.end()) {
    auto& list = ids->second;
    list.erase(std::find(list.begin(), list.end(), it));
    if (list.empty()) s.byId.erase(ids);
  }
  // The indexes are cleaned first because they read the id and table out of the node that the last
  // line destroys.
  s.byTable.erase(it->table.get());
  s.nodes.erase(it);
}

}  // namespace

void KinetraRegistry::PushFront(ArgsPtr table) {
  if (!table) return;
  State& s = S();
  const engine::rt::Box* id = table->Find(texts::kId);
  std::string text = id != nullptr && id->Kind() == engine::rt::BoxKind::String ? id->AsString() : std::string();
  // Taken before the table is moved into the node, because the index below still needs the
  // address.
  const KinetraArgs* key = table.get();
  s.nodes.push_front({std::move(table), std::move(text)});
  auto it = s.nodes.begin();
  s.byId[it->id].push_back(it);
  // The same table launched twice: the index keeps its newest place.
  s.byTable[key] = it;
}

bool KinetraRegistry::RemoveById(std::string_view id) {
  State& s = S();
  auto ids = s.byId.find(id);
  if (ids == s.byId.end()) return false;
  // The iterator is passed by value, so Erase can shrink or drop this vector while still using it.
  Erase(s, ids->second.back());
  return true;
}

bool KinetraRegistry::Remove(const KinetraArgs& table) {
  State& s = S();
  auto it = s.byTable.find(&table);
  if (it == s.byTable.end()) return false;
  Erase(s, it->second);
  return true;
}

ArgsPtr KinetraRegistry::NewestFor(const engine::GameObject& object) {
  // The walk starts at the newest node, so the first match is the answer.
  for (const Node& n : S().nodes) {
    engine::Ref<engine::GameObject> target;
    const engine::rt::Box* box = n.table->Find(texts::kTarget);
    if (box != nullptr && box->TryGet(target) && target.exists() && target.get() == &object) return n.table;
  }
  return nullptr;
}

std::int32_t KinetraRegistry::Count() { return static_cast<std::int32_t>(S().nodes.size()); }

std::vector<ArgsPtr> KinetraRegistry::Snapshot() {
  std::vector<ArgsPtr> out;
  out.reserve(S().nodes.size());
  for (const Node& n : S().nodes) out.push_back(n.table);
  return out;
}

void KinetraRegistry::Clear() {
  State& s = S();
  s.nodes.clear();
  s.byId.clear();
  s.byTable.clear();
}

}  // namespace ludomat::tween
