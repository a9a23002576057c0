// Message order of behaviours through creation, activation, enabling and destruction,
// asserted as recorded sequences.

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include <gmock/gmock.h>

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "tests/engine/scene/Probe.h"
#include "tests/support/EngineTest.h"

namespace {

using engine::GameObject;
using engine::Object;
using engine::Ref;
using ludomat::testing::Journal;
using ludomat::testing::OtherProbe;
using ludomat::testing::Probe;
using ludomat::testing::StepFrame;

// The lookup by name happens when this is called, so an action can be attached before the
// component it will reach has been added. The object must be findable at that moment, because the
// result of Find is dereferenced at once.
Ref<Probe> ProbeOf(const char* object) { return GameObject::Find(object)->GetComponent<Probe>(); }

// The child is handed back without a probe, so the move under the parent records nothing. A probe
// added afterwards already sees the parent's active state.
Ref<GameObject> ChildOf(const Ref<GameObject>& parent, const char* name) {
  auto child = GameObject::Create(name);
  child->transform()->SetParent(parent->transform());
  return child;
}

// `expected` holds everything the journal receives during `run`: engine messages, explicit notes
// and the "|" that StepFrame writes before each frame.
struct Scenario {
  const char* name;
  std::function<void()> run;
  std::vector<std::string> expected;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the scenario's name
// instead of a byte dump of the struct.
void PrintTo(const Scenario& c, std::ostream* os) { *os << c.name; }

// Each name becomes part of a test name, so it must be unique and use only letters and digits. The
// lambdas run inside the test body, not while this array is initialised.
const Scenario kScenarios[] = {
    {"AddComponentWakesInsideTheCallAndStartsBeforeTheFirstUpdate",
     [] {
       auto a = GameObject::Create("a");
       // Awake and OnEnable are delivered before AddComponent returns, which is why both come
       // before "added".
       a->AddComponent<Probe>();
       Journal::Note("added");
       StepFrame();
       // The second frame shows that Start is not repeated: only Update and LateUpdate follow the
       // second "|".
       StepFrame();
     },
     {"a.Awake", "a.OnEnable", "added", "|", "a.Start", "a.Update", "a.LateUpdate", "|", "a.Update",
      "a.LateUpdate"}},

    {"ComponentOfAnInactiveObjectWakesOnActivation",
     [] {
       auto a = GameObject::Create("a");
       // This has to come before AddComponent; on an active object the probe would wake inside
       // that call.
       a->SetActive(false);
       a->AddComponent<Probe>();
       Journal::Note("added");
       StepFrame();
       // Both overdue messages arrive inside this call, ahead of "activated". Start still waits
       // for the next frame.
       a->SetActive(true);
       Journal::Note("activated");
       StepFrame();
     },
     {"added", "|", "a.Awake", "a.OnEnable", "activated", "|", "a.Start", "a.Update", "a.LateUpdate"}},

    {"DisabledInAwakeWakesButNeitherEnablesNorStartsUntilEnabled",
     [] {
       auto a = GameObject::Create("a");
       // The action must be attached before AddComponent, since Awake runs inside that call. It
       // also relies on the component already being reachable through its object during its own
       // Awake.
       Journal::Once("a.Awake", [] { ProbeOf("a")->setEnabled(false); });
       a->AddComponent<Probe>();
       StepFrame();
       // The enable falls between two frames, so "a.OnEnable" lands between the two "|" lines.
       // Awake has already run and is not repeated.
       ProbeOf("a")->setEnabled(true);
       StepFrame();
     },
     {"a.Awake", "|", "a.OnEnable", "|", "a.Start", "a.Update", "a.LateUpdate"}},

    {"DisablingInsideAHookDeliversOnDisableAtOnceAndSkipsTheUpdate",
     [] {
       GameObject::Create("a")->AddComponent<Probe>();
       GameObject::Create("b")->AddComponent<Probe>();
       // a was created first and updates first, so b is disabled before its turn. b has had its
       // Start in this frame but loses both Update and LateUpdate.
       Journal::Once("a.Update", [] { ProbeOf("b")->setEnabled(false); });
       StepFrame();
       StepFrame();
     },
     {"a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable", "|", "a.Start", "b.Start", "a.Update", "b.OnDisable",
      "a.LateUpdate", "|", "a.Update", "a.LateUpdate"}},

    {"EnablingInsideAHookStartsBeforeTheNextUpdate",
     [] {
       GameObject::Create("a")->AddComponent<Probe>();
       // b is enabled when added, so it records OnEnable and then OnDisable. Being disabled, it is
       // left out when a starts in the first frame.
       GameObject::Create("b")->AddComponent<Probe>()->setEnabled(false);
       // By the time a updates, the starts of this frame are over. b gets OnEnable at once but
       // neither Update nor LateUpdate until its Start in the second frame.
       Journal::Once("a.Update", [] { ProbeOf("b")->setEnabled(true); });
       StepFrame();
       StepFrame();
     },
     {"a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable", "b.OnDisable", "|", "a.Start", "a.Update", "b.OnEnable",
      "a.LateUpdate", "|", "b.Start", "a.Update", "b.Update", "a.LateUpdate", "b.LateUpdate"}},

    {"ComponentAddedDuringUpdateIsNotUpdatedBeforeItStarted",
     [] {
       GameObject::Create("a")->AddComponent<Probe>();
       // Once matters here: an action attached with On would add another OtherProbe at every
       // "a.Update", including the one in the second frame.
       Journal::Once("a.Update", [] { GameObject::Find("a")->AddComponent<OtherProbe>(); });
       StepFrame();
       StepFrame();
     },
     {"a.Awake", "a.OnEnable", "|", "a.Start", "a.Update", "a'.Awake", "a'.OnEnable", "a.LateUpdate", "|",
      "a'.Start", "a.Update", "a'.Update", "a.LateUpdate", "a'.LateUpdate"}},

    {"DestroyIsDeferredToTheEndOfTheFrame",
     [] {
       auto a = GameObject::Create("a");
       a->AddComponent<Probe>();
       // The handle is captured by value, and `exists()` is still true right after Destroy, so the
       // action notes "still there".
       Journal::Once("a.Update", [a] {
         Object::Destroy(a);
         Journal::Note(a.exists() ? "still there" : "gone");
       });
       StepFrame();
       // OnDisable and OnDestroy were sent within the step, after LateUpdate, so the object is
       // gone before the second "|". That second frame then records nothing.
       Journal::Note(a.exists() ? "still there" : "gone");
       StepFrame();
     },
     {"a.Awake", "a.OnEnable", "|", "a.Start", "a.Update", "still there", "a.LateUpdate", "a.OnDisable",
      "a.OnDestroy", "gone", "|"}},

    {"DestroyImmediateDisablesTheWholeHierarchyThenDestroysIt",
     [] {
       auto p = GameObject::Create("p");
       p->AddComponent<Probe>();
       ChildOf(p, "c")->AddComponent<Probe>();
       // Teardown makes two passes, each parent first: OnDisable for p and c, then OnDestroy for p
       // and c. No frame step is needed.
       Object::DestroyImmediate(p);
     },
     {"p.Awake", "p.OnEnable", "c.Awake", "c.OnEnable", "p.OnDisable", "c.OnDisable", "p.OnDestroy",
      "c.OnDestroy"}},

    {"ActivationRunsParentFirstThroughTheChildrenThatBecomeActive",
     [] {
       auto p = GameObject::Create("p");
       // With p inactive from the start, nothing built below it wakes, and "built" is the first
       // line recorded.
       p->SetActive(false);
       p->AddComponent<Probe>();
       ChildOf(p, "c1")->AddComponent<Probe>();
       auto c2 = ChildOf(p, "c2");
       // This turns off c2's own flag, so activating p does not make c2 active and its probe never
       // appears in the sequence.
       c2->SetActive(false);
       c2->AddComponent<Probe>();
       Journal::Note("built");
       // An object finishes Awake and OnEnable before its child begins: p.Awake, p.OnEnable,
       // c1.Awake, c1.OnEnable.
       p->SetActive(true);
       Journal::Note("off");
       p->SetActive(false);
     },
     {"built", "p.Awake", "p.OnEnable", "c1.Awake", "c1.OnEnable", "off", "p.OnDisable", "c1.OnDisable"}},

    {"ReactivationRepeatsNeitherAwakeNorStart",
     [] {
       auto a = GameObject::Create("a");
       a->AddComponent<Probe>();
       StepFrame();
       // The frame before this has already delivered Start, so switching off and on yields only
       // OnDisable and OnEnable, and the next frame goes straight to Update.
       a->SetActive(false);
       a->SetActive(true);
       StepFrame();
     },
     {"a.Awake", "a.OnEnable", "|", "a.Start", "a.Update", "a.LateUpdate", "a.OnDisable", "a.OnEnable", "|",
      "a.Update", "a.LateUpdate"}},

    {"DisabledBeforeItsStartGetsNoStartThatFrame",
     [] {
       // AddComponent has already sent Awake and OnEnable when setEnabled runs, so OnDisable
       // follows them. The frame then leaves just its "|".
       GameObject::Create("a")->AddComponent<Probe>()->setEnabled(false);
       StepFrame();
     },
     {"a.Awake", "a.OnEnable", "a.OnDisable", "|"}},

    {"DestroyingAComponentLeavesTheObjectAndItsOtherComponents",
     [] {
       auto a = GameObject::Create("a");
       a->AddComponent<Probe>();
       auto other = a->AddComponent<OtherProbe>();
       StepFrame();
       Object::DestroyImmediate(other);
       // Three components were attached: the Transform, the Probe and the OtherProbe. Removing the
       // last leaves two.
       Journal::Note(std::to_string(a->componentCount()) + " components");
       StepFrame();
     },
     {"a.Awake", "a.OnEnable", "a'.Awake", "a'.OnEnable", "|", "a.Start", "a'.Start", "a.Update", "a'.Update",
      "a.LateUpdate", "a'.LateUpdate", "a'.OnDisable", "a'.OnDestroy", "2 components", "|", "a.Update",
      "a.LateUpdate"}},

    {"DestroyingANeverActiveObjectSendsNothing",
     [] {
       auto a = GameObject::Create("a");
       a->SetActive(false);
       a->AddComponent<Probe>();
       // The probe never woke, so it is owed neither OnDisable nor OnDestroy, and "gone" is the
       // whole journal.
       Object::DestroyImmediate(a);
       Journal::Note(a.exists() ? "still there" : "gone");
     },
     {"gone"}},

    {"ReparentingUnderAnInactiveParentDisables",
     [] {
       auto hidden = GameObject::Create("hidden");
       hidden->SetActive(false);
       auto a = GameObject::Create("a");
       a->AddComponent<Probe>();
       // a's own flag is untouched; the inactive parent alone makes it inactive in the hierarchy
       // and triggers OnDisable inside this call.
       a->transform()->SetParent(hidden->transform());
       Journal::Note(a->activeInHierarchy() ? "active" : "inactive");
       // An unset Transform handle detaches a from its parent. It is active again at once and gets
       // OnEnable without a second Awake.
       a->transform()->SetParent(Ref<engine::Transform>());
     },
     {"a.Awake", "a.OnEnable", "a.OnDisable", "inactive", "a.OnEnable"}},
};

class LifecycleTest : public ludomat::testing::JournalTest, public ::testing::WithParamInterface<Scenario> {
};

TEST_P(LifecycleTest, RecordsTheExpectedSequence) {
  GetParam().run();
  // The match is exact in order and length, so an extra message fails the test just as a missing
  // one does.
  EXPECT_THAT(Journal::Take(), ::testing::ElementsAreArray(GetParam().expected));
}

INSTANTIATE_TEST_SUITE_P(Scenarios, LifecycleTest, ::testing::ValuesIn(kScenarios),
                         [](const ::testing::TestParamInfo<Scenario>& info) { return std::string(info.param.name); });

}  // namespace
