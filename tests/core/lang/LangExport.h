// What the test language libraries share: the visibility of their exports and the message
// numbers they translate.
#pragma once

#include <cstdint>

#define LANG_EXPORT extern "C" __attribute__((visibility("default")))

namespace lang {
inline constexpr uint32_t kUlozitZmeny = 5000003;  // row 3
inline constexpr uint32_t kNeni = 5000007;         // row 7
inline constexpr uint32_t kZavrit = 5000015;       // row 15
inline constexpr uint32_t kDokladBrenolu = 5050000;  // row 173
}  // namespace lang
