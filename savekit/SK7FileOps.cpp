/*
 * Carries out whole-store work on a settings object, which holds a location and a parsed path. The
 * SK7FileOps functions branch on SaveLocation and on whether the path names a tag, a folder or a
 * file. The SK7Api functions below turn a path string and optional settings into that object, then
 * pass it to SK7FileOps, to a reader or to the shared raw store helper. Many unsupported requests
 * are only logged, so control runs on past the log line and the code after it decides what still
 * happens.
 */
#include "savekit/SK7FileOps.h"

#include <filesystem>
#include <system_error>
#include <thread>

#include "engine/audio/AudioFileRequest.h"
#include "engine/player/Application.h"
#include "engine/player/Debug.h"
#include "engine/player/PlayerPrefs.h"
#include "engine/runtime/Exceptions.h"
#include "engine/scene/Resources.h"
#include "engine/scene/TextAsset.h"
#include "engine/runtime/Text.h"
#include "savekit/SK7Api.h"
#include "savekit/SK7Data.h"
#include "savekit/SK7Reader.h"
#include "savekit/SK7Stream.h"
#include "savekit/SK7TagIndex.h"
#include "savekit/SK7Writer.h"
#include "savekit/SaveKitTexts.h"

namespace ludomat::savekit {

namespace fs = std::filesystem;

namespace {

// Both separators count, so "saves/a.txt" and "saves\a.txt" each give "a.txt". An entry without a
// separator comes back whole, and one that ends in a separator gives an empty name.
std::string LastPiece(const std::string& entry) {
  const std::size_t cut = entry.find_last_of("/\\");
  return cut == std::string::npos ? entry : entry.substr(cut + 1);
}

// Lists need a folder path of a location with folders; both checks only log.
void CheckListable(const SK7Settings& settings) {
  if (settings.SaveLocation == kLocationPrefs || settings.SaveLocation == kLocationResource)
    engine::Debug::LogError(texts::kListNoFolders);
  if (!settings.Path.IsFolderKind()) engine::Debug::LogError(texts::kListNotAFolder);
}

// Each call uses its own writer. Saves and appends share this path: they differ only in the
// AppendMode of the settings they pass in.
void StoreRaw(std::span<const std::uint8_t> bytes, const SK7SettingsPtr& settings) {
  SK7Writer writer(settings);
  writer.WriteRaw(bytes);
  writer.StoreWithoutMerge();
}

}  // namespace

// For a path with a tag the answer is true only if the store exists and the tag is found in it.
bool SK7FileOps::Exists(const SK7SettingsPtr& settings) {
  const SK7Path& path = settings->Path;
  switch (settings->SaveLocation) {
    case kLocationPrefs:
      // The key is tested first, so no reader is opened on a key that is not there.
      if (!engine::PlayerPrefs::HasKey(path.Key)) return false;
      return !path.HasTag() || SK7Reader(settings).TagExists(path.Tag);
    case kLocationResource: {
      // A wrong extension does not end the check: the asset is still looked up under its resource
      // name.
      if (path.Extension != texts::kResourceExtension)
        engine::Debug::LogError(std::string(texts::kResourceExtensionWrong) + path.Text);
      const auto asset = engine::Resources::Load<engine::TextAsset>(path.ResourceName());
      if (!asset) return false;
      // The asset is already loaded, so the tag is searched in its bytes and the store is not
      // opened again.
      return !path.HasTag() || TagExistsInBytes(path.Tag, asset->bytes());
    }
    default: {
      // A web address counts as absent without any request being made.
      if (path.IsWebAddressKind()) return false;
      // The tag case comes before the folder and file cases, which look at the path alone. The
      // file test stands first in the condition so that the reader is built only for a file that
      // exists.
      if (path.HasTag()) return SK7FileSystem::FileExists(path.FullPath) && SK7Reader(settings).TagExists(path.Tag);
      if (path.IsFolderKind()) return SK7FileSystem::FolderExists(path.FolderPath());
      return SK7FileSystem::FileExists(path.FullPath);
    }
  }
}

// The bytes are taken by value so they can be moved into the reader, which works on them with
// settings made for the memory location.
bool SK7FileOps::TagExistsInBytes(const std::string& tag, std::vector<std::uint8_t> bytes) {
  SK7Reader reader(std::move(bytes), SK7Settings::CtorLocation(kLocationMemory));
  return reader.TagExists(tag);
}

// A path with a tag removes only that tag; without one the whole store goes.
void SK7FileOps::Delete(const SK7SettingsPtr& settings) {
  const SK7Path& path = settings->Path;
  // This only logs. For a resource without a tag neither location branch below applies, so nothing
  // but the cached index entry is dropped.
  if (settings->SaveLocation == kLocationResource) engine::Debug::LogError(std::string(texts::kResourceReadOnly) + path.Text);
  if (path.HasTag()) {
    SK7Writer writer(settings);
    // The tag is marked as written but no value is written for it. The writer holds no data of the
    // other tags itself, so it finishes with Save, not with StoreWithoutMerge.
    writer.MarkTagWritten(path.Tag);
    writer.Save();
    return;
  }
  // The cached index describes the store that is about to go, so it is dropped first. The key is
  // FullPath, the same one IndexFile creates entries under.
  SK7TagIndexCache::Remove(path.FullPath);
  if (settings->SaveLocation == kLocationFile) {
    DeleteFileOrFolder(settings);
  } else if (settings->SaveLocation == kLocationPrefs) {
    if (path.IsFolderKind())
      engine::Debug::LogError(texts::kPrefsNoFolders);
    else if (path.IsFileKind())
      engine::PlayerPrefs::DeleteKey(path.Key);
  }
}

// Works on the text of the path alone and never touches the disk, so links are not followed.
// "saves/slot1" passes. "saves/.." normalises to "." and "a/../../b" to "../b", and both are
// refused.
bool SK7FileOps::IsDeletableFolder(std::string_view folder) {
  if (folder.empty()) return false;
  // A recursive delete of nothing, the working folder or a root takes every file with it.
  const fs::path normal = fs::path(folder).lexically_normal();
  // Taking off the root leaves nothing of "/", while "/data/saves" leaves "data/saves".
  const fs::path rest = normal.relative_path();
  return !rest.empty() && rest != "." && rest != ".." && !rest.string().starts_with("../");
}

// A target that does not exist is passed over without a log or an exception, so deleting twice is
// harmless to the caller.
void SK7FileOps::DeleteFileOrFolder(const SK7SettingsPtr& settings) {
  const SK7Path& path = settings->Path;
  if (path.IsFolderKind()) {
    // The check is repeated here although DeleteDefaultFolder makes it too, because Delete reaches
    // this point with any folder path.
    if (!IsDeletableFolder(path.FullPath)) {
      engine::Debug::LogError(std::string(texts::kRefuseRootDelete) + path.FullPath);
      return;
    }
    if (SK7FileSystem::FolderExists(path.FullPath)) SK7FileSystem::DeleteFolder(path.FullPath, true);
  } else if (path.IsFileKind()) {
    if (SK7FileSystem::FileExists(path.FullPath)) SK7FileSystem::DeleteFile(path.FullPath);
  }
}

// The location and the kind of path are taken from `from`. Of `to` only the path is used, so its
// SaveLocation has no effect.
void SK7FileOps::Rename(const SK7SettingsPtr& from, const SK7SettingsPtr& to) {
  if (from->SaveLocation == kLocationResource)
    engine::Debug::LogError(std::string(texts::kResourceReadOnly) + from->Path.Text);
  // A tag is renamed inside the store that `from` names. Only the tag of `to` counts here, so
  // another file name in it moves nothing.
  if (from->Path.HasTag()) {
    SK7Writer writer(from);
    writer.RenameTag(from->Path.Tag, to->Path.Tag);
    writer.StoreWithoutMerge();
    return;
  }
  const SK7Path& path = from->Path;
  if (from->SaveLocation == kLocationFile) {
    RenameFileOrFolder(from, to);
  } else if (from->SaveLocation == kLocationPrefs) {
    if (path.IsFolderKind()) {
      engine::Debug::LogError(texts::kPrefsNoFolders);
    } else if (path.IsFileKind()) {
      // The new key is stored before the old one goes, so a failure loses nothing.
      const std::string text = engine::PlayerPrefs::GetString(path.Key);
      engine::PlayerPrefs::SetString(to->Path.Key, text);
      // With equal keys the delete would remove the text just stored: renaming "a" to "a" has to
      // leave "a" in place.
      if (to->Path.Key != path.Key) engine::PlayerPrefs::DeleteKey(path.Key);
    }
  }
}

// A missing source returns quietly, while an existing target throws before anything moves. The
// source is tested first, so a missing source stays quiet even if the target exists. The kind of
// the source path alone picks the branch.
void SK7FileOps::RenameFileOrFolder(const SK7SettingsPtr& from, const SK7SettingsPtr& to) {
  const SK7Path& path = from->Path;
  auto refuseExisting = [](const std::string& target) {
    // With an error code the existence test itself does not throw; a test that fails counts as
    // "not there" and the move goes on.
    std::error_code e;
    if (fs::exists(target, e)) throw engine::rt::IOException(std::string(texts::kRenameTargetExists) + target);
  };
  if (path.IsFolderKind()) {
    if (!SK7FileSystem::FolderExists(path.FullPath)) return;
    refuseExisting(to->Path.FolderPath());
    SK7FileSystem::MoveFolder(path.FolderPath(), to->Path.FolderPath());
  } else if (path.IsFileKind()) {
    if (!SK7FileSystem::FileExists(path.FullPath)) return;
    refuseExisting(to->Path.FullPath);
    // The new name may lie in a folder that does not exist yet, so that folder is made before the
    // file is moved into it.
    SK7FileSystem::CreateFolder(to->Path.FolderPath());
    SK7FileSystem::MoveFile(path.FullPath, to->Path.FullPath);
  }
}

std::vector<std::string> SK7FileOps::ListFiles(const SK7SettingsPtr& settings, std::string_view pattern) {
  CheckListable(*settings);
  // The pattern is applied while listing, before the folder part is cut off the entries.
  std::vector<std::string> names = SK7FileSystem::ListFiles(settings->Path.FolderPath(), std::string(pattern));
  for (std::string& name : names) name = LastPiece(name);
  return names;
}

std::vector<std::string> SK7FileOps::ListFolders(const SK7SettingsPtr& settings) {
  CheckListable(*settings);
  std::vector<std::string> names = SK7FileSystem::ListFolders(settings->Path.FolderPath());
  // Relies on entries without a trailing separator, since LastPiece would turn such an entry into
  // an empty name.
  for (std::string& name : names) name = LastPiece(name);
  return names;
}

std::vector<std::string> SK7FileOps::ListTags(const SK7SettingsPtr& settings) {
  SK7Reader reader(settings);
  return reader.GetTags();
}

// --- the kit's API ----------------------------------------------------------------------

namespace {

// The span borrows the text without copying it, so the text must outlive it. The callers here use
// it up within their own call to StoreRaw.
std::span<const std::uint8_t> BytesOf(std::string_view text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// Arguments are evaluated before StoreRaw starts, so a null asset throws before a writer exists
// and nothing is stored.
const engine::TextAsset& Need(const engine::TextAsset* asset) {
  if (!asset) throw engine::rt::ArgumentNullException("asset");
  return *asset;
}

// A null `settings` chooses the overload that takes the path alone. AppendMode is set after the
// settings are resolved, so the append holds whatever mode the given settings had.
SK7SettingsPtr Appending(std::string_view path, const SK7Settings* settings) {
  SK7SettingsPtr s = settings ? SK7Api::SettingsFor(path, settings) : SK7Api::SettingsFor(path);
  s->AppendMode = 1;
  return s;
}

}  // namespace

void SK7Api::SaveRaw(std::span<const std::uint8_t> bytes, std::string_view path, const SK7Settings* settings) {
  StoreRaw(bytes, Own(path, settings));
}
void SK7Api::AppendRaw(std::span<const std::uint8_t> bytes, std::string_view path, const SK7Settings* settings) {
  StoreRaw(bytes, Appending(path, settings));
}
void SK7Api::SaveRawText(std::string_view text, std::string_view path, const SK7Settings* settings) {
  StoreRaw(BytesOf(text), Own(path, settings));
}
void SK7Api::AppendRawText(std::string_view text, std::string_view path, const SK7Settings* settings) {
  StoreRaw(BytesOf(text), Appending(path, settings));
}
void SK7Api::SaveRawAsset(const engine::TextAsset* asset, std::string_view path, const SK7Settings* settings) {
  StoreRaw(Need(asset).bytes(), Own(path, settings));
}
void SK7Api::AppendRawAsset(const engine::TextAsset* asset, std::string_view path, const SK7Settings* settings) {
  StoreRaw(Need(asset).bytes(), Appending(path, settings));
}

// The extension is lower-cased before the comparison, so its spelling may vary in case. Another
// extension is only logged, and PNG data is still stored under that name.
void SK7Api::SaveImage(const engine::Texture2D& texture, std::string_view path) {
  const SK7SettingsPtr settings = SettingsFor(path);
  if (engine::rt::ToLowerInvariant(settings->Path.Extension) != texts::kPngExtension)
    engine::Debug::LogError(std::string(texts::kImageNotPng) + std::string(path));
  StoreRaw(texture.EncodeToPNG(), settings);
}

std::vector<std::uint8_t> SK7Api::LoadRaw(std::string_view path, const SK7Settings* settings) {
  SK7Reader reader(Own(path, settings));
  return reader.ReadAllBytes();
}

// The settings are kept in a variable because the tag is needed from them after the reader has
// been built.
engine::rt::Box SK7Api::LoadObject(std::string_view path, const SK7Settings* settings) {
  const SK7SettingsPtr s = Own(path, settings);
  SK7Reader reader(s);
  // An empty store gives an empty box, and no object is read from it.
  if (reader.DataLength() == 0) return {};
  return reader.ReadObject(s->GetTag());
}

SK7Data SK7Api::LoadAll(std::string_view path, const SK7Settings* settings) {
  SK7Reader reader(Own(path, settings));
  return reader.ReadAll();
}

// Both checks only log; the bytes are read and decoded in either case.
engine::Ref<engine::Texture2D> SK7Api::LoadImage(std::string_view path) {
  if (SK7Platform::IsWebPlatform()) engine::Debug::LogError(texts::kImageOnWeb);
  const SK7SettingsPtr settings = SettingsFor(path);
  if (!settings->IsImagePath()) engine::Debug::LogError(std::string(texts::kNotAnImagePath) + std::string(path));
  std::vector<std::uint8_t> bytes;
  {
    // The inner scope destroys the reader before decoding starts; only the copied bytes live on.
    SK7Reader reader(settings);
    bytes = reader.ReadAllBytes();
  }
  return LoadImageFromBytes(bytes);
}

engine::Ref<engine::Texture2D> SK7Api::LoadImageFromBytes(std::span<const std::uint8_t> bytes) {
  // The image's size is not known until its bytes are decoded, so the texture starts at 1 x 1 and
  // is then filled.
  auto texture = engine::Texture2D::Create(1, 1);
  texture->LoadImage(bytes);
  return texture;
}

// Blocks the calling thread until the request is done or `wait` has passed. A timeout and a
// request error both give an empty reference, but only the timeout is logged here. The extension
// checks log and do not stop the load.
engine::Ref<engine::AudioClip> SK7Api::LoadAudio(std::string_view path, std::chrono::milliseconds wait) {
  using P = engine::RuntimePlatform;
  if (SK7Platform::IsWebPlatform()) engine::Debug::LogError(texts::kAudioOnWeb);
  const SK7SettingsPtr settings = SettingsFor(path);
  const std::string extension = engine::rt::ToLowerInvariant(settings->Path.Extension);
  const P platform = engine::Application::platform();
  if (extension == texts::kAudioExtensions[0] && (platform == P::WindowsPlayer || platform == P::OSXPlayer))
    engine::Debug::LogError(std::string(texts::kAudioNotOnDesktop) + std::string(path));
  if (extension == texts::kAudioExtensions[1] && (platform == P::IPhonePlayer || platform == P::Android))
    engine::Debug::LogError(std::string(texts::kAudioNotOnPhone) + std::string(path));
  engine::AudioFileRequest request(std::string(texts::kAudioFilePrefix) + settings->Path.FullPath);
  // Taken while loading may still be going on, so it is handed to the caller only after the
  // request is done and shows no error.
  engine::Ref<engine::AudioClip> clip = request.audioClip();
  // The wait is bounded: a file that never finishes (a pipe nobody writes) gives up.
  const auto deadline = std::chrono::steady_clock::now() + wait;
  // Completion is tested before the deadline, so even a wait of zero returns a clip whose request
  // is already done. The steady clock keeps changes of the system time out of the wait.
  while (!request.isDone()) {
    if (std::chrono::steady_clock::now() >= deadline) {
      engine::Debug::LogError(std::string(texts::kAudioTimedOut) + std::string(path));
      return {};
    }
    // The short sleep keeps the loop from taking a whole processor core while it polls.
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  if (!request.error().empty()) return {};
  return clip;
}

void SK7Api::IndexFile(std::string_view path) {
  const SK7SettingsPtr settings = SettingsFor(path);
  SK7Reader reader(settings);
  // The reader is opened first, so an exception while opening leaves the cache as it was. The
  // entry is created even for an empty store; only building the index is skipped then.
  SK7TagIndexCache::Create(settings->Path.FullPath);
  if (reader.DataLength() > 0) reader.BuildTagIndex();
}

bool SK7Api::Exists(std::string_view path, const SK7Settings* settings) { return SK7FileOps::Exists(Own(path, settings)); }
void SK7Api::Delete(std::string_view path, const SK7Settings* settings) { SK7FileOps::Delete(Own(path, settings)); }

void SK7Api::DeleteDefaultFolder() {
  if (SK7Platform::DefaultLocation() == kLocationPrefs) {
    // This clears the preferences as a whole, with no filter on keys.
    engine::PlayerPrefs::DeleteAll();
    return;
  }
  const std::string folder = SK7Platform::DefaultFolder();
  // The folder is checked before the slash is added below: an empty name would otherwise become
  // "/", the root.
  if (!SK7FileOps::IsDeletableFolder(folder)) {
    engine::Debug::LogError(std::string(texts::kRefuseRootDelete) + folder);
    return;
  }
  Delete(folder + "/");
}

void SK7Api::Rename(std::string_view path, std::string_view newPath, const SK7Settings* settings) {
  // Both paths are resolved with the same optional settings.
  SK7FileOps::Rename(Own(path, settings), Own(newPath, settings));
}

std::vector<std::string> SK7Api::ListFiles(std::string_view path, const SK7Settings* settings) {
  return SK7FileOps::ListFiles(Own(path, settings));
}
std::vector<std::string> SK7Api::ListFilesMatching(std::string_view path, std::string_view pattern) {
  return SK7FileOps::ListFiles(SettingsFor(path), pattern);
}
std::vector<std::string> SK7Api::ListFolders(std::string_view path, const SK7Settings* settings) {
  return SK7FileOps::ListFolders(Own(path, settings));
}
std::vector<std::string> SK7Api::ListTags(std::string_view path, const SK7Settings* settings) {
  return SK7FileOps::ListTags(Own(path, settings));
}

}  // namespace ludomat::savekit
