// What the main screen and the command-line renderer must agree on: the settings keys of the
// fine-tune values and of the preset selection, their defaults, and the picture area of the
// main screen (the photo view's bounds inside its content insets), in points.
#pragma once

#include "Platform/Foundation/Geometry.h"

namespace vx {

inline constexpr const char* kFinetuneEdgeModeKey = "JtFinetuneMenu_EdgeMode";
inline constexpr const char* kFinetuneEdgeKey = "JtFinetuneMenu_Edge";
inline constexpr const char* kFinetuneToleranceKey = "JtFinetuneMenu_Tolerance";
inline constexpr float kFinetuneDefaultEdgeMode = 1;
inline constexpr float kFinetuneDefaultEdge = 1000;
inline constexpr float kFinetuneDefaultTolerance = 30;

inline constexpr const char* kPresetMenuActiveTabKey = "JtPresetMenu_ActiveTab";
inline constexpr const char* kPresetMenuCurrentIndexKey = "JtPresetMenu_CurrentIndex";

// The 320 x 480 point screen less the photo view's insets (top 72, left 16, bottom 72, right 16).
inline constexpr Rect kMainPhotoArea{16, 72, 288, 336};

}  // namespace vx
