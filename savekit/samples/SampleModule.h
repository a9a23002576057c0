#pragma once
// The save kit's sample components, registered with the kit's types.

namespace engine::rt {
class TypeRegistry;
}

namespace ludomat::savekit::samples {

void RegisterSaveKitSamples(engine::rt::TypeRegistry& reg);

}  // namespace ludomat::savekit::samples
