/*
 * Holds string views over literals, which stay valid for the whole run and are copied into
 * std::string where an argument table needs its own key. Three vocabularies meet here: keys that
 * label an argument, type and method words that say what a tween does, and message names that
 * carry its callbacks back to the bridge. Some words serve more than one vocabulary through an
 * alias, so changing one constant can change several meanings at once. The list of type words also
 * depends on its order.
 */
#pragma once
// The tween engine's fixed texts: argument keys, type and method words, routine names and
// log messages. Every part of the engine (launch, component, generators, follow and
// control operations, the tween actions) uses these, so each text is written once.

#include <string_view>

namespace ludomat::tween::texts {

// --- argument keys --------------------------------------------------------------------
inline constexpr std::string_view kId = "id";
inline constexpr std::string_view kTarget = "target";
inline constexpr std::string_view kType = "type";
inline constexpr std::string_view kMethod = "method";
// Tween actions write their id parameter under this key, not under `id`; a parameter that is not
// given is written as an empty text.
inline constexpr std::string_view kName = "name";
// Tween actions write either this or `speed`, not both: with speed 5 and time 2 given, the table
// holds speed 5 and no time. With neither given, time is written as 1.
inline constexpr std::string_view kTime = "time";
inline constexpr std::string_view kDelay = "delay";
// Tween actions box the enumeration value here. Ease names given as text ignore letter case, so
// `easeoutexpo` means kind 16.
inline constexpr std::string_view kEaseType = "easetype";
// Tween actions write this entry even when the loop kind is None, so their tables state the choice
// instead of leaving it out.
inline constexpr std::string_view kLoopType = "looptype";
inline constexpr std::string_view kSpace = "space";
inline constexpr std::string_view kIsLocal = "islocal";
// Tween actions store true here only when their realTime parameter is given and holds true;
// otherwise they store false.
inline constexpr std::string_view kRealTime = "realtime";
inline constexpr std::string_view kColorProperty = "colorproperty";
// The value under a callback key is a method name given as text; kCallbackNotText is the message
// for anything else.
inline constexpr std::string_view kOnStart = "onstart";
inline constexpr std::string_view kOnUpdate = "onupdate";
inline constexpr std::string_view kOnComplete = "oncomplete";
// Callback receiver keys are the callback key followed by kTarget, argument keys the
// callback key followed by kParams.
inline constexpr std::string_view kParams = "params";
// The six joined keys from here on are separate literals, so the compiler does not tie them to
// their parts: renaming `onstart` or a suffix means editing the matching lines here too.
inline constexpr std::string_view kOnStartTarget = "onstarttarget";
inline constexpr std::string_view kOnUpdateTarget = "onupdatetarget";
inline constexpr std::string_view kOnCompleteTarget = "oncompletetarget";
// Tween actions put the entry's id here. It comes back as the callback's argument and lets a
// bridge tell its own tween from others on the same object.
inline constexpr std::string_view kOnStartParams = "onstartparams";
inline constexpr std::string_view kOnUpdateParams = "onupdateparams";
inline constexpr std::string_view kOnCompleteParams = "oncompleteparams";
inline constexpr std::string_view kIsChild = "ischild";
inline constexpr std::string_view kSpeed = "speed";
inline constexpr std::string_view kAmount = "amount";
// Also serves as kMethodPosition, so a new spelling changes the method word as well; kRotation is
// shared in the same way.
inline constexpr std::string_view kPosition = "position";
inline constexpr std::string_view kRotation = "rotation";
// Has three roles: argument key, type word and method word. A new spelling would also change the
// type text that selects scale tweens, and the separate `scale` literal in kTweenKindFilterNames
// would have to follow.
inline constexpr std::string_view kScale = "scale";
// The axis names x, y and z are spelled the same, but they are values stored under `axis`, not
// keys.
inline constexpr std::string_view kX = "x";
inline constexpr std::string_view kY = "y";
inline constexpr std::string_view kZ = "z";
inline constexpr std::string_view kLookTarget = "looktarget";
inline constexpr std::string_view kOrientToPath = "orienttopath";
inline constexpr std::string_view kLookTime = "looktime";
// AxisText supplies the value: `y` for TweenAxis::Y, and an empty text rather than `none` for no
// restriction.
inline constexpr std::string_view kAxis = "axis";
inline constexpr std::string_view kUp = "up";
inline constexpr std::string_view kPath = "path";
inline constexpr std::string_view kMoveToPath = "movetopath";
inline constexpr std::string_view kLookAhead = "lookahead";
inline constexpr std::string_view kIncludeChildren = "includechildren";
// Like kScale, this is an argument key, a type word and a method word at once.
inline constexpr std::string_view kColor = "color";
inline constexpr std::string_view kR = "r";
inline constexpr std::string_view kG = "g";
inline constexpr std::string_view kB = "b";
inline constexpr std::string_view kA = "a";
inline constexpr std::string_view kAlpha = "alpha";
inline constexpr std::string_view kVolume = "volume";
inline constexpr std::string_view kPitch = "pitch";
inline constexpr std::string_view kAudioSource = "audiosource";
inline constexpr std::string_view kAudioClip = "audioclip";
inline constexpr std::string_view kFrom = "from";
// Also the method word kMethodTo, so the end value's key and the method share one spelling.
inline constexpr std::string_view kTo = "to";

// --- type words -----------------------------------------------------------------------
// No type word is the beginning of another type's joined type and method words, so a
// type text selects the tweens of one type when stopping and counting by type.
inline constexpr std::string_view kTypeValue = "value";
inline constexpr std::string_view kTypeColor = kColor;
inline constexpr std::string_view kTypeAudio = "audio";
// Joined with the method word `to` this gives `moveto`, which begins with `move` and with no other
// type word. Adding a type `mo` would break that rule, because stopping `mo` would also match
// `moveto`.
inline constexpr std::string_view kTypeMove = "move";
inline constexpr std::string_view kTypeScale = kScale;
// Differs from kRotation: `rotate` is the type, `rotation` an argument key and method word.
// Neither is the beginning of the other.
inline constexpr std::string_view kTypeRotate = "rotate";
inline constexpr std::string_view kTypeShake = "shake";
inline constexpr std::string_view kTypePunch = "punch";
inline constexpr std::string_view kTypeLook = "look";
// Last in both lists, but with different numbers: index 9 in kTypeWords and 10 in TweenKindFilter,
// where member 0 is All. A new type word needs a place in both.
inline constexpr std::string_view kTypeSound = "sound";
// In switch-table order (value 0 ... sound 9).
inline constexpr std::string_view kTypeWords[] = {kTypeValue,  kTypeColor, kTypeAudio, kTypeMove, kTypeScale,
                                                  kTypeRotate, kTypeShake, kTypePunch, kTypeLook, kTypeSound};

// --- method words ---------------------------------------------------------------------
inline constexpr std::string_view kMethodFloat = "float";
// The words float, vector2, vector3, color and rect correspond to the start values that kValueType
// lists.
inline constexpr std::string_view kMethodVector2 = "vector2";
inline constexpr std::string_view kMethodVector3 = "vector3";
inline constexpr std::string_view kMethodColor = kColor;
inline constexpr std::string_view kMethodRect = "rect";
inline constexpr std::string_view kMethodTo = kTo;
inline constexpr std::string_view kMethodBy = "by";
inline constexpr std::string_view kMethodAdd = "add";
inline constexpr std::string_view kMethodPosition = kPosition;
inline constexpr std::string_view kMethodRotation = kRotation;
inline constexpr std::string_view kMethodScale = kScale;

// --- routine names (coroutines started and stopped by name) ---------------------------
inline constexpr std::string_view kDelayRoutine = "KinetraDelayRoutine";
// A routine is found by this text, so the name it is registered under must be identical; a
// mismatch would show only at run time.
inline constexpr std::string_view kRestartRoutine = "KinetraRestartRoutine";

// --- camera fade and gizmo drawing ------------------------------------------------------
inline constexpr std::string_view kCameraFadeName = "Kinetra Camera Fade";
inline constexpr std::string_view kDrawGizmos = "gizmos";
// Handles draw only in the editor; kHandlesLine and kHandlesPath are the messages for segments
// skipped elsewhere.
inline constexpr std::string_view kDrawHandles = "handles";

// --- log messages ---------------------------------------------------------------------
inline constexpr std::string_view kOddPairs = "Kinetra: the argument pairs have an odd number of elements";
inline constexpr std::string_view kPairKeyNotText = "Kinetra: an argument key is not a text";
// Ends with a colon and a space so that the key can be appended. `Time` and `time` clash, since
// both become `time`.
inline constexpr std::string_view kDuplicateKey = "Kinetra: two argument keys are equal when lower-cased: ";
inline constexpr std::string_view kNoTarget = "Kinetra: a tween needs a target game object";
inline constexpr std::string_view kNoTable = "Kinetra: no registered argument table names this game object";
inline constexpr std::string_view kBadArgument = "Kinetra: the argument has a value of the wrong kind: ";
inline constexpr std::string_view kCallbackNotText = "Kinetra: a callback must name a method: ";
inline constexpr std::string_view kNoAudioSource = "Kinetra: the game object has no AudioSource to change";
inline constexpr std::string_view kNoLookTarget = "Kinetra: a look needs a look target";
// A single point gives no segment to travel along, hence the minimum of two.
inline constexpr std::string_view kShortPath = "Kinetra: a path needs at least two points";
inline constexpr std::string_view kNegativeFraction = "Kinetra: a fraction along a path must not be negative";
// The range leaves out Punch (32), which has an entry in kEaseNames but no curve.
inline constexpr std::string_view kNoEasing = "Kinetra: this tween needs an ease curve (an ease kind 0 to 31)";
// Zero is within the accepted range; negative, infinite and NaN times are outside it.
inline constexpr std::string_view kBadTime = "Kinetra: a tween time must be a finite number of seconds, 0 or more";
inline constexpr std::string_view kCameraFadeMissing = "Kinetra: there is no camera fade object to fade";
inline constexpr std::string_view kValueArguments = "Kinetra: a value tween needs onupdate, from and to";
inline constexpr std::string_view kValueType = "Kinetra: a value tween runs from a float, Vector2, Vector3, Color or Rect";
inline constexpr std::string_view kHandlesLine = "Kinetra: handles draw only in the editor (a line segment was skipped)";
inline constexpr std::string_view kHandlesPath = "Kinetra: handles draw only in the editor (a path segment was skipped)";
inline constexpr std::string_view kMissingPathPoint = "Kinetra: a path transform is missing";

// --- tween actions ----------------------------------------------------------------------
inline constexpr std::string_view kActionCategory = "Kinetra";
// The messages the event bridge receives: the tween actions name them as the start and
// completion callbacks, with the entry's id as argument.
inline constexpr std::string_view kBridgeStartMessage = "KinetraOnTweenStart";
// The same constant registers the bridge's handler and fills `oncomplete`, so the name sent and
// the name registered cannot drift apart. The start message works the same way.
inline constexpr std::string_view kBridgeCompleteMessage = "KinetraOnTweenComplete";
// Member 0 of the axis restriction and of the control actions' kind filter.
inline constexpr std::string_view kAxisNone = "none";
// Not a type word: no type and method words joined together begin with `all`, so used as a type
// text it would match nothing.
inline constexpr std::string_view kKindAll = "all";

// --- tween action tooltips shared by several actions -------------------------------------
inline constexpr std::string_view kTipId = "Kinetra ID. If set you can use Kinetra Stop action to stop it by its id.";
inline constexpr std::string_view kTipTime = "The time in seconds the animation will take to complete.";
inline constexpr std::string_view kTipDelay = "The time in seconds the animation will wait before beginning.";
inline constexpr std::string_view kTipSpeed =
    "Can be used instead of time to allow animation based on speed. When you define speed the time variable is "
    "ignored.";
inline constexpr std::string_view kTipSpace = "Whether to animate in local or world space.";
inline constexpr std::string_view kTipEaseType = "The shape of the easing curve applied to the animation.";
inline constexpr std::string_view kTipForEaseType = "For the shape of the easing curve applied to the animation.";
inline constexpr std::string_view kTipLoopType = "The type of loop to apply once the animation has completed.";
inline constexpr std::string_view kTipOrientToPath =
    "Whether or not the GameObject will orient to its direction of travel. False by default.";
inline constexpr std::string_view kTipLookAtObject = "A target object the GameObject will look at.";
inline constexpr std::string_view kTipLookAtVector = "A target position the GameObject will look at.";
inline constexpr std::string_view kTipLookTimeAt =
    "The time in seconds the object will take to look at either the Look At Target or Orient To Path. 0 by default";
inline constexpr std::string_view kTipAxis = "Restricts rotation to the supplied axis only.";
inline constexpr std::string_view kTipAxisText =
    "Restricts rotation to the supplied axis only. Just put there strinc like 'x' or 'xz'";

}  // namespace ludomat::tween::texts
