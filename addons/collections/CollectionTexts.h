/*
 * Holds the texts the collection code shows to designers or writes to logs, as constants over
 * string literals. Some are complete sentences; others are pieces that a caller joins around a
 * count or a name, so their edge spaces and quote marks are part of the message. The lookup and
 * set-up code picks its array-list or hash-table wording from the matching pairs below, while the
 * registration helpers take the namespaces, categories, sections and tooltips.
 */
#pragma once
// Fixed texts of the collections add-on: the proxies' type words and messages, the proxy
// lookup's messages, and the messages of the array-list and hash-table actions.

#include <string_view>

namespace ludomat::collections::texts {

// An inline constexpr variable is one object across the translation units that include the header,
// and the literal it views lives for the whole program, so these views can be kept freely.
inline constexpr std::string_view kNamespace = "Ludomat";
// The action bases and the actions registered through ActionType go under this namespace.
inline constexpr std::string_view kActionsNamespace = "Ludomat.Actions";
// The category is set by the registration helper and does not depend on the action's base class.
inline constexpr std::string_view kArrayListCategory = "Quorrel/ArrayList";
inline constexpr std::string_view kHashTableCategory = "Quorrel/HashTable";

// Parameter tooltips and sections shared by the collection actions.
inline constexpr std::string_view kSetUpSection = "Set up";
inline constexpr std::string_view kDataSection = "Data";
// Given to the first output field of an action; the fields after it are registered without a
// section of their own.
inline constexpr std::string_view kResultSection = "Result";
// Default tooltip of the leading parameter; a registration can pass its own, as HashTableCreate
// does.
inline constexpr std::string_view kArrayListGameObjectTip = "The gameObject with the Ludomat ArrayList Proxy component";
inline constexpr std::string_view kHashTableGameObjectTip = "The gameObject with the Ludomat HashTable Proxy component";
inline constexpr std::string_view kArrayListReferenceTip =
    "Author defined Reference of the Ludomat ArrayList Proxy component (necessary if several component coexists on "
    "the same GameObject)";
inline constexpr std::string_view kHashTableReferenceTip =
    "Author defined Reference of the Ludomat HashTable Proxy component (necessary if several component coexists on "
    "the same GameObject)";

// The same sentence stands in kIntToByteTip of CollectionActionTexts.h. Both headers share this
// namespace, so the names must stay different, and a change of wording here does not reach the
// other.
inline constexpr std::string_view kConvertIntToByteTip =
    "Ints can be stored as bytes, useful when serializing over network for efficiency";
inline constexpr std::string_view kFailureEventTip =
    "The event to trigger if the action fails ( likely and index is out of range exception)";

// ---- proxies ----------------------------------------------------------------------------
// The hash-table prefill ran out of values before it ran out of keys.
inline constexpr std::string_view kPrefillShortLead = "HashTable proxy prefill: ";
// Starts and ends with a space so that a count fits on either side. With 3 keys and 2 values the
// pieces read \"HashTable proxy prefill: 3 keys but only 2 values; the keys without a value are
// left out\".
inline constexpr std::string_view kPrefillShortKeys = " keys but only ";
inline constexpr std::string_view kPrefillShortValues = " values; the keys without a value are left out";
// An announced value that does not fit its type word's slot of the event data.
inline constexpr std::string_view kSlotMismatchLead = "ArrayList proxy event: the value does not fit the ";
// Begins with a space because the type word goes between this piece and the lead.
inline constexpr std::string_view kSlotMismatchTail = " slot of the event data; the slot is left as it was";
// A proxy used before it woke (its collection is not made yet).
inline constexpr std::string_view kNoCollectionYet = "Object reference not set to an instance of an object.";

// ---- proxy lookup -----------------------------------------------------------------------
inline constexpr std::string_view kLookupMissingObject = "Collection proxy lookup: the GameObject is missing";
// Opens with the quote that closes the one at the end of the no-match prefixes. For the reference
// \"enemies\" the lookup writes \"ArrayList Proxy with reference 'enemies' not found on this
// GameObject\".
inline constexpr std::string_view kLookupNoMatchSuffix = "' not found on this GameObject";

// Logged before the search among several proxies, which still goes on, so it can appear although a
// proxy is found.
inline constexpr std::string_view kArrayListNeedsReference =
    "Several ArrayList Proxies coexist on the same GameObject: a reference is needed to tell them apart";
inline constexpr std::string_view kArrayListNoMatchPrefix = "ArrayList Proxy with reference '";
// A whole sentence, used without the suffix above; it names neither reference.
inline constexpr std::string_view kArrayListSingleMismatch =
    "The ArrayList Proxy on this GameObject has another reference than the one asked for";
// Belongs to the lookup, also when several proxies exist and none has the empty reference asked
// for.
inline constexpr std::string_view kArrayListNotFound = "ArrayList Proxy not found on this GameObject";
// Belongs to IsProxyValid, which tests the stored proxy later, so it points to a set-up that
// stored none.
inline constexpr std::string_view kArrayListMissingProxy = "ArrayList proxy is missing";
inline constexpr std::string_view kArrayListMissingList = "ArrayList proxy has no list (it has not woken yet)";

inline constexpr std::string_view kHashTableNeedsReference =
    "Several HashTable Proxies coexist on the same GameObject: a reference is needed to tell them apart";
// Ends in an open quote, so it has to be followed by the reference and the common suffix.
inline constexpr std::string_view kHashTableNoMatchPrefix = "HashTable Proxy with reference '";
inline constexpr std::string_view kHashTableSingleMismatch =
    "The HashTable Proxy on this GameObject has another reference than the one asked for";
inline constexpr std::string_view kHashTableNotFound = "HashTable Proxy not found on this GameObject";
inline constexpr std::string_view kHashTableMissingProxy = "HashTable proxy is missing";
// Tells a proxy that exists but has no table from one that is missing; an empty table does not
// cause it.
inline constexpr std::string_view kHashTableMissingTable = "HashTable proxy has no table (it has not woken yet)";

// ---- array-list actions -----------------------------------------------------------------
inline constexpr std::string_view kAddFailed = "The ArrayList Proxy component could not be added";
// Written to the engine's error log by HashTableCreate when adding the component yields nothing.
inline constexpr std::string_view kHashTableAddFailed = "The HashTable Proxy component could not be added";
inline constexpr std::string_view kCopyStartOutOfRange = "ArrayListCopyTo: the start index is out of range";
inline constexpr std::string_view kCopyNegativeCount = "ArrayListCopyTo: the count must not be negative";
// Ends in a space, ready for the count to follow.
inline constexpr std::string_view kConcatCountLead = "ArrayListConcat: count ";
inline constexpr std::string_view kCannotStoreItem = "The item could not be stored in the result variable";
// Names its action, unlike the general text above it.
inline constexpr std::string_view kCannotStore = "ArrayListGetRandom: the item could not be stored in the variable";
inline constexpr std::string_view kIndexOfWholeList = "ArrayListIndexOf: no start index, searching the whole list";
inline constexpr std::string_view kSearchStartOutOfRange = "The start index is out of range of the list";
inline constexpr std::string_view kSearchStartAndCountOutOfRange =
    "The start index and the count are out of range of the list";
inline constexpr std::string_view kRelativeOfEmptyList = "ArrayListGetRelative: the list is empty";
// SendEmptiness logs this for a missing proxy and also for a proxy whose collection is not made
// yet, for both kinds.
inline constexpr std::string_view kNoProxyFound = "No proxy found: nothing to test";

}  // namespace ludomat::collections::texts
