// Chromium on Windows: the Windows build has none (its windows are real and are taken as
// screenshots by the Win32 window driver), so pages stay without a PNG.
#include "host/PictureDriver.h"
#include "rtl/FileSystem.h"

std::filesystem::path FindChromium() { return {}; }

bool RenderPngBytes(const std::filesystem::path&, const std::filesystem::path& page, PictureSize, std::string&,
                    std::string& error) {
  error = "the Windows build has no Chromium to draw " + PathText(page);
  return false;
}
