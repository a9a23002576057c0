/*
 * Holds the sampling settings that textures share and leaves the size to derived classes through
 * virtual calls. The setters just store their value without a range check; code that samples a
 * texture reads the settings when it needs them.
 */
#pragma once
// engine::Texture: the base of the engine's textures (size, filtering, wrapping).

#include "engine/scene/Object.h"

namespace engine {

// The engine's values.
enum class FilterMode : int { Point = 0, Bilinear = 1, Trilinear = 2 };
enum class TextureWrapMode : int { Repeat = 0, Clamp = 1 };

class Texture : public Object {
 public:
  // A derived class that does not override the size reports 0 x 0, so callers must test before
  // dividing by it.
  virtual int width() const { return 0; }
  virtual int height() const { return 0; }
  FilterMode filterMode() const noexcept { return filterMode_; }
  void setFilterMode(FilterMode value) noexcept { filterMode_ = value; }
  TextureWrapMode wrapMode() const noexcept { return wrapMode_; }
  void setWrapMode(TextureWrapMode value) noexcept { wrapMode_ = value; }
  int anisoLevel() const noexcept { return anisoLevel_; }
  void setAnisoLevel(int value) noexcept { anisoLevel_ = value; }
  float mipMapBias() const noexcept { return mipMapBias_; }
  void setMipMapBias(float value) noexcept { mipMapBias_ = value; }

 protected:
  // Protected constructors: a texture is made or copied only through a derived class.
  Texture() = default;
  explicit Texture(std::string name) : Object(std::move(name)) {}
  Texture(const Texture& other) = default;

 private:
  FilterMode filterMode_ = FilterMode::Bilinear;
  TextureWrapMode wrapMode_ = TextureWrapMode::Repeat;
  int anisoLevel_ = 1;
  float mipMapBias_ = 0.0f;
};

}  // namespace engine
