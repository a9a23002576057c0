/*
 * Looks up built-in shaders by name in a constant table and answers which properties each one
 * declares. Each table entry pairs a name with a span over one of the property arrays, so entries
 * with the same property set share one array.
 */
#include "engine/render/Shader.h"

#include <algorithm>

namespace engine {
namespace {

constexpr std::string_view kStandard[] = {
    "_Color",           "_MainTex",        "_Cutoff",        "_Glossiness",     "_Metallic",
    "_MetallicGlossMap", "_BumpScale",      "_BumpMap",       "_Parallax",       "_ParallaxMap",
    "_OcclusionMap",    "_EmissionColor",  "_EmissionMap",   "_DetailMask",     "_DetailAlbedoMap",
    "_DetailNormalMap"};
constexpr std::string_view kColorAndTexture[] = {"_Color", "_MainTex"};
constexpr std::string_view kTextureOnly[] = {"_MainTex"};
constexpr std::string_view kColorOnly[] = {"_Color"};
constexpr std::string_view kBumped[] = {"_Color", "_MainTex", "_BumpMap"};

// The spans point into the arrays above without owning them, so a new entry needs an array with
// static storage too.
constexpr Shader kShaders[] = {
    {"Standard", kStandard},
    {"Standard (Specular setup)", kStandard},
    {"Diffuse", kColorAndTexture},
    {"Legacy Shaders/Diffuse", kColorAndTexture},
    {"Bumped Diffuse", kBumped},
    {"Legacy Shaders/Bumped Diffuse", kBumped},
    {"Unlit/Texture", kTextureOnly},
    {"Unlit/Transparent", kTextureOnly},
    {"Unlit/Color", kColorOnly},
    {"Sprites/Default", kColorAndTexture},
    {"UI/Default", kColorAndTexture},
};

}  // namespace

// Linear search by exact, case-sensitive name. The result points into the static table, so it
// stays valid for the whole run and must not be deleted.
const Shader* Shader::Find(std::string_view name) {
  const auto it = std::ranges::find(kShaders, name, &Shader::name);
  return it != std::end(kShaders) ? &*it : nullptr;
}

bool Shader::Declares(std::string_view property) const { return std::ranges::find(properties, property) != properties.end(); }

}  // namespace engine
