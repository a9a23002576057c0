/*
 * Builds auto-save targets in code and passes the manager's record through memory, so tests can
 * compare or alter its bytes. SetUp must come first, because the other members that work on the
 * scene use the manager it creates. Data and Restore are counterparts, while Text and Float3 build
 * expected pieces of such a record.
 */
#include "tests/savekit/SceneAutoSaveFixture.h"

#include <algorithm>
#include <cstring>

#include "engine/math/Color.h"
#include "engine/scene/Transform.h"
#include "savekit/SK7Reader.h"
#include "savekit/SK7Stream.h"
#include "savekit/SK7Writer.h"

namespace ludomat::savekit::testing {

void SceneAutoSaveFixture::SetUp() {
  SaveKitTest::SetUp();
  manager = engine::GameObject::Create("Manager")->AddComponent<SK7SceneAutoSave>();
}

engine::Ref<SK7AutoSaveTarget> SceneAutoSaveFixture::Target(const std::string& name, const std::string& id,
                                                            const engine::Ref<SK7AutoSaveTarget>& parent) {
  auto object = engine::GameObject::Create(name);
  if (parent.exists()) object->transform()->SetParent(parent->transform(), false);
  auto target = SK7AutoSaveTarget::AddTo(object, engine::Color(), false, false, id);
  // Registers at once under the given id, without waiting for a frame.
  manager->Register(target, id);
  return target;
}

Bytes SceneAutoSaveFixture::Data() {
  auto writer = SK7Writer::Create(SK7Settings::CtorLocation(kLocationMemory));
  manager->WriteObjects(*writer);
  // Writing has moved the position to the end, so it goes back before reading.
  writer->stream().SetPosition(0);
  return writer->stream().ReadAll();
}

void SceneAutoSaveFixture::Restore(const Bytes& data) {
  auto reader = SK7Reader::CreateFromBytes(data, SK7Settings::CtorLocation(kLocationMemory));
  manager->ReadObjects(*reader);
}

Bytes SceneAutoSaveFixture::Text(const std::string& text) {
  // Built in one go: GCC's -O2 bounds check misreads an insert after a one-byte vector.
  Bytes out(text.size() + 1);
  // One length byte leads the text: "Lid" becomes 03 4C 69 64.
  out[0] = static_cast<std::uint8_t>(text.size());
  std::copy(text.begin(), text.end(), out.begin() + 1);
  return out;
}

Bytes SceneAutoSaveFixture::Float3(float x, float y, float z) {
  Bytes out;
  for (float f : {x, y, z}) {
    std::uint32_t u = 0;
    // Copies the bit pattern, not the value: 1.0f becomes 00 00 80 3F.
    std::memcpy(&u, &f, 4);
    const Bytes le = Le32(static_cast<std::int32_t>(u));
    out.insert(out.end(), le.begin(), le.end());
  }
  return out;
}

}  // namespace ludomat::savekit::testing
