/*
 * Answers the device identifier with the installation id from PlayerPrefs.
 */
#include "engine/player/SystemInfo.h"

#include "engine/player/PlayerPrefs.h"

namespace engine {

std::string SystemInfo::deviceUniqueIdentifier() { return PlayerPrefs::InstallId(); }

}  // namespace engine
