// FuzzTargets: the entry functions of the project's fuzz targets. Each takes one input, runs it
// through the code it is named after and checks that code's promises; a broken promise, a crash or
// a sanitizer report ends the process, which is how libFuzzer learns of a finding. The same
// functions, built with the normal compiler, replay every seed and every past finding in the test
// suite (tests/fuzz), so what was once found stays fixed.
//
//   FuzzFixture       fixture text: it is refused with EFixtureError or applies without error,
//                     and the session then answers every line of it as a query and a statement
//   FuzzLiterals      the SQL literal helpers: each literal reads back as the value it was made of
//   FuzzFormat        Format with any format text, arguments and separators: a text or EConvertError
//   FuzzInstallation  "ostrel install" on the input as the fixture: it says "finished" exactly when
//                     the journal says the installation went well
//   FuzzRegistry      the class registry on the input as its file: a damaged file is refused and
//                     left as it is, a change reads back, what is written reads again
#pragma once

#include <cstddef>
#include <cstdint>

int FuzzFixture(const uint8_t* data, size_t size);
int FuzzLiterals(const uint8_t* data, size_t size);
int FuzzFormat(const uint8_t* data, size_t size);
int FuzzInstallation(const uint8_t* data, size_t size);
int FuzzRegistry(const uint8_t* data, size_t size);

// The targets by the names of their folders under fuzz/corpus.
struct FuzzTarget {
  const char* name;
  int (*entry)(const uint8_t* data, size_t size);
};
inline constexpr FuzzTarget kFuzzTargets[] = {
    {"fixture", FuzzFixture},           {"literals", FuzzLiterals}, {"format", FuzzFormat},
    {"installation", FuzzInstallation}, {"registry", FuzzRegistry},
};
