// The binary COM contract shared by the host and the plug-in: HRESULT, GUID, BSTR, VARIANT,
// IUnknown, IErrorInfo and IClassFactory. Layouts and values are fixed; peers written
// elsewhere rely on them, so nothing here may change shape.
#pragma once

#include <cstdint>

#include "sysrt/Api.h"

using HRESULT = int32_t;
using VARIANT_BOOL = int16_t;
using BSTR = char16_t*;
using VARTYPE = uint16_t;
using DATE = double;

// S_OK and S_FALSE both count as success under SUCCEEDED below. Code that must tell "done" from
// "nothing to do" compares against S_OK itself, as the registry's change step does when it treats
// S_FALSE as "nothing changed".
inline constexpr HRESULT S_OK = 0;
inline constexpr HRESULT S_FALSE = 1;
// Failure codes are written unsigned and then cast, so their top bit makes them negative as
// int32_t; FAILED depends on that.
inline constexpr HRESULT E_NOTIMPL = static_cast<HRESULT>(0x80004001u);
inline constexpr HRESULT E_NOINTERFACE = static_cast<HRESULT>(0x80004002u);
inline constexpr HRESULT E_POINTER = static_cast<HRESULT>(0x80004003u);
inline constexpr HRESULT E_FAIL = static_cast<HRESULT>(0x80004005u);
inline constexpr HRESULT E_UNEXPECTED = static_cast<HRESULT>(0x8000FFFFu);
inline constexpr HRESULT E_OUTOFMEMORY = static_cast<HRESULT>(0x8007000Eu);
inline constexpr HRESULT E_INVALIDARG = static_cast<HRESULT>(0x80070057u);
inline constexpr HRESULT CLASS_E_NOAGGREGATION = static_cast<HRESULT>(0x80040110u);
inline constexpr HRESULT CLASS_E_CLASSNOTAVAILABLE = static_cast<HRESULT>(0x80040111u);
inline constexpr HRESULT REGDB_E_CLASSNOTREG = static_cast<HRESULT>(0x80040154u);
inline constexpr HRESULT DISP_E_TYPEMISMATCH = static_cast<HRESULT>(0x80020005u);
inline constexpr HRESULT DISP_E_BADVARTYPE = static_cast<HRESULT>(0x80020008u);

// Only the sign decides: S_FALSE (1) is a success, and any code with the top bit set is a failure.
inline constexpr bool SUCCEEDED(HRESULT hr) { return hr >= 0; }
inline constexpr bool FAILED(HRESULT hr) { return hr < 0; }

// VARIANT_TRUE is -1, all sixteen bits set, not 1, so testing a boolVal for equality with 1 misses
// a true value.
inline constexpr VARIANT_BOOL VARIANT_TRUE = -1;
inline constexpr VARIANT_BOOL VARIANT_FALSE = 0;

// The field widths 4 + 2 + 2 + 8 add up to 16 with no padding, which the assertion below checks.
struct GUID {
  uint32_t Data1;
  uint16_t Data2;
  uint16_t Data3;
  uint8_t Data4[8];
};
static_assert(sizeof(GUID) == 16);

// Two GUIDs are equal only when Data1, Data2, Data3 and each of the eight Data4 bytes all match.
inline bool operator==(const GUID& a, const GUID& b) {
  if (a.Data1 != b.Data1 || a.Data2 != b.Data2 || a.Data3 != b.Data3) return false;
  for (int i = 0; i < 8; ++i)
    if (a.Data4[i] != b.Data4[i]) return false;
  return true;
}

// These values are the tags stored in VARIANT::vt, and each tag selects which union member holds
// the value.
enum VARENUM : VARTYPE {
  VT_EMPTY = 0,
  VT_NULL = 1,
  VT_I2 = 2,
  VT_I4 = 3,
  VT_R4 = 4,
  VT_R8 = 5,
  VT_CY = 6,
  VT_DATE = 7,
  VT_BSTR = 8,
  VT_BOOL = 11,
  VT_UNKNOWN = 13,
  VT_UI1 = 17,
  VT_I8 = 20,
};

struct IUnknown;

// Currency: a 64-bit integer scaled by 10 000.
struct CY {
  // The amount times 10 000: 1.5 is stored as 15 000.
  int64_t int64;
};

// vt plus three reserved words make an 8-byte header, so the union, whose largest members take 8
// bytes, starts at offset 8, giving the 16 bytes asserted below.
struct VARIANT {
  VARTYPE vt;
  uint16_t wReserved1;
  uint16_t wReserved2;
  uint16_t wReserved3;
  union {
    int64_t llVal;
    int32_t lVal;
    uint8_t bVal;
    int16_t iVal;
    float fltVal;
    double dblVal;
    VARIANT_BOOL boolVal;
    CY cyVal;
    DATE date;
    BSTR bstrVal;
    IUnknown* punkVal;
  };
};
static_assert(sizeof(VARIANT) == 16);

// Interfaces are classes of pure virtual functions without a virtual destructor, so that the
// vtable holds exactly the declared slots in order.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnon-virtual-dtor"

// {00000000-0000-0000-C000-000000000046}
inline constexpr GUID IID_IUnknown = {0x00000000, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
// The order of these three slots is the vtable layout that peers call through, and derived
// interfaces append their own slots after them.
struct IUnknown {
  virtual HRESULT COMCALL QueryInterface(const GUID& iid, void** out) = 0;
  virtual uint32_t COMCALL AddRef() = 0;
  virtual uint32_t COMCALL Release() = 0;
};

// {1CF2B120-547D-101B-8E65-08002B2BD119}
inline constexpr GUID IID_IErrorInfo = {0x1CF2B120, 0x547D, 0x101B, {0x8E, 0x65, 0x08, 0x00, 0x2B, 0x2B, 0xD1, 0x19}};
struct IErrorInfo : IUnknown {
  virtual HRESULT COMCALL GetGUID(GUID* guid) = 0;
  virtual HRESULT COMCALL GetSource(BSTR* source) = 0;
  virtual HRESULT COMCALL GetDescription(BSTR* description) = 0;
  virtual HRESULT COMCALL GetHelpFile(BSTR* helpFile) = 0;
  virtual HRESULT COMCALL GetHelpContext(uint32_t* helpContext) = 0;
};

// {00000001-0000-0000-C000-000000000046}
inline constexpr GUID IID_IClassFactory = {0x00000001, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
// CreateInstance takes the fourth vtable slot after IUnknown's three, and LockServer the fifth.
struct IClassFactory : IUnknown {
  virtual HRESULT COMCALL CreateInstance(IUnknown* outer, const GUID& iid, void** out) = 0;
  virtual HRESULT COMCALL LockServer(int32_t lock) = 0;
};

#pragma GCC diagnostic pop
