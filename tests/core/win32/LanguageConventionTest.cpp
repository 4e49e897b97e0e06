// The calling conventions of the language libraries, proved at the machine level rather than
// through the compiler's attributes: CtiOznamID and CtiOznamIDW take the message number in EAX
// and nothing on the stack; TranslateCP is stdcall, so it removes its two arguments from the
// stack itself. The calls are made in assembly against the test libraries beside the program.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

constexpr uint32_t kUlozitZmeny = 5000003;

HMODULE Library(int language) {
  wchar_t path[MAX_PATH] = {};
  GetModuleFileNameW(nullptr, path, MAX_PATH);
  std::wstring file(path);
  file = file.substr(0, file.find_last_of(L"\\/") + 1) + L"PlugKorvex2BrenolLng" + std::to_wstring(language) + L".DLL";
  return LoadLibraryW(file.c_str());
}

// Calls `function` with `number` in EAX and nothing pushed; returns EAX and whether ESP came
// back unchanged. Only registers are used around the call: ESP moves, so no stack operand may.
const void* CallWithEax(const void* function, uint32_t number, bool& stackKept) {
  const void* result = nullptr;
  uint32_t before = 0;
  uint32_t after = 0;
  asm volatile(
      "movl %%esp, %%edi\n\t"
      "call *%%ebx\n\t"
      "movl %%esp, %%ecx\n\t"
      "movl %%edi, %%esp\n\t"
      : "=a"(result), "=&D"(before), "=c"(after)
      : "b"(function), "a"(number)
      : "edx", "memory", "cc");
  stackKept = before == after;
  return result;
}

// Pushes two arguments and calls; returns EAX and how many bytes the callee took off the stack.
const void* CallStdcall2(const void* function, uint32_t first, void* second, uint32_t& popped) {
  const void* result = nullptr;
  uint32_t before = 0;
  uint32_t after = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(second));  // in: the argument
  asm volatile(
      "movl %%esp, %%edi\n\t"
      "pushl %%ecx\n\t"
      "pushl %%esi\n\t"
      "call *%%ebx\n\t"
      "movl %%esp, %%ecx\n\t"
      "movl %%edi, %%esp\n\t"
      : "=a"(result), "+c"(after), "=&D"(before)
      : "b"(function), "S"(first)
      : "edx", "memory", "cc");
  popped = after - before + 8;
  return result;
}

TEST(LanguageLibrary, CtiOznamIDTakesTheNumberInEax) {
  HMODULE const library = Library(2);
  ASSERT_NE(library, nullptr);
  const auto function = reinterpret_cast<const void*>(GetProcAddress(library, "CtiOznamID"));
  ASSERT_NE(function, nullptr);
  bool stackKept = false;
  const auto* text = static_cast<const char*>(CallWithEax(function, kUlozitZmeny, stackKept));
  EXPECT_TRUE(stackKept);
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(std::string(text), "Zapisa\xE6 zmiany ?");  // code page 1250
  FreeLibrary(library);
}

TEST(LanguageLibrary, CtiOznamIDWTakesTheNumberInEax) {
  HMODULE const library = Library(13);
  ASSERT_NE(library, nullptr);
  const auto function = reinterpret_cast<const void*>(GetProcAddress(library, "CtiOznamIDW"));
  ASSERT_NE(function, nullptr);
  bool stackKept = false;
  const auto* text = static_cast<const wchar_t*>(CallWithEax(function, kUlozitZmeny, stackKept));
  EXPECT_TRUE(stackKept);
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(std::wstring(text), L"\u00C4nderungen speichern ?");
  FreeLibrary(library);
}

TEST(LanguageLibrary, TranslateCPIsStdcall) {
  HMODULE const library = Library(3);
  ASSERT_NE(library, nullptr);
  const auto function = reinterpret_cast<const void*>(GetProcAddress(library, "TranslateCP"));
  ASSERT_NE(function, nullptr);
  uint16_t codePage = 0;
  uint32_t popped = 0;
  const auto* text = static_cast<const char*>(CallStdcall2(function, kUlozitZmeny, &codePage, popped));
  EXPECT_EQ(popped, 8u) << "the callee removes its two arguments";
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(std::string(text), "\xD1\xEE\xF5\xF0\xE0\xED\xE8\xF2\xFC \xE8\xE7\xEC\xE5\xED\xE5\xED\xE8\xFF ?");
  EXPECT_EQ(codePage, 1251);
  FreeLibrary(library);
}

}  // namespace
