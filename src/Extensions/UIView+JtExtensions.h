// The soft shadow frame that the photo view draws around its pictures: four image views just
// outside a view's bounds, found again by their tags.
#pragma once

#include "Platform/UI/View.h"

namespace vx {

inline constexpr int kJtShadowTopTag = 60001;
inline constexpr int kJtShadowBottomTag = 60002;
inline constexpr int kJtShadowLeftTag = 60003;
inline constexpr int kJtShadowRightTag = 60004;

// Replaces any shadow frame of `view` with a new one around its current bounds.
void addShadows(vx::View& view);
// Moves the four shadow views to the current bounds (call after a resize).
void updateShadows(vx::View& view);
void removeShadows(vx::View& view);

}  // namespace vx
