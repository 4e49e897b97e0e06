// FuzzFixture: fixture text read and applied, then every line of it asked as a query and run as a
// statement, so that patterns, exact and partial texts and the scripted answers all meet input.
#include <string_view>

#include "fuzz/FuzzInput.h"
#include "fuzz/FuzzTargets.h"
#include "host/Fixture.h"
#include "host/ScriptedSession.h"
#include "ostrel/Bstr.h"
#include "ostrel/ComError.h"

namespace {

// Reads a result the way the plug-in does; every call must succeed on a scripted cursor.
void ReadAll(IOxQuery* query) {
  int32_t count = 0;
  if (FAILED(query->RecordCount(&count))) FuzzViolation("RecordCount failed");
  VARIANT_BOOL eof = VARIANT_FALSE;
  for (int row = 0; row <= count && SUCCEEDED(query->Eof(&eof)) && eof == VARIANT_FALSE; ++row) {
    VARIANT value;
    VariantInit(&value);
    if (FAILED(query->GetField(0, &value))) FuzzViolation("GetField(0) failed on a row");
    VariantClear(&value);
    query->Next();
  }
}

void Ask(ScriptedSession& session, std::string_view line) {
  const Bstr sql(FromUtf8(line));
  IOxQuery* query = nullptr;
  if (SUCCEEDED(session.OpenSql(sql.Get(), &query))) {
    if (query == nullptr) FuzzViolation("OpenSql succeeded without a query");
    ReadAll(query);
    query->Release();
  }
  TakeErrorText();
  session.ExecSql(sql.Get());
  TakeErrorText();
}

}  // namespace

int FuzzFixture(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  ScriptedSession session;
  try {
    ApplyFixture(text, "fuzz.fix", session);
  } catch (const EFixtureError&) {
    return 0;
  }
  constexpr int kLines = 64;
  std::string_view rest = text;
  for (int i = 0; i < kLines && !rest.empty(); ++i) {
    const size_t end = rest.find('\n');
    Ask(session, rest.substr(0, end));
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
  }
  Ask(session, text);
  return 0;
}
