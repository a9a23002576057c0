#pragma once
// LudomatPrefs: the kit's preferences asset, a table of colours with display names. A
// state's (or transition's) ColorIndex picks its colour from the table; the on-screen GUI
// component tints state labels with it. The asset loads from the resources on first use
// (texts::kPrefsResourceName, a JSON asset); without one a fresh object with the default
// table is used. The table is shared: Colors and ColorNames hand out the arrays themselves.

#include <array>
#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "engine/scene/ScriptableObject.h"

namespace engine::rt {
class TypeRegistry;
}

namespace ludomat {

class LudomatPrefs : public engine::ScriptableObject {
 public:
  // Number of entries of a new object's tables.
  static constexpr int kColorCount = 24;
  static constexpr int kDefaultColorCount = 8;

  // ---- asset data, in declaration order ----
  std::vector<engine::Color> colors;
  std::vector<std::string> colorNames;

  // The default table: the eight default colours, then greys; their names, then empty
  // names.
  LudomatPrefs();
  LudomatPrefs(const LudomatPrefs& other) = default;

  // The loaded asset, or a new default object when the resources have none (or the
  // resource of that name is of another class); kept until the engine destroys it.
  static engine::Ref<LudomatPrefs> Instance();
  static std::vector<engine::Color>& Colors();
  static void setColors(std::vector<engine::Color> value);
  static std::vector<std::string>& ColorNames();
  static void setColorNames(std::vector<std::string> value);

  static const std::array<engine::Color, kDefaultColorCount>& DefaultColors();
  static const std::array<std::string, kDefaultColorCount>& DefaultColorNames();

  // Entries 0 to 7 back to the default colours and names; later entries are kept. Arrays
  // shorter than eight entries are lengthened to eight first.
  void ResetDefaultColors();

  // The table with every alpha at 0.5, built on first read; it follows later changes of
  // the table only through UpdateTranslucentColors or RefreshColors.
  static const std::vector<engine::Color>& TranslucentColors();
  static void UpdateTranslucentColors();
  static void RefreshColors();

  // Forgets the instance and the translucent table (engine reset).
  static void ResetStatics();
};

void RegisterLudomatPrefsType(engine::rt::TypeRegistry& reg);

}  // namespace ludomat
