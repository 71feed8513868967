// layout/properties/LayoutValues.h
// The unset marks and the few CSS keyword codes the boxes and their property records use.
#pragma once

#include <cfloat>
#include <cstdint>

namespace LayoutValues {

// 16-bit lengths.
inline constexpr int16_t kUnsetLength = INT16_MIN;     // 0x8000
inline constexpr int16_t kAutoLength = INT16_MIN + 1;  // 0x8001
// 32-bit heights and the minimum y of a cleared box.
inline constexpr int32_t kUnsetHeight = INT32_MIN;  // 0x80000000
// Word spacing and line height.
inline constexpr float kUnsetFloat = FLT_MAX;

// CSS keyword codes.
inline constexpr int kStatic = 31;
inline constexpr int kTop = 68;
inline constexpr int kBaseline = 80;
inline constexpr int kRepeat = 140;
inline constexpr int kVisible = 260;
inline constexpr int kHidden = 148;

}  // namespace LayoutValues
