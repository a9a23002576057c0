#pragma once
// The game's own handlers, registered at start-up with the kit's: audio clips (field
// count 5: name, samples per channel, channels, frequency, the interleaved samples as a
// float array), and sprites in the kit's sprite layout, in place of the kit's handler.

#include "savekit/SK7Type.h"

namespace ludomat::savekit {

LUDOMAT_SK7_DECLARE_HANDLER(SK7AudioClipType)
LUDOMAT_SK7_DECLARE_HANDLER(SK7SpriteType)

}  // namespace ludomat::savekit
