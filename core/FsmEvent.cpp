#include "core/FsmEvent.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>

#include <sys/single_threaded.h>

#include "core/CoreTexts.h"
#include "core/LudomatGlobals.h"
#include "core/MachineDetail.h"
#include "engine/player/Debug.h"
#include "engine/runtime/Text.h"

namespace ludomat {

namespace {

enum class BuiltIn : std::size_t {
#define LUDOMAT_BUILTIN_INDEX(Accessor, Text, Network) Accessor,
  LUDOMAT_BUILTIN_EVENTS(LUDOMAT_BUILTIN_INDEX)
#undef LUDOMAT_BUILTIN_INDEX
};

// Finds the first registered event of a name by its hash: open addressing over slots that
// hold list positions plus one (0: empty). It is built for the list as it is (its storage
// and size) and built again once the list has changed.
struct NameIndex {
  std::vector<std::uint32_t> slots;
  const void* builtFor = nullptr;
  std::size_t builtSize = 0;
};

struct RegistryState {
  // None until first used.
  std::unique_ptr<FsmEvent::List> list;
  std::array<FsmEvent::EventPtr, FsmEvent::kBuiltInCount> builtIns;
  NameIndex index;
};

// Constant-initialised: the look-ups by name test no first-use guard.
constinit RegistryState registry;
RegistryState& R() { return registry; }

const FsmEvent::EventPtr& BuiltInEvent(BuiltIn which) { return R().builtIns[static_cast<std::size_t>(which)]; }

// The globals asset's event names, or none when there is no instance.
std::vector<std::string>* GlobalEventNames() {
  auto globals = LudomatGlobals::Instance();
  return globals.isSet() ? &globals.ptr()->Events : nullptr;
}

bool Contains(const std::vector<std::string>* names, std::string_view name) {
  return names != nullptr && std::find(names->begin(), names->end(), name) != names->end();
}

// FNV-1a with a final mix (the table takes the low bits): event names are short, and the
// index lives in this process only.
std::size_t HashName(std::string_view name) noexcept {
  std::uint64_t h = 14695981039346656037ull;
  for (const char c : name) {
    h ^= static_cast<unsigned char>(c);
    h *= 1099511628211ull;
  }
  h ^= h >> 33;
  h *= 0xff51afd7ed558ccdull;
  h ^= h >> 33;
  return static_cast<std::size_t>(h);
}

// Brings the index up to the list. The registry only appends, so events added since the
// last build are inserted on their own while the table has room (keeping a run of new
// events linear); a shorter list or a full table is built again from scratch.
void BuildIndex(const FsmEvent::List& list, NameIndex& index) {
  std::size_t first = 0;
  if (index.slots.empty() || list.size() < index.builtSize || list.size() * 2 > index.slots.size()) {
    std::size_t capacity = 64;
    while (capacity < list.size() * 2) capacity <<= 1;
    index.slots.assign(capacity, 0);
  } else {
    first = index.builtSize;
  }
  const std::size_t mask = index.slots.size() - 1;
  for (std::size_t i = first; i < list.size(); ++i) {
    const std::string& name = list[i]->Name();
    if (name.empty()) continue;
    for (std::size_t slot = HashName(name) & mask;; slot = (slot + 1) & mask) {
      const std::uint32_t held = index.slots[slot];
      if (held == 0) {
        index.slots[slot] = static_cast<std::uint32_t>(i + 1);
        break;
      }
      if (list[held - 1]->Name() == name) break;  // the first of that name stays
    }
  }
  index.builtFor = list.data();
  index.builtSize = list.size();
}

// The first registered event of that name; none when there is none. An event renamed
// since the index was built is still found, by the walk that follows a miss.
const FsmEvent::EventPtr* FindRegistered(FsmEvent::List& list, std::string_view name) {
  NameIndex& index = R().index;
  if (name.empty()) {
    for (const FsmEvent::EventPtr& event : list)
      if (event->Name().empty()) return &event;
    return nullptr;
  }
  if (index.builtFor != list.data()) index.slots.clear();  // another list: build anew
  if (index.slots.empty() || index.builtSize != list.size()) BuildIndex(list, index);
  const std::size_t mask = index.slots.size() - 1;
  for (std::size_t slot = HashName(name) & mask;; slot = (slot + 1) & mask) {
    const std::uint32_t held = index.slots[slot];
    if (held == 0) break;
    if (detail::SameName(list[held - 1]->Name(), name)) return &list[held - 1];
  }
  for (const FsmEvent::EventPtr& event : list)
    if (event->Name() == name) return &event;
  return nullptr;
}

// Holds the registry lock while the process has more than one thread; one that never
// started a second thread has no one to exclude, and a look-up by name costs no lock.
class RegistryGuard {
 public:
  RegistryGuard() : locked_(__libc_single_threaded == 0) {
    if (locked_) FsmEvent::RegistryLock().lock();
  }
  ~RegistryGuard() {
    if (locked_) FsmEvent::RegistryLock().unlock();
  }
  RegistryGuard(const RegistryGuard&) = delete;
  RegistryGuard& operator=(const RegistryGuard&) = delete;

