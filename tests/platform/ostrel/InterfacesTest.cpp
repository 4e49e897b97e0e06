// The host interfaces are a binary contract with hosts built elsewhere: their GUIDs and the vtable
// position of every operation must match the host's, whatever else changes.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "ostrel/Interfaces.h"
#include "rtl/String.h"
#include "sysrt/sysrt.h"

namespace {

std::string GuidText(const GUID& guid) {
  char16_t text[kGuidTextSize];
  EXPECT_EQ(StringFromGUID2(guid, text, kGuidTextSize), kGuidTextSize);
  return ToUtf8(text);
}

TEST(HostInterfaces, HaveTheHostsIdentifiers) {
  EXPECT_EQ(GuidText(IID_IOstrel), "{B14756BC-2A8D-4697-B744-530D82A628DA}");
  EXPECT_EQ(GuidText(IID_IOxQuery), "{BF709E36-6321-492B-9D76-9C712589FA24}");
  EXPECT_EQ(GuidText(IID_IOxPlugin2), "{473C7D89-F220-497E-8E8E-9B1905FACB0D}");
  EXPECT_EQ(GuidText(IID_IOxPlugin3), "{B1368F77-DE3D-4EBD-A29C-27115B4D5437}");
}

// The vtable slot a pointer to a virtual member function designates, read from its Itanium C++
// ABI representation (the representation GCC and Clang use on every platform we build for).
template <class Method>
int SlotOf(Method method) {
  static_assert(sizeof(Method) == 2 * sizeof(std::ptrdiff_t));
  std::ptrdiff_t words[2];
  std::memcpy(words, &method, sizeof words);
#if defined(__arm__) || defined(__aarch64__)
  // Virtual: the flag is the low bit of the adjustment and the pointer is the vtable offset.
  if ((words[1] & 1) == 0) return -1;
  return static_cast<int>(words[0] / static_cast<std::ptrdiff_t>(sizeof(void*)));
#else
  // Virtual: the pointer is 1 + the vtable offset in bytes.
  if ((words[0] & 1) == 0) return -1;
  return static_cast<int>((words[0] - 1) / static_cast<std::ptrdiff_t>(sizeof(void*)));
#endif
}

TEST(HostInterfaces, SessionOperationsSitInTheHostsSlots) {
  EXPECT_EQ(SlotOf(&IOstrel::QueryInterface), 0);
  EXPECT_EQ(SlotOf(&IOstrel::Release), 2);
  EXPECT_EQ(SlotOf(&IOstrel::GetCurrentId), 3);
  EXPECT_EQ(SlotOf(&IOstrel::GetMarkedIds), 4);
  EXPECT_EQ(SlotOf(&IOstrel::GetBrowseId), 5);
  EXPECT_EQ(SlotOf(&IOstrel::GetCurrentWarehouse), 6);
  EXPECT_EQ(SlotOf(&IOstrel::GetPeriodId), 10);
  EXPECT_EQ(SlotOf(&IOstrel::GetFontName), 15);
  EXPECT_EQ(SlotOf(&IOstrel::GetFontHeight), 16);
  EXPECT_EQ(SlotOf(&IOstrel::GetFontCharset), 17);
  EXPECT_EQ(SlotOf(&IOstrel::ExecSql), 18);
  EXPECT_EQ(SlotOf(&IOstrel::OpenSql), 19);
  EXPECT_EQ(SlotOf(&IOstrel::RefreshBrowse), 20);
  EXPECT_EQ(SlotOf(&IOstrel::LocateRecord), 21);
  EXPECT_EQ(SlotOf(&IOstrel::SelectFromBrowse), 22);
  EXPECT_EQ(SlotOf(&IOstrel::GetApplicationHandle), 23);
  EXPECT_EQ(SlotOf(&IOstrel::GetApplicationIcon), 24);
  EXPECT_EQ(SlotOf(&IOstrel::ShowInfo), 25);
  EXPECT_EQ(SlotOf(&IOstrel::ShowError), 26);
  EXPECT_EQ(SlotOf(&IOstrel::AskYesNo), 27);
  EXPECT_EQ(SlotOf(&IOstrel::OpenBrowse), 28);
  EXPECT_EQ(SlotOf(&IOstrel::EditRecord), 29);
  EXPECT_EQ(SlotOf(&IOstrel::GetSpid), 33);
  EXPECT_EQ(SlotOf(&IOstrel::GetAttributeCaption), 34);
  EXPECT_EQ(SlotOf(&IOstrel::GetAttributeConversion), 35);
  EXPECT_EQ(SlotOf(&IOstrel::GetHostVersion), 37);
  EXPECT_EQ(SlotOf(&IOstrel::GetSqlServerVersion), 38);
  EXPECT_EQ(SlotOf(&IOstrel::GetCommand), 39);
  EXPECT_EQ(SlotOf(&IOstrel::AskYesNoCancel), 40);
  EXPECT_EQ(SlotOf(&IOstrel::GetBrowseData), 41);
  EXPECT_EQ(SlotOf(&IOstrel::GetBrowseSystemName), 42);
  EXPECT_EQ(SlotOf(&IOstrel::GetOwner), 45);
  EXPECT_EQ(SlotOf(&IOstrel::GetSessionId), 46);
  EXPECT_EQ(SlotOf(&IOstrel::SelectFromBrowseEx), 47);
  EXPECT_EQ(SlotOf(&IOstrel::ImportFile), 48);
  EXPECT_EQ(SlotOf(&IOstrel::GetUserConfigDatabase), 56);
  EXPECT_EQ(SlotOf(&IOstrel::SetCurrentWarehouse), 61);
  EXPECT_EQ(SlotOf(&IOstrel::ConvertTablesToUnicode), 74);
  EXPECT_EQ(SlotOf(&IOstrel::GetHostText), 79);
  EXPECT_EQ(SlotOf(&IOstrel::SetController), 83);
  EXPECT_EQ(SlotOf(&IOstrel::GetControllerName), 84);
}

TEST(HostInterfaces, QueryAndPluginOperationsSitInTheHostsSlots) {
  EXPECT_EQ(SlotOf(&IOxQuery::GetField), 3);
  EXPECT_EQ(SlotOf(&IOxQuery::GetFieldByName), 4);
  EXPECT_EQ(SlotOf(&IOxQuery::Eof), 5);
  EXPECT_EQ(SlotOf(&IOxQuery::Next), 6);
  EXPECT_EQ(SlotOf(&IOxQuery::First), 7);
  EXPECT_EQ(SlotOf(&IOxQuery::RecordCount), 8);
  EXPECT_EQ(SlotOf(&IOxQuery::Prior), 10);
  EXPECT_EQ(SlotOf(&IOxQuery::FindField), 13);
  EXPECT_EQ(SlotOf(&IOxQuery::Bof), 15);

  EXPECT_EQ(SlotOf(&IOxPlugin3::Run), 3);
  EXPECT_EQ(SlotOf(&IOxPlugin3::PartnerIdentification), 4);
  EXPECT_EQ(SlotOf(&IOxPlugin3::GetInterfaceVersion), 5);
}

}  // namespace
