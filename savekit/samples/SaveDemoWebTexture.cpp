/*
 * Sends the texture of the object's material to a server, or fetches one from there and puts it on
 * the material, as the download flag decides at start. Each transfer is a coroutine that builds
 * its own request from the component's fields, yields until it is done and only then looks at the
 * error. A download is followed by a delete request.
 */
#include "savekit/samples/SaveDemoWebTexture.h"

#include "engine/player/Debug.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"
#include "savekit/SK7Web.h"
#include "savekit/SK7WebTexts.h"
#include "savekit/samples/SampleTexts.h"

namespace ludomat::savekit::samples {

namespace {
void LogTransferError(const SK7Web& web) { engine::Debug::LogError(web.errorCode + ":" + web.errorText); }
// The answer code after which a download ends without a message.
constexpr std::string_view kQuietCode = savekit::texts::web::kAnswerCodes[4].code;
}  // namespace

SaveDemoWebTexture::SaveDemoWebTexture()
    : url(texts::kWebTextureUrl),
      webFileName(texts::kWebTextureFile),
      tag(texts::kWebTextureTag),
      webUserName(SK7Platform::Defaults().WebUsername),
      webPassword(SK7Platform::Defaults().WebPassword) {}

void SaveDemoWebTexture::StartUp() {
  if (download) {
    StartCoroutine(Download());
    return;
  }
  engine::Ref<engine::Texture2D> texture;
  const engine::Ref<engine::Material> material = gameObject()->GetComponent<engine::Renderer>()->material();
  // The result is empty if the main texture is not a 2D one, so that case and a missing material
  // end in the same message.
  if (material.exists()) texture = material->mainTexture().as<engine::Texture2D>();
  if (!texture.exists()) {
    engine::Debug::LogError(texts::kNoTexture);
    return;
  }
  StartCoroutine(Upload(texture));
}

// Built anew for each request, so changes to the fields count from the next request on.
SK7SettingsPtr SaveDemoWebTexture::Settings() const {
  auto settings = SK7Settings::Create();
  settings->WebFilename = webFileName;
  settings->SetTag(tag);
  settings->WebUsername = webUserName;
  settings->WebPassword = webPassword;
  return settings;
}

// The texture is taken by value: the coroutine keeps its own reference while it is suspended.
engine::IEnumeratorTask SaveDemoWebTexture::Upload(engine::Ref<engine::Texture2D> texture) {
  const SK7WebPtr web = SK7Web::CreateWithSettings(url, *Settings());
  co_yield web->Upload(texture);
  if (web->error)
    LogTransferError(*web);
  else
    engine::Debug::Log(texts::kUploaded);
}

engine::IEnumeratorTask SaveDemoWebTexture::Download() {
  const SK7WebPtr web = SK7Web::CreateWithSettings(url, *Settings());
  co_yield web->Download();
  if (web->error) {
    // The quiet code still ends the coroutine, only without a log entry.
    if (web->errorCode != kQuietCode) LogTransferError(*web);
    co_return;
  }
  const engine::Ref<engine::Material> material = gameObject()->GetComponent<engine::Renderer>()->material();
  if (material.exists())
    material->setMainTexture(web->Load<engine::Ref<engine::Texture2D>>(tag));
  else
    engine::Debug::LogError(texts::kNoMaterial);
  // Comes after the texture has been read from the answer, and waits for the delete to finish
  // before the last message.
  co_yield Delete();
  engine::Debug::Log(texts::kDownloaded);
}

// Logs its own error and hands no result back to the caller.
engine::IEnumeratorTask SaveDemoWebTexture::Delete() {
  const SK7WebPtr web = SK7Web::CreateWithSettings(url, *Settings());
  co_yield web->Delete();
  if (web->error) LogTransferError(*web);
}

}  // namespace ludomat::savekit::samples
