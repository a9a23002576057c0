#pragma once
// Fixed texts of the statistics, game-object, mesh, screen and text actions of the array
// list and of the hash-table editing and reading actions (beside CollectionTexts.h, which
// holds those of the proxies, the lookup and the other families).

#include <string_view>

namespace ludomat::collections::texts {

inline constexpr std::string_view kEveryFrameTip = "Performs every frame. WARNING, it could be affecting performances.";
inline constexpr std::string_view kHashTableActionReferenceTip =
    "Author defined Reference of the Ludomat HashTable Proxy component ( necessary if several component coexists on "
    "the same GameObject";
inline constexpr std::string_view kIntToByteTip =
    "Ints can be stored as bytes, useful when serializing over network for efficiency";
// The extremes' error check: a result variable of a kind they cannot measure.
inline constexpr std::string_view kUnsupportedKindPrefix = "A result variable of the kind ";
inline constexpr std::string_view kUnsupportedKindSuffix =
    " is not supported: use Float, Int, Vector2, Vector3, Rect, GameObject or String";
inline constexpr std::string_view kExtremeOfEmptyList = "The arrayList is empty: there is no extreme value to store";

}  // namespace ludomat::collections::texts
