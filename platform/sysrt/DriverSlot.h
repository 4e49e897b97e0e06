// DriverSlot: where the process keeps its window-system driver (internal to sysrt). Every module
// of the process that shows windows must find the same slot: on Linux it lives in the one shared
// sysrt; on Windows, where each module carries its own sysrt, in the host's executable when that
// offers one (see win32/DriverSlot.cpp), else in the module itself.
#pragma once

class IWindowDriver;

namespace sysrt {

IWindowDriver*& DriverSlot();

}  // namespace sysrt
