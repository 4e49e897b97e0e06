// The window-driver slot of a program that hosts the plug-in: it lives in the executable and is
// exported under the name every module's sysrt looks for (platform/sysrt/win32/DriverSlot.cpp).
// The plug-in DLL carries its own sysrt; this is how the driver the host installs (the console,
// the scripted or the Win32 driver) reaches the plug-in's forms. Every program that links the
// host library carries it (host/CMakeLists.txt makes the linker keep it).
class IWindowDriver;

extern "C" __declspec(dllexport) IWindowDriver** OstrelWindowDriverSlot() {
  static IWindowDriver* slot = nullptr;
  return &slot;
}
