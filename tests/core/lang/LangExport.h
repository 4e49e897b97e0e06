// What the test language libraries share: how they export (the platform's export and the calling
// conventions of sysrt/Com.h: REGCALL1 for the EAX exports, COMCALL for TranslateCP) and the
// message numbers they translate.
#pragma once

#include <cstdint>

#include "sysrt/Com.h"

#define LANG_EXPORT MODULE_EXPORT

namespace lang {
inline constexpr uint32_t kUlozitZmeny = 5000003;  // row 3
inline constexpr uint32_t kNeni = 5000007;         // row 7
inline constexpr uint32_t kZavrit = 5000015;       // row 15
inline constexpr uint32_t kDokladBrenolu = 5050000;  // row 173
}  // namespace lang
