#pragma once
// JSON assets among the engine's resources: "<name>.json" holds one object with "$type"
// and its fields (the scene-file rule), such as the globals asset. A machine template
// ("$type": "Ludomat.FsmTemplate") lists its states' actions as a host component does
// (SceneFile::LoadTemplateText).

namespace ludomat {

// Sets the resources loader of ".json" files. Resources::Reset removes it, so the kit
// installs it again wherever it loads JSON assets (the globals asset does).
void InstallJsonAssetLoader();

}  // namespace ludomat
