// Game objects: component searches, finding objects by name, path and tag, layers,
// and copies made by Instantiate.

#include <ostream>
#include <string>
#include <vector>

#include <gmock/gmock.h>

#include "engine/player/Debug.h"
#include "engine/player/Player.h"
#include "engine/runtime/Exceptions.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/TagManager.h"
#include "engine/scene/Transform.h"
#include "engine/scene/UnityException.h"
#include "tests/engine/scene/Probe.h"
#include "tests/support/EngineTest.h"

namespace {

using engine::GameObject;
using engine::Object;
using engine::Ref;
using engine::Transform;
using engine::Vector3;
using ludomat::testing::Journal;
using ludomat::testing::OtherProbe;
using ludomat::testing::Probe;

class GameObjectTest : public ludomat::testing::JournalTest {
 protected:
  // Children are appended in the order of the calls, and the search tests below depend on that
  // order.
  static Ref<GameObject> Child(const Ref<GameObject>& parent, const char* name) {
    auto child = GameObject::Create(name);
    child->transform()->SetParent(parent->transform(), false);
    return child;
  }
};

// Turns search results into readable text: the name of the owning object, with a ' added when the
// component is an OtherProbe. An OtherProbe on "root" thus reads "root'", and a plain Probe reads
// "root".
std::vector<std::string> Names(const std::vector<Ref<Probe>>& probes) {
  std::vector<std::string> out;
  for (const auto& p : probes) out.push_back(p->name() + (p.as<OtherProbe>().isSet() ? "'" : ""));
  return out;
}

TEST_F(GameObjectTest, TransformIsTheFirstComponentAndCannotBeAddedOrDestroyed) {
  // Captures the log from here on, so the refused calls below can be counted.
  auto log = engine::Debug::Record();
  auto go = GameObject::Create("a");
  EXPECT_EQ(go->componentCount(), 1u);
  EXPECT_TRUE(go->GetComponentAtIndex(0) == go->transform());
  EXPECT_TRUE(go->GetComponent<Transform>() == go->transform());
  EXPECT_TRUE(go->transform()->gameObject() == go);

  EXPECT_FALSE(go->AddComponent(Transform::Make()).isSet());
  Object::DestroyImmediate(go->transform());
  Object::Destroy(go->transform());
  // Destroy is deferred, so a frame has to run before the check can show that the transform
  // survived.
  engine::Player::Step();
  EXPECT_TRUE(go->transform().exists());
  // One error for each refused call: AddComponent, DestroyImmediate and Destroy.
  EXPECT_EQ(log->count(engine::LogType::Error), 3u);
}

TEST_F(GameObjectTest, ComponentSearchesFollowOrderSubclassesAndActivity) {
  // The tree built here: root (Probe, disabled OtherProbe) has the children active (OtherProbe)
  // and hidden (inactive, Probe); grandchild (Probe) sits below active.
  auto root = GameObject::Create("root");
  root->AddComponent<Probe>();
  root->AddComponent<OtherProbe>()->setEnabled(false);
  auto active = Child(root, "active");
  active->AddComponent<OtherProbe>();
  auto hidden = Child(root, "hidden");
  hidden->SetActive(false);
  hidden->AddComponent<Probe>();
  auto grandchild = Child(active, "grandchild");
  grandchild->AddComponent<Probe>();

  // First match in component order, subclasses included.
  EXPECT_EQ(root->GetComponent<Probe>().as<OtherProbe>().isSet(), false);
  // Asking for the subclass passes over the plain Probe in front of it. The component is disabled
  // and is still found.
  EXPECT_TRUE(root->GetComponent<OtherProbe>().exists());
  EXPECT_THAT(Names(root->GetComponents<Probe>()), ::testing::ElementsAre("root", "root'"));
  // Depth first: the object itself, then each child with everything below it. Disabled components
  // are included, inactive objects are not.
  EXPECT_THAT(Names(root->GetComponentsInChildren<Probe>()),
              ::testing::ElementsAre("root", "root'", "active'", "grandchild"));
  // With true the inactive object joins the list at its place in the tree, after grandchild,
  // because active's whole branch comes first.
  EXPECT_THAT(Names(root->GetComponentsInChildren<Probe>(true)),
              ::testing::ElementsAre("root", "root'", "active'", "grandchild", "hidden"));
  EXPECT_TRUE(active->GetComponentInChildren<Probe>() == active->GetComponent<OtherProbe>());
  // The search starts at the object itself, and the activity rule applies there too: hidden has a
  // Probe but is inactive.
  EXPECT_FALSE(hidden->GetComponentInChildren<Probe>().isSet());
  EXPECT_TRUE(hidden->GetComponentInChildren<Probe>(true).exists());
  EXPECT_TRUE(grandchild->GetComponentInParent<OtherProbe>() == active->GetComponent<OtherProbe>());
  // Nearest object first, and within one object in component order, so root's two probes stay in
  // the order they were added.
  EXPECT_THAT(Names(grandchild->GetComponentsInParent<Probe>()),
              ::testing::ElementsAre("grandchild", "active'", "root", "root'"));
  // Through a component.
  EXPECT_TRUE(grandchild->transform()->GetComponent<Probe>() == grandchild->GetComponent<Probe>());
}

TEST_F(GameObjectTest, ComponentNameAndTagAreTheObjects) {
  auto go = GameObject::Create("first");
  auto probe = go->AddComponent<Probe>();
  // A component has no name or tag of its own; both read and write those of its game object.
  probe->setName("renamed");
  EXPECT_EQ(go->name(), "renamed");
  go->setTag("Player");
  EXPECT_EQ(probe->tag(), "Player");
  EXPECT_TRUE(probe->CompareTag("Player"));
}

struct FindCase {
  const char* query;
  const char* found;  // name of the object found, "" for none
};

// GoogleTest finds this by argument-dependent lookup and shows the query in its output. Without it
// the parameter would be printed as raw bytes.
void PrintTo(const FindCase& c, std::ostream* os) { *os << "\"" << c.query << "\""; }

class FindTest : public GameObjectTest, public ::testing::WithParamInterface<FindCase> {};

TEST_P(FindTest, FindsActiveObjectsByNameOrPath) {
  // The scene for every query: a has the children b (with child c) and off (inactive, with child
  // under); hidden is an inactive root object.
  auto a = GameObject::Create("a");
  auto b = Child(a, "b");
  Child(b, "c");
  GameObject::Create("hidden")->SetActive(false);
  auto off = Child(a, "off");
  off->SetActive(false);
  Child(off, "under");

  Ref<GameObject> found = GameObject::Find(GetParam().query);
  const std::string expected = GetParam().found;
  if (expected.empty()) {
    // The message is evaluated only when the check fails, which means found is set, so
    // found->name() never runs on an empty reference.
    EXPECT_FALSE(found.isSet()) << found->name();
  } else {
    ASSERT_TRUE(found.exists());
    EXPECT_EQ(found->name(), expected);
  }
}

// A path may start at any level ("b/c"), but a leading slash ties it to a root object, so "/b"
// finds nothing. Each step must be a direct child: "a/c" skips b and fails. "a/off/under" fails
// because under, though active itself, lies below an inactive object.
INSTANTIATE_TEST_SUITE_P(Queries, FindTest,
                         ::testing::Values(FindCase{"a", "a"}, FindCase{"b", "b"}, FindCase{"a/b", "b"},
                                           FindCase{"a/b/c", "c"}, FindCase{"/a/b", "b"}, FindCase{"b/c", "c"},
                                           FindCase{"/b", ""}, FindCase{"a/c", ""}, FindCase{"hidden", ""},
                                           FindCase{"off", ""}, FindCase{"a/off/under", ""}, FindCase{"", ""},
                                           FindCase{"missing", ""}));

TEST_F(GameObjectTest, TagsMustBeDefined) {
  auto log = engine::Debug::Record();
  auto a = GameObject::Create("a");
  auto b = GameObject::Create("b");
  auto c = GameObject::Create("c");
  EXPECT_EQ(a->tag(), "Untagged");
  // c is tagged before b, and b is then made inactive. That leaves a and c to be found, hence the
  // count of 2 below.
  a->setTag("Player");
  c->setTag("Player");
  b->setTag("Player");
  b->SetActive(false);
  EXPECT_TRUE(GameObject::FindWithTag("Player") == a);
  EXPECT_EQ(GameObject::FindGameObjectsWithTag("Player").size(), 2u);

  // Setting or searching an undefined tag throws, while CompareTag just answers false. The three
  // calls together leave exactly one error in the log.
  EXPECT_THROW(a->setTag("Enemy"), engine::UnityException);
  EXPECT_THROW(GameObject::FindWithTag("Enemy"), engine::UnityException);
  EXPECT_FALSE(a->CompareTag("Enemy"));
  EXPECT_THAT(log->messages(engine::LogType::Error), ::testing::ElementsAre("Tag: Enemy is not defined."));

  // Once defined, the same tag that was refused above is accepted.
  engine::TagManager::AddTag("Enemy");
  a->setTag("Enemy");
  EXPECT_TRUE(a->CompareTag("Enemy"));
}

TEST_F(GameObjectTest, LayerOutsideTheRangeIsRefused) {
  auto log = engine::Debug::Record();
  auto a = GameObject::Create("a");
  // 31 is the highest valid layer. The two calls after it are refused with one error each and
  // leave the stored value alone, so layer() still gives 31.
  a->setLayer(31);
  a->setLayer(32);
  a->setLayer(-1);
  EXPECT_EQ(a->layer(), 31);
  EXPECT_EQ(log->count(engine::LogType::Error), 2u);
  EXPECT_EQ(engine::TagManager::NameToLayer("Ignore Raycast"), 2);
  EXPECT_EQ(engine::TagManager::LayerToName(5), "UI");
}

TEST_F(GameObjectTest, FindObjectsOfTypeSkipsInactiveObjectsButNotDisabledComponents) {
  GameObject::Create("a")->AddComponent<Probe>();
  GameObject::Create("b")->AddComponent<OtherProbe>()->setEnabled(false);
  auto c = GameObject::Create("c");
  c->SetActive(false);
  c->AddComponent<Probe>();

  // b's component is disabled but its object is active, so it is listed; c's object is inactive,
  // so its enabled Probe is not.
  EXPECT_THAT(Names(Object::FindObjectsOfType<Probe>()), ::testing::ElementsAre("a", "b'"));
  EXPECT_TRUE(Object::FindObjectOfType<OtherProbe>() == GameObject::Find("b")->GetComponent<OtherProbe>());
  // The same rule when searching for game objects: a and b count, the inactive c does not.
  EXPECT_EQ(Object::FindObjectsOfType<GameObject>().size(), 2u);
  // Takes effect at once: the next search no longer sees a, with no frame in between.
  Object::DestroyImmediate(GameObject::Find("a"));
  EXPECT_THAT(Names(Object::FindObjectsOfType<Probe>()), ::testing::ElementsAre("b'"));
}

// A component with state and a reference into its own hierarchy.
class Holder : public engine::MonoBehaviour {
 public:
  int count = 0;
  Ref<GameObject> target;
  Ref<GameObject> outside;
  // A copied component starts with the references of its original. The remap redirects those that
  // point to a copied object and leaves others as they are, so a new Ref field in this class needs
  // a line here as well.
  void RemapReferences(const engine::ObjectRemap& remap) override {
    remap.Remap(target);
    remap.Remap(outside);
  }
};

TEST_F(GameObjectTest, InstantiateCopiesComponentsAndChildrenAndWakesTheCopy) {
  auto outside = GameObject::Create("outside");
  auto root = GameObject::Create("root");
  root->transform()->setPosition({1, 2, 3});
  root->setTag("Player");
  root->setLayer(4);
  auto holder = root->AddComponent<Holder>();
  holder->count = 7;
  holder->outside = outside;
  auto child = Child(root, "child");
  child->transform()->setLocalPosition({0, 1, 0});
  // target lies inside the hierarchy being copied and outside does not, so the two references
  // cover both results of the remap.
  holder->target = child;
  child->AddComponent<Probe>()->value = 5;
  root->AddComponent<OtherProbe>()->setEnabled(false);
  // Discards the entries made while the original was built, so the Take at the end sees only those
  // of the copy.
  Journal::Take();

  Ref<GameObject> copy = Object::Instantiate(root);

  ASSERT_TRUE(copy.exists());
  EXPECT_FALSE(copy == root);
  EXPECT_EQ(copy->name(), "root(Clone)");
  EXPECT_EQ(copy->tag(), "Player");
  EXPECT_EQ(copy->layer(), 4);
  // The Transform, Holder and OtherProbe; the child's Probe belongs to the child.
  EXPECT_EQ(copy->componentCount(), 3u);
  EXPECT_EQ(copy->transform()->position(), Vector3(1, 2, 3));
  EXPECT_FALSE(copy->transform()->parent().isSet());

  auto copyHolder = copy->GetComponent<Holder>();
  EXPECT_EQ(copyHolder->count, 7);
  ASSERT_EQ(copy->transform()->childCount(), 1);
  // Reached through the copied transform, so this is the new child and not the original that
  // holder->target names.
  Ref<GameObject> copyChild = copy->transform()->GetChild(0)->gameObject();
  EXPECT_EQ(copyChild->name(), "child");
  EXPECT_TRUE(copyHolder->target == copyChild) << "references inside the copy point into the copy";
  EXPECT_TRUE(copyHolder->outside == outside) << "references out of the copy stay";
  EXPECT_TRUE(holder->target == child) << "the original is unchanged";
  EXPECT_EQ(copyChild->GetComponent<Probe>()->value, 5);
  EXPECT_FALSE(copy->GetComponent<OtherProbe>()->enabled());
  // The root at (1, 2, 3) plus the local offset (0, 1, 0), with no rotation or scale in between.
  EXPECT_EQ(copyChild->transform()->position(), Vector3(1, 3, 3));
  // The copy wakes once it is complete; the disabled copy wakes without OnEnable.
  EXPECT_THAT(Journal::Take(), ::testing::ElementsAre("root(Clone)'.Awake", "child.Awake", "child.OnEnable"));
}

TEST_F(GameObjectTest, InstantiateOfAComponentCopiesItsObjectAndReturnsTheCopysComponent) {
  auto root = GameObject::Create("root");
  auto probe = root->AddComponent<Probe>();
  probe->value = 3;
  auto parent = GameObject::Create("parent");
  parent->transform()->setPosition({10, 0, 0});
  // root has no parent, so its local position (1, 0, 0) is also its world position. The two copies
  // below differ in which of these they keep.
  root->transform()->setLocalPosition({1, 0, 0});

  // Without the third argument the copy keeps its local position: (10, 0, 0) + (1, 0, 0) = (11, 0,
  // 0) in the world.
  Ref<Probe> copy = Object::Instantiate(probe, parent->transform());
  ASSERT_TRUE(copy.exists());
  EXPECT_FALSE(copy == probe);
  EXPECT_EQ(copy->value, 3);
  EXPECT_TRUE(copy->transform()->parent() == parent->transform());
  EXPECT_EQ(copy->transform()->localPosition(), Vector3(1, 0, 0));
  EXPECT_EQ(copy->transform()->position(), Vector3(11, 0, 0));

  // With true the world position is kept instead, so the copy stays at (1, 0, 0) although its
  // parent is at x = 10.
  Ref<Probe> inWorld = Object::Instantiate(probe, parent->transform(), true);
  EXPECT_EQ(inWorld->transform()->position(), Vector3(1, 0, 0));

  // The given position and rotation replace those of the original. A turn of 90 degrees about y
  // takes forward from +z to +x.
  Ref<GameObject> placed = Object::Instantiate(root, Vector3(0, 5, 0), engine::Quaternion::Euler(0, 90, 0));
  EXPECT_EQ(placed->transform()->position(), Vector3(0, 5, 0));
  EXPECT_EQ(placed->transform()->forward(), Vector3(1, 0, 0));
}

TEST_F(GameObjectTest, InstantiateOfAnInactiveObjectGivesAnInactiveCopy) {
  auto root = GameObject::Create("root");
  root->AddComponent<Probe>();
  root->SetActive(false);
  // The original was active when its Probe was added, so its own entries are cleared before the
  // copy is made.
  Journal::Take();
  auto copy = Object::Instantiate(root);
  EXPECT_FALSE(copy->activeSelf());
  // Being copied while inactive must not wake the copy. Awake is held back until SetActive(true),
  // and OnEnable follows it.
  EXPECT_TRUE(Journal::lines().empty());
  copy->SetActive(true);
  EXPECT_THAT(Journal::Take(), ::testing::ElementsAre("root(Clone).Awake", "root(Clone).OnEnable"));
}

TEST_F(GameObjectTest, InstantiateOfAMissingObjectThrows) {
  auto go = GameObject::Create("a");
  // go still refers to the destroyed object; Instantiate must detect this and throw instead of
  // returning an empty reference.
  Object::DestroyImmediate(go);
  EXPECT_THROW(Object::Instantiate(go), engine::rt::MissingReferenceException);
}

}  // namespace
