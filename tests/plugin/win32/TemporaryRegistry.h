// The registry of the plug-in tests on Windows: the system's, of the build folder's own Wine
// prefix (scripts/wine-run.sh), which no one else uses; the tests remove what they register.
#pragma once

namespace plugin_test {

class TemporaryRegistry {};

}  // namespace plugin_test
