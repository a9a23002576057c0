/*
 * Keeps one shared colour table and a half-transparent copy of it in a function-local static. The
 * static accessors reach the table through Instance, which loads or creates the object on demand,
 * so no set-up call is needed before them. The copy is built on its first read and is not tied to
 * the table afterwards: code that edits colours has to call RefreshColors for the copy to match.
 */
#include "hosting/LudomatPrefs.h"

#include <optional>

#include "engine/runtime/TypeBuilder.h"
#include "engine/runtime/TypeRegistry.h"
#include "engine/scene/Resources.h"
#include "hosting/HostingTexts.h"
#include "hosting/SceneJsonAsset.h"

namespace ludomat {
namespace {

constexpr engine::Color kGrey{0.5f, 0.5f, 0.5f, 1.0f};

// Dividing as float matters, since integer division would turn every channel below 255 into 0; 139
// becomes about 0.545.
constexpr engine::Color Rgb(int r, int g, int b) {
  return {static_cast<float>(r) / 255.0f, static_cast<float>(g) / 255.0f, static_cast<float>(b) / 255.0f, 1.0f};
}

struct PrefsStatics {
  engine::Ref<LudomatPrefs> instance;
  // Empty means not built yet, which differs from a built copy of a table without entries; the
  // latter is not rebuilt on each read.
  std::optional<std::vector<engine::Color>> translucentColors;
};

PrefsStatics& S() {
  static PrefsStatics statics;
  return statics;
}

}  // namespace

const std::array<engine::Color, LudomatPrefs::kDefaultColorCount>& LudomatPrefs::DefaultColors() {
  static const std::array<engine::Color, kDefaultColorCount> colors = {
      kGrey,           Rgb(139, 171, 240), Rgb(62, 194, 176), Rgb(110, 194, 62),
      Rgb(255, 223, 48), Rgb(255, 141, 48), Rgb(194, 62, 64),  Rgb(139, 62, 194)};
  return colors;
}

const std::array<std::string, LudomatPrefs::kDefaultColorCount>& LudomatPrefs::DefaultColorNames() {
  static const std::array<std::string, kDefaultColorCount> names = [] {
    std::array<std::string, kDefaultColorCount> out;
    for (int i = 0; i < kDefaultColorCount; ++i) out[i] = std::string(texts::kDefaultColorNames[i]);
    return out;
  }();
  return names;
}

LudomatPrefs::LudomatPrefs() : colors(kColorCount, kGrey), colorNames(kColorCount) {
  for (int i = 0; i < kDefaultColorCount; ++i) {
    colors[i] = DefaultColors()[i];
    colorNames[i] = DefaultColorNames()[i];
  }
}

engine::Ref<LudomatPrefs> LudomatPrefs::Instance() {
  auto& s = S();
  if (!s.instance.exists()) {
    // Resources lose the JSON loader with every reset; it comes back before the lookup.
    InstallJsonAssetLoader();
    s.instance = engine::Resources::Load(texts::kPrefsResourceName).as<LudomatPrefs>();
    if (!s.instance.exists()) s.instance = engine::ScriptableObject::CreateInstance<LudomatPrefs>();
  }
  return s.instance;
}

std::vector<engine::Color>& LudomatPrefs::Colors() { return Instance()->colors; }
// The array is replaced whole at whatever length it has, and colorNames is not resized to match.
void LudomatPrefs::setColors(std::vector<engine::Color> value) { Instance()->colors = std::move(value); }
std::vector<std::string>& LudomatPrefs::ColorNames() { return Instance()->colorNames; }
void LudomatPrefs::setColorNames(std::vector<std::string> value) { Instance()->colorNames = std::move(value); }

void LudomatPrefs::ResetDefaultColors() {
  // Only lengthens: 3 entries become 8 and 24 stay 24, so the loop's indices 0 to 7 are valid in
  // both arrays.
  if (colors.size() < kDefaultColorCount) colors.resize(kDefaultColorCount);
  if (colorNames.size() < kDefaultColorCount) colorNames.resize(kDefaultColorCount);
  for (int i = 0; i < kDefaultColorCount; ++i) {
    colors[i] = DefaultColors()[i];
    colorNames[i] = DefaultColorNames()[i];
  }
}

const std::vector<engine::Color>& LudomatPrefs::TranslucentColors() {
  if (!S().translucentColors) UpdateTranslucentColors();
  return *S().translucentColors;
}

// The source alpha is replaced, not scaled, so entries with alpha 1 and 0.2 both end at 0.5. A
// rebuild invalidates iterators into the earlier copy.
void LudomatPrefs::UpdateTranslucentColors() {
  const auto& table = Colors();
  std::vector<engine::Color> translucent;
  translucent.reserve(table.size());
  for (const auto& c : table) translucent.emplace_back(c.r, c.g, c.b, 0.5f);
  S().translucentColors = std::move(translucent);
}

void LudomatPrefs::RefreshColors() { UpdateTranslucentColors(); }

// References handed out by TranslucentColors must not be used after this; the next read loads and
// builds anew.
void LudomatPrefs::ResetStatics() {
  S().instance.reset();
  S().translucentColors.reset();
}

void RegisterLudomatPrefsType(engine::rt::TypeRegistry& reg) {
  reg.type<LudomatPrefs>(texts::kKitNamespace, "LudomatPrefs")
      .base<engine::ScriptableObject>()
      .field("colors", &LudomatPrefs::colors)
      .field("colorNames", &LudomatPrefs::colorNames);
}

}  // namespace ludomat