 private:
  bool locked_;
};

}  // namespace

std::recursive_mutex& FsmEvent::RegistryLock() {
  static std::recursive_mutex lock;
  return lock;
}

// --- construction ------------------------------------------------------------------------

FsmEvent::EventPtr FsmEvent::Create(std::string_view name) {
  const RegistryGuard guard;
  auto event = std::make_shared<FsmEvent>(PassKey(), std::string(name));
  List& list = EventList();
  if (!EventListContains(&list, event->name_)) list.push_back(event);
  return event;
}

FsmEvent::EventPtr FsmEvent::Copy(const FsmEvent& source) {
  const RegistryGuard guard;
  auto copy = std::make_shared<FsmEvent>(PassKey(), source.name_);
  copy->isSystemEvent_ = source.isSystemEvent_;
  copy->isGlobal_ = source.isGlobal_;
  List& list = EventList();
  const auto found = std::find_if(list.begin(), list.end(), [&](const EventPtr& e) { return e->name_ == copy->name_; });
  if (found == list.end()) list.push_back(copy);
  else (*found)->isGlobal_ = (*found)->isGlobal_ || copy->isGlobal_;
  return copy;
}

// --- instance ----------------------------------------------------------------------------

void FsmEvent::setIsGlobal(bool value) {
  if (std::vector<std::string>* names = GlobalEventNames()) {
    if (value) {
      if (!Contains(names, name_)) names->push_back(name_);
    } else {
      std::erase(*names, name_);
    }
  }
  isGlobal_ = value;
  RefreshEventList();
}

bool FsmEvent::IsMouseEvent() const noexcept {
  for (BuiltIn b : {BuiltIn::MouseDown, BuiltIn::MouseDrag, BuiltIn::MouseEnter, BuiltIn::MouseExit,
                    BuiltIn::MouseOver, BuiltIn::MouseUp, BuiltIn::MouseUpAsButton})
    if (BuiltInEvent(b).get() == this) return true;
  return false;
}

bool FsmEvent::IsApplicationEvent() const noexcept {
  return BuiltInEvent(BuiltIn::ApplicationFocus).get() == this || BuiltInEvent(BuiltIn::ApplicationPause).get() == this;
}

int FsmEvent::CompareTo(const FsmEvent& other) const {
  if (isSystemEvent_ && !other.isSystemEvent_) return -1;
  if (!isSystemEvent_ && other.isSystemEvent_) return 1;
  return engine::rt::CompareOrdinal(name_, other.name_);
}

// --- registry ----------------------------------------------------------------------------

FsmEvent::List& FsmEvent::EventList() {
  if (!R().list) InitEventList();
  return *R().list;
}

void FsmEvent::InitEventList() {
  LudomatGlobals::Initialize();
  // The list object stays the same for the run, so references to it stay valid.
  if (R().list) R().list->clear();
  else R().list = std::make_unique<List>();
  R().index.slots.clear();
  AddSystemEvents();
  AddGlobalEvents();
}

FsmEvent::EventPtr FsmEvent::AddSystemEvent(std::string_view name, std::string_view category) {
  auto event = Create(name);
  event->isSystemEvent_ = true;
  event->path_ = category.empty() ? std::string() : std::string(category) + texts::kEventPathSeparator;
  return event;
}

void FsmEvent::AddSystemEvents() {
  auto& builtIns = R().builtIns;
#define LUDOMAT_ADD_BUILTIN(Accessor, Text, Network)                                  \
  builtIns[static_cast<std::size_t>(BuiltIn::Accessor)] = AddSystemEvent(            \
      texts::Text, (Network) ? texts::kNetworkEventsCategory : texts::kSystemEventsCategory);
  LUDOMAT_BUILTIN_EVENTS(LUDOMAT_ADD_BUILTIN)
#undef LUDOMAT_ADD_BUILTIN
}

void FsmEvent::AddGlobalEvents() {
  auto globals = LudomatGlobals::Instance();
  if (!globals.isSet()) return;
  // By index: a name list that grows while events are made is walked to its end.
  const std::vector<std::string>& names = globals.ptr()->Events;
  for (std::size_t i = 0; i < names.size(); ++i) {
    auto event = Create(names[i]);
    event->isGlobal_ = true;
  }
}

FsmEvent::EventPtr FsmEvent::GetFsmEvent(std::string_view name) {
  const RegistryGuard guard;
  EventPtr result;
  if (const EventPtr* found = FindRegistered(EventList(), name)) result = *found;
  if (!result) result = Create(name);
  if (!LudomatGlobals::IsPlaying()) return Copy(*result);
  return result;
}

FsmEvent::EventPtr FsmEvent::GetFsmEvent(const EventPtr& event) {
  if (!event) return nullptr;
  const RegistryGuard guard;
  if (const EventPtr* registered = FindRegistered(EventList(), event->name_))
    return LudomatGlobals::IsPlaying() ? *registered : Copy(*event);
  if (event->isSystemEvent_) engine::Debug::LogError(std::string(texts::kUnregisteredSystemEvent) + event->name_);
  return AddFsmEvent(event);
}

FsmEvent::EventPtr FsmEvent::FindEvent(std::string_view name) {
  const RegistryGuard guard;
  const EventPtr* found = FindRegistered(EventList(), name);
  return found != nullptr ? *found : nullptr;
}

FsmEvent::EventPtr FsmEvent::AddFsmEvent(EventPtr event) {
  EventList().push_back(event);
  return event;
}

void FsmEvent::RemoveEventFromEventList(const EventPtr& event) {
  if (!event) return;
  if (event->isSystemEvent_) engine::Debug::LogError(std::string(texts::kRemovingSystemEvent) + event->name_);
  List& list = EventList();
  const auto found = std::find(list.begin(), list.end(), event);
  if (found == list.end()) return;
  list.erase(found);
  R().index.slots.clear();  // later events moved down: the index is built anew
}

bool FsmEvent::IsEventGlobal(std::string_view name) { return Contains(GlobalEventNames(), name); }

bool FsmEvent::EventListContains(const List* list, std::string_view name) {
  const RegistryGuard guard;
  if (list == nullptr || name.empty()) return false;
  for (const EventPtr& event : *list)
    if (event->name_ == name) return true;
  return false;
}

void FsmEvent::RefreshEventList() {
  List& list = EventList();
  std::vector<std::string>* names = GlobalEventNames();
  for (const EventPtr& event : list) {
    if (Contains(names, event->name_)) event->isGlobal_ = true;
    else if (!event->isGlobal_) continue;
    if (names != nullptr && !Contains(names, event->name_)) names->push_back(event->name_);
  }
  List kept;
  for (const EventPtr& event : list)
    if (!EventListContains(&kept, event->name_)) kept.push_back(event);
  list = std::move(kept);
}

#define LUDOMAT_DEFINE_BUILTIN(Accessor, Text, Network) \
  const FsmEvent::EventPtr& FsmEvent::Accessor() { return BuiltInEvent(BuiltIn::Accessor); }
LUDOMAT_BUILTIN_EVENTS(LUDOMAT_DEFINE_BUILTIN)
#undef LUDOMAT_DEFINE_BUILTIN

void FsmEvent::ResetRegistry() {
  const RegistryGuard guard;
  R().list.reset();
  R().builtIns = {};
  R().index = NameIndex();
}

}  // namespace ludomat
