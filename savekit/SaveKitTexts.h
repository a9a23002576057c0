/*
 * Holds the constant words and messages that the save kit parses, stores or logs. The tables turn
 * words of a path into numbers, with several spellings sharing one number. Some texts become part
 * of stored data, such as record tag suffixes and scene labels, so changing them affects stores
 * that already exist; the error texts can be reworded freely as long as their joints and
 * placeholders remain. Everything is inline constexpr, so including files share one object of
 * each, and the views point at literals that live as long as the program.
 */
#pragma once
// The save kit's fixed texts: path parameter names and value words, separators, file and
// resource names, suffixes and the texts of its error logs.

#include <iterator>
#include <string_view>

namespace ludomat::savekit::texts {

// The namespace of the kit's registered types.
inline constexpr std::string_view kNamespace = "Stowkeep";

// --- paths ------------------------------------------------------------------------------
inline constexpr std::string_view kSeparator = "/";
// What other parts put between a path and a tag: "?" and the tag parameter's name and "=".
inline constexpr std::string_view kTagIntroducer = "?tag=";

// Parameter names, lower case (a given name is lower-cased before the lookup), with the
// parameter number each selects.
struct ParameterName {
  // Must be in lower case: the given name is lowered before the lookup, so an entry with a capital
  // would not match.
  std::string_view name;
  // Shared by aliases: webfile, webfilename and filename all select 7.
  int number;
};
// The "tag" entry here and the name inside kTagIntroducer have to agree: "a.sk7" joined with the
// introducer and "hp" gives "a.sk7?tag=hp", which needs this entry to be understood.
inline constexpr ParameterName kParameterNames[] = {
    {"tag", 0},           {"encrypt", 1},           {"encryptiontype", 2}, {"cipher", 2},
    {"location", 3},      {"password", 4},          {"encryptionpassword", 4},
    {"webuser", 5},       {"webusername", 5},       {"webpass", 6},        {"webpassword", 6},
    {"webfile", 7},       {"webfilename", 7},       {"filename", 7},       {"savenormals", 8},
    {"saveuv", 9},        {"saveuv2", 10},          {"savetangents", 11},  {"version", 12},
};

// Lower case, unlike kActiveTrue and kActiveFalse, which belong to the scene record; the two pairs
// are not interchangeable in a case-sensitive comparison.
inline constexpr std::string_view kFalseWord = "false";
inline constexpr std::string_view kTrueWord = "true";

// Pairs an accepted word with the setting value it stands for; several words may give the same
// value, as "password" and "aes" both give 0. The writer's header marker depends on the encryption
// value: 0 gives the cipher marker, anything else the scrambler marker.
struct ValueWord {
  std::string_view word;
  int value;
};
// Encryption types: 0 the password cipher, 1 the XOR scrambler.
inline constexpr ValueWord kEncryptionTypeWords[] = {{"password", 0}, {"aes", 0}, {"xor", 1}, {"scramble", 1}};
// Locations: 0 player preferences, 1 file, 2 read-only resource, 3 memory.
inline constexpr ValueWord kLocationWords[] = {
    {"playerprefs", 0}, {"prefs", 0},     {"preferences", 0}, {"file", 1}, {"disk", 1},
    {"resource", 2},    {"resources", 2}, {"memory", 3},      {"ram", 3},
};

// Loading knows both JPG spellings, while kImageNotPng says that saving produces PNG only.
inline constexpr std::string_view kImageExtensions[] = {".png", ".jpg", ".jpeg"};

// --- defaults ---------------------------------------------------------------------------
inline constexpr std::string_view kWindowsFolder = "Stowkeep";
// A constant separate from kWindowsFolder though the text is the same, so a change to one does not
// reach the other.
inline constexpr std::string_view kMacFolder = "Stowkeep";
inline constexpr std::string_view kDefaultWebFilename = "stowkeep.sk7";
// The initializer object among the engine's resources.
inline constexpr std::string_view kInitializerResource = "Stowkeep/SK7Initializer";

// --- stores -----------------------------------------------------------------------------
inline constexpr std::string_view kTemporarySuffix = ".sk7tmp";
// kResourceExtensionWrong spells this extension out in its text, so change both together.
inline constexpr std::string_view kResourceExtension = ".bytes";

// --- errors -----------------------------------------------------------------------------
inline constexpr std::string_view kFormatError = "Stowkeep: the store is not in the save record format";
inline constexpr std::string_view kEndOfData = "Stowkeep: the store ends inside a record";
inline constexpr std::string_view kPathHoldsNul = "Stowkeep: a path may not hold a NUL character";
// Ends with a colon and a space so that the path can be joined on directly. The other texts with
// this ending work the same way, and the space must stay.
inline constexpr std::string_view kTooManyQuestionMarks = "Stowkeep: a path may hold one \"?\" only, so no parameter was applied: ";
inline constexpr std::string_view kOddParameterCount = "Stowkeep: a path parameter has no value: ";
inline constexpr std::string_view kUnknownParameter = "Stowkeep: unknown path parameter: ";
// {0} is the place of the parameter's name and {1} that of the value given. For encrypt=maybe the
// text reads "path parameter encrypt takes true or false, not maybe".
inline constexpr std::string_view kNotTrueOrFalse = "Stowkeep: path parameter {0} takes true or false, not {1}";
// Lists the words of kEncryptionTypeWords by hand, so a word added there should be added here too.
// It has no {1}: the value given is not repeated.
inline constexpr std::string_view kBadEncryptionType = "Stowkeep: path parameter {0} takes password, aes, xor or scramble";
inline constexpr std::string_view kBadLocation = "Stowkeep: path parameter {0} does not know the location {1}";
// The fallback it names is location 0 in kLocationWords.
inline constexpr std::string_view kNoFilesOnPlatform =
    "Stowkeep: files are not available on this platform; player preferences are used instead";
inline constexpr std::string_view kResourceExtensionWrong = "Stowkeep: a resource store must end with .bytes: ";
inline constexpr std::string_view kResourceMissing = "Stowkeep: no text asset among the resources named ";
inline constexpr std::string_view kResourceReadOnly = "Stowkeep: resources are read only: ";
inline constexpr std::string_view kBadLocationCode = "Stowkeep: unknown save location ";
inline constexpr std::string_view kInitializerMissing = "Stowkeep: no initializer among the resources: ";

// Writer
inline constexpr std::string_view kHeaderNoHandler = "Stowkeep: no value-type handler, the record was not written";
// Starts with a space because the writer puts the full type name, or "null", directly before it.
inline constexpr std::string_view kCollectionNoHandlerAfter = " has no value-type handler";
// Forms one message with kWriteNoHandlerAfter around the type's name, as in "Stowkeep: cannot
// write null: it has no value-type handler".
inline constexpr std::string_view kWriteNoHandlerBefore = "Stowkeep: cannot write ";
inline constexpr std::string_view kWriteNoHandlerAfter = ": it has no value-type handler";
inline constexpr std::string_view kSaveNothingWritten = "Stowkeep: nothing was saved under the tag ";

// Reader
inline constexpr std::string_view kTagMissing = "Stowkeep: the store holds no record of the tag";
inline constexpr std::string_view kReadHandlerMissing = "Stowkeep: no value-type handler for the requested type";
// Concerns the collection code: a record of a single value has none, so finding one means that the
// record holds a collection.
inline constexpr std::string_view kSingleExpected = "Stowkeep: a single value was asked for, the record holds a collection";
inline constexpr std::string_view kCollectionExpected = "Stowkeep: the record's collection differs from the one asked for";
inline constexpr std::string_view kKeyTypeDiffers = "Stowkeep: the record's key type differs from the one asked for";
inline constexpr std::string_view kValueTypeDiffers = "Stowkeep: the record's value type differs from the one asked for";
inline constexpr std::string_view kReadNoHandlerBefore = "Stowkeep: cannot read ";
inline constexpr std::string_view kReadNoHandlerAfter = ": it has no value-type handler";
// Followed by a number rather than a name, hence no colon at the end.
inline constexpr std::string_view kRankError = "Stowkeep: the array record has rank ";
inline constexpr std::string_view kUnknownLegacyCode = "Stowkeep: no value-type handler has the legacy code ";
// One text for both cases, below zero and too large: a count of 500 with 20 bytes left belongs
// here, as does -1.
inline constexpr std::string_view kNegativeCount = "Stowkeep: a count in the store is negative or larger than the bytes left";

// Encryption
inline constexpr std::string_view kNoEncryptionPassword =
    "Stowkeep: encryption needs a password; set EncryptionPassword in the settings or the path";
// With a padded block cipher, a wrong password usually shows up as broken padding after
// decryption, which is why the text speaks of the password and not of the padding.
inline constexpr std::string_view kBadPadding = "Stowkeep: the encrypted value cannot be decrypted (wrong password or scheme)";
inline constexpr std::string_view kCipherFailed = "Stowkeep: the cipher failed";
// These are the three AES key lengths, 128, 192 and 256 bits; the IV is one 16-byte AES block
// whichever key is used.
inline constexpr std::string_view kBadCipherKey = "Stowkeep: the cipher needs a 16, 24 or 32 byte key and a 16 byte IV";

// Spreadsheets
inline constexpr std::string_view kSheetSeparator = ",";
inline constexpr std::string_view kSheetLineEnd = "\n";
inline constexpr std::string_view kSheetQuote = "\"";
// By the CSV convention a quote inside a quoted cell is doubled, so a"b is written as "a""b".
inline constexpr std::string_view kSheetDoubledQuote = "\"\"";
inline constexpr std::string_view kSheetRowOpen = "[";
inline constexpr std::string_view kSheetClose = "]";
inline constexpr std::string_view kSheetEmptyRow = "[EMPTY ROW]";
inline constexpr std::string_view kSheetNoValue = "Stowkeep: a spreadsheet cell needs a value";
inline constexpr std::string_view kSheetNegativeIndex = "Stowkeep: spreadsheet rows and columns start at 0";

// File operations
inline constexpr std::string_view kListNoFolders = "Stowkeep: player preferences and resources have no folders to list";
// The final "/" is what marks a path as a folder; without it the text says which folder is listed
// instead.
inline constexpr std::string_view kListNotAFolder = "Stowkeep: listing needs a folder path (ending with /); the store's folder is listed";
inline constexpr std::string_view kPrefsNoFolders = "Stowkeep: player preferences have no folders";
// For an empty path nothing follows the colon.
inline constexpr std::string_view kRefuseRootDelete = "Stowkeep: refusing to delete an empty path or a file-system root: ";
// The same text as the first entry of kImageExtensions.
inline constexpr std::string_view kPngExtension = ".png";
inline constexpr std::string_view kImageNotPng = "Stowkeep: images are saved as PNG; the path should end with .png: ";
inline constexpr std::string_view kImageOnWeb = "Stowkeep: images cannot be loaded from storage on the web players";
inline constexpr std::string_view kNotAnImagePath = "Stowkeep: the path does not name a PNG or JPG image: ";
// Audio loads: the first extension is not read on the desktop players, the second not on
// the phones; the clip is always requested from a local file address.
inline constexpr std::string_view kAudioExtensions[] = {".mp3", ".ogg"};
inline constexpr std::string_view kAudioFilePrefix = "file://";
inline constexpr std::string_view kAudioOnWeb = "Stowkeep: audio cannot be loaded from storage on the web players";
// Names the format of the first entry of kAudioExtensions, and the next text that of the second,
// so the order of that array and these two texts belong together.
inline constexpr std::string_view kAudioNotOnDesktop = "Stowkeep: MP3 audio cannot be loaded on the desktop players: ";
inline constexpr std::string_view kAudioNotOnPhone = "Stowkeep: Ogg audio cannot be loaded on the phones: ";
inline constexpr std::string_view kAudioTimedOut = "Stowkeep: the audio file did not arrive in time: ";
inline constexpr std::string_view kRenameTargetExists = "Stowkeep: cannot rename onto an existing store: ";

// Handlers
inline constexpr std::string_view kTypeReadBefore = "Stowkeep: values of ";
// Joined after kTypeReadBefore and a type name. The Into pair below has the same opening but is
// about filling an object that already exists.
inline constexpr std::string_view kTypeReadAfter = " cannot be read as new objects";
inline constexpr std::string_view kTypeReadIntoBefore = "Stowkeep: values of ";
inline constexpr std::string_view kTypeReadIntoAfter = " cannot be read into an existing object";
inline constexpr std::string_view kDecimalInvalid = "Stowkeep: the stored decimal has invalid flags";
inline constexpr std::string_view kMeshColliderNoMesh = "Stowkeep: the mesh collider has no mesh";
inline constexpr std::string_view kMaterialNoShader = "Stowkeep: the material has no shader";
inline constexpr std::string_view kTextureNotPng = "Stowkeep: the texture cannot be encoded as PNG";
inline constexpr std::string_view kStoredImageNotPng = "Stowkeep: the stored image is not a readable PNG";
inline constexpr std::string_view kAudioClipTooLong = "Stowkeep: the stored audio clip holds more samples than the store";

// The shader of a material read without a target.
inline constexpr std::string_view kDefaultShader = "Standard";
// The texture properties a material's data holds, in this order; the 14th is the engine's
// main texture.
inline constexpr std::string_view kMaterialTextureProperties[] = {
    "_BumpMap",     "_DetailAlbedoMap", "_DetailMask",  "_DetailNormalMap", "_EmissionMap",
    "_MetallicGlossMap", "_OcclusionMap", "_ParallaxMap", "_SpecGlossMap", "_Cube",
    "_DecalTex",    "_Detail",          "_LightMap",    "_MainTex",         "_ShadowTex",
    "_FalloffTex",  "_ReflectionTex",   "_Illum",       "_Ramp",            "_NoiseTex",
    "_MaskTex",     "_SplatMap",        "_Control",     "_SecondTex",       "_ThirdTex",
};
// Stops the build when an entry is added, removed or moved across the main texture, which is at
// index 13 and therefore the 14th. Swapping two other names passes this check, yet it changes
// which texture belongs to which place in the data.
static_assert(std::size(kMaterialTextureProperties) == 25 && kMaterialTextureProperties[13] == "_MainTex");

// Tag index text form
inline constexpr std::string_view kIndexEntry = "tag ";
// The spaces are part of these texts, so values can be joined straight between them, as in "tag hp
// record 0 header 8 next 25".
inline constexpr std::string_view kIndexRecord = " record ";
inline constexpr std::string_view kIndexHeader = " header ";
inline constexpr std::string_view kIndexNext = " next ";

// Loaded data
inline constexpr std::string_view kDataTagMissing = "Stowkeep: the loaded data holds no value of the tag";


// --- auto-save --------------------------------------------------------------------------
// Object auto-save: the default store and the suffixes of the eight items' record tags.
inline constexpr std::string_view kAutoSaveDefaultPath = "autosave.sk7";
// These suffixes end up in record tags, so after a change the records of existing stores are no
// longer found under the new tag.
inline constexpr std::string_view kAutoSavePositionSuffix = "_position";
inline constexpr std::string_view kAutoSaveRotationSuffix = "_rotation";
inline constexpr std::string_view kAutoSaveScaleSuffix = "_scale";
// Also the beginning of kAutoSaveMeshColliderSuffix, so tags have to be compared whole: one ending
// in "_mesh" is a prefix of the matching "_meshcollider" tag.
inline constexpr std::string_view kAutoSaveMeshSuffix = "_mesh";
inline constexpr std::string_view kAutoSaveSphereSuffix = "_spherecollider";
inline constexpr std::string_view kAutoSaveBoxSuffix = "_boxcollider";
inline constexpr std::string_view kAutoSaveCapsuleSuffix = "_capsulecollider";
inline constexpr std::string_view kAutoSaveMeshColliderSuffix = "_meshcollider";

// Scene auto-save: the default store and record tag, the five property labels, the two
// body markers of a member block and the end marker of the object blocks.
inline constexpr std::string_view kSceneAutoSaveDefaultPath = "sceneautosave.sk7";
// Changing it leaves scene records saved under the old default tag unfound.
inline constexpr std::string_view kSceneAutoSaveDefaultTag = "SceneAutoSave";
// The five labels are stored in the scene record as text, so their spelling and capitals are part
// of the format.
inline constexpr std::string_view kParentLabel = "Parent";
inline constexpr std::string_view kActiveLabel = "Active";
inline constexpr std::string_view kNameLabel = "Name";
inline constexpr std::string_view kTagLabel = "Tag";
inline constexpr std::string_view kLayerLabel = "Layer";
// Tells a block whose body is one value from a block whose body is a list of members, which
// kMembersMarker announces.
inline constexpr std::string_view kValueMarker = "value";
inline constexpr std::string_view kMembersMarker = "members";
// This is the four-letter word as text, not a null value or an empty string.
inline constexpr std::string_view kEndMarker = "null";
inline constexpr std::string_view kActiveTrue = "True";
inline constexpr std::string_view kActiveFalse = "False";
// The id text of a new globally unique identifier: base64 made safe for paths and keys.
struct IdReplacement {
  // The text to look for; it is replaced by the one in to.
  std::string_view from;
  std::string_view to;
};
// "a/b+" becomes "a_b-". The slash has to go because it is also kSeparator and would split a path.
// No replacement brings back a character that another entry looks for, so the order of the entries
// does not matter.
inline constexpr IdReplacement kIdReplacements[] = {{"/", "_"}, {"+", "-"}, {"=", ""}};

// Scene record errors: the restore is refused and the scene stays as it was.
inline constexpr std::string_view kSceneBlockOvershoots =
    "Stowkeep: a block of the scene record does not fit inside the block that holds it: ";
inline constexpr std::string_view kSceneTooDeep = "Stowkeep: the blocks of the scene record nest too deeply: ";
// Covers a mismatch in either direction, data shorter than its block or longer.
inline constexpr std::string_view kSceneValueSize = "Stowkeep: the value data of a scene record block does not fill its block: ";
inline constexpr std::string_view kSceneRestoreFailed = "Stowkeep: the scene record was not restored, the scene is unchanged: ";
// A complete sentence, unlike its neighbours, so nothing is joined to it.
inline constexpr std::string_view kSceneNotAManager = "Stowkeep: the scene record handler writes scene auto-save managers only";
// Scene record blocks that are passed over (the rest of the record is restored).
inline constexpr std::string_view kSceneUnknownMarker = "Stowkeep: a scene record block has an unknown marker and is skipped: ";
// Unlike kSceneRestoreFailed, this affects a single member only.
inline constexpr std::string_view kSceneUnknownMember = "Stowkeep: the scene record names a member the target does not have, skipped: ";
inline constexpr std::string_view kSceneNoHandler = "Stowkeep: no value-type handler for a block of the scene record, skipped: ";
inline constexpr std::string_view kSceneUndefinedTag = "Stowkeep: the scene record names a tag the project does not define: ";

}  // namespace ludomat::savekit::texts
