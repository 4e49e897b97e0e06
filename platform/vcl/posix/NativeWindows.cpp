// NativeWindows on Linux: no native driver; the host's drivers present the forms.
#include "vcl/NativeWindows.h"

namespace vcl {

void RegisterNativeWindows() {}

}  // namespace vcl
