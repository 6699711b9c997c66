// Colour operations of the application on the platform colour: hue/saturation/brightness,
// packed 0x00RRGGBB integers, hexadecimal text and random colours.
#pragma once

#include <cstdint>
#include <string>

#include "JTCore/JtColorHsb.h"
#include "Platform/Graphics/Color.h"

namespace vx {

// Operations that make colours. A namespace keeps `random` clear of the C library's.
namespace JtColor {

// The colour of that hue, saturation and brightness, alpha 1.
vx::Color colorWithColorHsb(JtColorHsb colorHsb);
// Each component of a packed 0x00RRGGBB colour divided by 255, alpha 1.
vx::Color colorWithRGB(uint32_t rgb);
// Hue from rand(), saturation and brightness 0.8.
vx::Color random();
// Hue and saturation from rand(), the given brightness.
vx::Color randomWithBrightness(float brightness);

}  // namespace JtColor

JtColorHsb colorHsb(const vx::Color& color);
// The red, green and blue components (a gray colour gives its gray three times).
void red(const vx::Color& color, float* red, float* green, float* blue);
// 0x00RRGGBB, each component as (unsigned)(0.5 + c * 255).
uint32_t rgb(const vx::Color& color);
// 0x00BBGGRR.
uint32_t bgr(const vx::Color& color);
// rgb() as six upper-case hexadecimal digits, "FF0000" for red.
std::string toHexString(const vx::Color& color);

}  // namespace vx
