/*
 * Converts colours between gamma and linear space and between RGB and HSV. RGBToHSV picks the
 * largest component and lets one helper do the arithmetic, and HSVToRGB reverses it by sextants of
 * the hue circle.
 */
#include "engine/math/Color.h"

#include "engine/math/Mathf.h"

namespace engine {

namespace {

void RGBToHSVHelper(float offset, float dominant, float one, float two, float& h, float& s, float& v) {
  v = dominant;
  if (v == 0.0f) {
    s = 0.0f;
    h = 0.0f;
    return;
  }
  const float smallest = one > two ? two : one;
  const float range = v - smallest;
  if (range != 0.0f) {
    s = range / v;
    h = offset + (one - two) / range;
  } else {
    s = 0.0f;
    h = offset + (one - two);
  }
  h /= 6.0f;
  // Hues just below red come out negative and wrap round: (1, 0, 0.5) gives -0.5 / 6, then about
  // 0.917.
  if (h < 0.0f) h += 1.0f;
}

}  // namespace

Color Color::linear() const {
  return {Mathf::GammaToLinearSpace(r), Mathf::GammaToLinearSpace(g), Mathf::GammaToLinearSpace(b), a};
}

Color Color::gamma() const {
  return {Mathf::LinearToGammaSpace(r), Mathf::LinearToGammaSpace(g), Mathf::LinearToGammaSpace(b), a};
}

void Color::RGBToHSV(const Color& rgb, float& h, float& s, float& v) {
  // The strict comparisons send ties between all three to the red case, whose offset of 0 gives
  // greys a hue of 0.
  if (rgb.b > rgb.g && rgb.b > rgb.r) {
    RGBToHSVHelper(4.0f, rgb.b, rgb.r, rgb.g, h, s, v);
  } else if (rgb.g > rgb.r) {
    RGBToHSVHelper(2.0f, rgb.g, rgb.b, rgb.r, h, s, v);
  } else {
    RGBToHSVHelper(0.0f, rgb.r, rgb.g, rgb.b, h, s, v);
  }
}

Color Color::HSVToRGB(float h, float s, float v, bool hdr) {
  Color c = white();
  if (s == 0.0f) {
    c.r = c.g = c.b = v;
    return c;
  }
  if (v == 0.0f) {
    c.r = c.g = c.b = 0.0f;
    return c;
  }
  // A hue outside the cases below keeps these zeros and stays opaque black.
  c.r = c.g = c.b = 0.0f;
  const float sector = h * 6.0f;
  const int index = Mathf::FloorToInt(sector);
  const float f = sector - static_cast<float>(index);
  const float p = v * (1.0f - s);
  const float q = v * (1.0f - s * f);
  const float t = v * (1.0f - s * (1.0f - f));
  // Cases 0 and 7 take in hues just under 0 and from 1 upwards. Hue 0.5 with s = v = 1 gives index
  // 3, case 4, which is cyan.
  switch (index + 1) {
    case 0: c.r = v; c.g = p; c.b = q; break;
    case 1: c.r = v; c.g = t; c.b = p; break;
    case 2: c.r = q; c.g = v; c.b = p; break;
    case 3: c.r = p; c.g = v; c.b = t; break;
    case 4: c.r = p; c.g = q; c.b = v; break;
    case 5: c.r = t; c.g = p; c.b = v; break;
    case 6: c.r = v; c.g = p; c.b = q; break;
    case 7: c.r = v; c.g = t; c.b = p; break;
    default: break;
  }
  if (!hdr) {
    c.r = Mathf::Clamp01(c.r);
    c.g = Mathf::Clamp01(c.g);
    c.b = Mathf::Clamp01(c.b);
  }
  return c;
}

}  // namespace engine
