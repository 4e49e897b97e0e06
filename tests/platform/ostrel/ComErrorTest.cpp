// Error text must survive the COM boundary in both directions: what a callee reports is what the
// caller's exception says, and what our own COM methods throw is what their caller reads.
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

#include "ostrel/ComError.h"
#include "ostrel/ComPtr.h"
#include "ostrel/Ostrel.h"
#include "ostrel/ReservedSlots.h"
#include "sysrt/sysrt.h"

namespace {

// A cursor whose every movement fails with a scripted HRESULT and, optionally, error text, as a
// host written elsewhere might (some leave no error information at all).
class FailingQuery final : public OxQueryReservedSlots {
 public:
  FailingQuery(HRESULT result, const char16_t* text) : result_(result), text_(text) {}
  HRESULT COMCALL QueryInterface(const GUID&, void**) override { return E_NOINTERFACE; }
  uint32_t COMCALL AddRef() override { return 2; }
  uint32_t COMCALL Release() override { return 1; }
  HRESULT COMCALL GetField(int32_t, VARIANT*) override { return Fail(); }
  HRESULT COMCALL GetFieldByName(BSTR, VARIANT*) override { return Fail(); }
  HRESULT COMCALL Eof(VARIANT_BOOL*) override { return Fail(); }
  HRESULT COMCALL Next() override { return Fail(); }
  HRESULT COMCALL First() override { return Fail(); }
  HRESULT COMCALL RecordCount(int32_t*) override { return Fail(); }
  HRESULT COMCALL Prior() override { return Fail(); }
  HRESULT COMCALL FindField(BSTR, IUnknown**) override { return Fail(); }
  HRESULT COMCALL Bof(VARIANT_BOOL*) override { return Fail(); }

 private:
  HRESULT Fail() { return text_ ? SetComError(result_, text_) : result_; }
  HRESULT result_;
  const char16_t* text_;
};

struct Caught {
  String message;
  HRESULT code = S_OK;
};

Caught Check(HRESULT result) {
  try {
    OleCheck(result);
  } catch (const EOleException& e) {
    return {e.Message(), e.ErrorCode()};
  }
  return {};
}

TEST(OleCheck, RaisesTheCalleesErrorTextWithItsCode) {
  FailingQuery query(E_INVALIDARG, u"Invalid column name 'Nazev2'.");
  const Caught caught = Check(query.Next());
  EXPECT_EQ(caught.message, u"Invalid column name 'Nazev2'.");
  EXPECT_EQ(caught.code, E_INVALIDARG);
}

TEST(OleCheck, NamesTheHresultWhenTheCalleeLeftNoText) {
  FailingQuery query(E_FAIL, nullptr);
  EXPECT_EQ(Check(query.Next()).message, u"Operation failed (HRESULT 0x80004005).");
}

// A success code neither raises nor touches the pending error information: it is left for the
// failure it belongs to (the host wrappers drop what is left over before each call of their own).
TEST(OleCheck, LetsSuccessCodesPass) {
  SetComError(E_FAIL, u"left over");
  EXPECT_NO_THROW(OleCheck(S_OK));
  EXPECT_NO_THROW(OleCheck(S_FALSE));
  EXPECT_EQ(TakeErrorText(), u"left over") << "still pending";
  EXPECT_EQ(TakeErrorText(), u"") << "read once";
}

// Error information is read once; a failure nobody read must not lend its text to a later call
// whose callee left none.
TEST(HostWrappers, RaiseThisCallsFailureNotAnEarlierUnreadOne) {
  SetComError(E_FAIL, u"Earlier failure nobody read.");
  FailingQuery failing(E_FAIL, nullptr);
  const OxQuery query = OxQuery::Adopt(&failing);
  try {
    query.Next();
    FAIL() << "Next should fail";
  } catch (const EOleException& e) {
    EXPECT_EQ(e.Message(), u"Operation failed (HRESULT 0x80004005).");
  }
}

TEST(ComCall, TurnsWhatTheBodyThrowsIntoAFailureWithItsText) {
  struct Case {
    const char* name;
    std::function<void()> body;
    HRESULT result;
    String text;
  };
  const Case cases[] = {
      {"returns", [] {}, S_OK, u""},
      {"plug-in error", [] { throw Exception(u"Záznam je zamčen jiným uživatelem."); }, E_FAIL,
       u"Záznam je zamčen jiným uživatelem."},
      {"failed host call keeps its code", [] { throw EOleException(u"Timeout expired.", E_UNEXPECTED); }, E_UNEXPECTED,
       u"Timeout expired."},
      {"standard exception", [] { throw std::runtime_error("bad šablona"); }, E_FAIL, u"bad šablona"},
      {"anything else", [] { throw 42; }, E_UNEXPECTED, u"Unknown exception."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ComCall(c.body), c.result);
    EXPECT_EQ(TakeErrorText(), c.text);
  }
}

TEST(ComCall, ErrorTextCrossesBackToTheCaller) {
  const auto method = [] { return ComCall([] { throw Exception(u"Chybí konfigurace."); }); };
  const Caught caught = Check(method());
  EXPECT_EQ(caught.message, u"Chybí konfigurace.");
  EXPECT_EQ(caught.code, E_FAIL);
}

}  // namespace
