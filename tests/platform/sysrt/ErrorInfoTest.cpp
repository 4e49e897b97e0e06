// Error information: one object per thread, read once, shared by every library of the process.
#include <thread>

#include "SysrtTestSupport.h"

using sysrt_test::PeerFunction;
using sysrt_test::Take;
using sysrt_test::TakeErrorDescription;

namespace {

class ErrorInfo : public ::testing::Test {
 protected:
  // Clearing the calling thread's slot before and after each test keeps error info from passing
  // between tests.
  void SetUp() override { SetErrorInfo(0, nullptr); }
  void TearDown() override { SetErrorInfo(0, nullptr); }

  // The caller owns the one reference that is returned.
  static IErrorInfo* Make(const char16_t* description) {
    IErrorInfo* info = nullptr;
    EXPECT_EQ(CreateErrorInfo(u"test", description, &IID_IClassFactory, &info), S_OK);
    return info;
  }
  // The reference count, read by adding and dropping one.
  static uint32_t References(IUnknown* object) {
    object->AddRef();
    return object->Release();
  }
};

TEST_F(ErrorInfo, CarriesItsTexts) {
  IErrorInfo* info = Make(u"Tabulka neexistuje");
  BSTR text = nullptr;
  EXPECT_EQ(info->GetSource(&text), S_OK);
  EXPECT_EQ(Take(text), u"test");
  EXPECT_EQ(info->GetDescription(&text), S_OK);
  EXPECT_EQ(Take(text), u"Tabulka neexistuje");
  EXPECT_EQ(info->GetHelpFile(&text), S_OK);
  // No help file was given, so it reads as empty.
  EXPECT_EQ(Take(text), u"");
  GUID guid{};
  EXPECT_EQ(info->GetGUID(&guid), S_OK);
  EXPECT_EQ(guid, IID_IClassFactory);
  // 99 beforehand shows that the call really writes 0.
  uint32_t context = 99;
  EXPECT_EQ(info->GetHelpContext(&context), S_OK);
  EXPECT_EQ(context, 0u);
  info->Release();
}

TEST_F(ErrorInfo, NullTextsAreEmpty) {
  IErrorInfo* info = nullptr;
  ASSERT_EQ(CreateErrorInfo(nullptr, nullptr, nullptr, &info), S_OK);
  BSTR text = nullptr;
  info->GetDescription(&text);
  EXPECT_EQ(Take(text), u"");
  // A non-null GUID beforehand shows that GetGUID overwrites it with the null GUID.
  GUID guid{1, 2, 3, {4}};
  info->GetGUID(&guid);
  EXPECT_EQ(guid, GUID{});
  info->Release();
  // A null output pointer is refused with E_POINTER.
  EXPECT_EQ(CreateErrorInfo(nullptr, nullptr, nullptr, nullptr), E_POINTER);
}

TEST_F(ErrorInfo, AnswersForItsOwnInterfacesOnly) {
  IErrorInfo* info = Make(u"x");
  void* out = nullptr;
  EXPECT_EQ(info->QueryInterface(IID_IUnknown, &out), S_OK);
  EXPECT_EQ(out, info);
  static_cast<IUnknown*>(out)->Release();
  EXPECT_EQ(info->QueryInterface(IID_IErrorInfo, &out), S_OK);
  static_cast<IUnknown*>(out)->Release();
  // An interface the object lacks is refused, and the out pointer is set to null.
  EXPECT_EQ(info->QueryInterface(IID_IClassFactory, &out), E_NOINTERFACE);
  EXPECT_EQ(out, nullptr);
  // A count of 1 shows that each successful QueryInterface added exactly one reference, and that
  // the test released it.
  EXPECT_EQ(References(info), 1u);
  info->Release();
}

TEST_F(ErrorInfo, IsReadOnceAndHandsTheReferenceOver) {
  IErrorInfo* info = Make(u"once");
  ASSERT_EQ(SetErrorInfo(0, info), S_OK);
  // The slot holds a reference of its own next to the creator's.
  EXPECT_EQ(References(info), 2u);
  IErrorInfo* read = nullptr;
  ASSERT_EQ(GetErrorInfo(0, &read), S_OK);
  EXPECT_EQ(read, info);
  EXPECT_EQ(References(info), 2u);  // the slot's reference now belongs to the reader
  read->Release();
  // The first read emptied the slot, so a second read gets S_FALSE and null.
  EXPECT_EQ(GetErrorInfo(0, &read), S_FALSE);
  EXPECT_EQ(read, nullptr);
  EXPECT_EQ(info->Release(), 0u);
}

TEST_F(ErrorInfo, SettingAgainReleasesThePrevious) {
  IErrorInfo* first = Make(u"first");
  IErrorInfo* second = Make(u"second");
  SetErrorInfo(0, first);
  SetErrorInfo(0, second);
  // Replacing first in the slot released the slot's reference to it.
  EXPECT_EQ(References(first), 1u);
  EXPECT_EQ(TakeErrorDescription(), u"second");
  SetErrorInfo(0, first);
  // Setting null empties the slot and releases what it held.
  SetErrorInfo(0, nullptr);
  EXPECT_EQ(References(first), 1u);
  EXPECT_EQ(TakeErrorDescription(), u"");
  first->Release();
  second->Release();
}

TEST_F(ErrorInfo, BelongsToTheThreadThatSetIt) {
  SysSetErrorText(u"test", u"main thread");
  std::u16string seenByOther = u"unset";
  std::thread([&] {
    // A new thread's slot starts empty, so the main thread's text is not seen here.
    seenByOther = TakeErrorDescription();
    SysSetErrorText(u"test", u"other thread");  // released when the thread ends
  }).join();
  EXPECT_EQ(seenByOther, u"");
  // The other thread's text never reached the main thread's slot.
  EXPECT_EQ(TakeErrorDescription(), u"main thread");
}

TEST_F(ErrorInfo, SetInAnotherLibraryIsReadHere) {
  const auto peerSetError = PeerFunction<PeerSetErrorFunction>("PeerSetError");
  ASSERT_NE(peerSetError, nullptr);
  // Set inside the peer library, then read here with GetErrorInfo: one slot per thread serves both
  // libraries.
  peerSetError(u"Chyba v partnerské knihovně");
  IErrorInfo* info = nullptr;
  ASSERT_EQ(GetErrorInfo(0, &info), S_OK);
  BSTR text = nullptr;
  info->GetSource(&text);
  EXPECT_EQ(Take(text), u"peer");
  info->GetDescription(&text);
  EXPECT_EQ(Take(text), u"Chyba v partnerské knihovně");
  info->Release();
}

TEST_F(ErrorInfo, SetHereIsReadInAnotherLibrary) {
  const auto peerTake = PeerFunction<PeerTakeErrorDescriptionFunction>("PeerTakeErrorDescription");
  ASSERT_NE(peerTake, nullptr);
  SysSetErrorText(u"test", u"for the peer");
  EXPECT_EQ(Take(peerTake()), u"for the peer");
  EXPECT_EQ(peerTake(), nullptr);  // read once, wherever it was read
}

}  // namespace
