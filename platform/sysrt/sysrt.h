// sysrt: the operating-system services that the host process and the plug-in share. It is one
// shared library per process, so memory and state handed across the boundary (BSTRs, VARIANTs,
// error information, the class registry, the window-system driver) have one owner.
#pragma once

#include "sysrt/Com.h"

// --- BSTR: UTF-16 text preceded by its byte length (uint32) and followed by a zero. A null BSTR
// is the empty text. Either side may free what the other allocated.
SYSRT_API BSTR SysAllocString(const char16_t* text);
SYSRT_API BSTR SysAllocStringLen(const char16_t* text, uint32_t length);
SYSRT_API void SysFreeString(BSTR text);
SYSRT_API uint32_t SysStringLen(BSTR text);
// The length in bytes (the prefix); 0 for a null BSTR.
SYSRT_API uint32_t SysStringByteLen(BSTR text);

// --- VARIANT. VariantClear gives back what the value owns (frees a BSTR, releases an unknown) and
// leaves VT_EMPTY; VariantCopy clears the destination and deep-copies the source into it. A type
// code outside the VT_ list of Com.h (including VT_BYREF and array flags) gives DISP_E_BADVARTYPE
// and nothing is touched; null pointers give E_INVALIDARG (clear) or E_POINTER (copy).
SYSRT_API void VariantInit(VARIANT* value);
SYSRT_API HRESULT VariantClear(VARIANT* value);
SYSRT_API HRESULT VariantCopy(VARIANT* destination, const VARIANT* source);

// --- Error information: thread-local, set once and read once. SetErrorInfo takes its own
// reference (null empties the slot) and releases the object it replaces; GetErrorInfo hands the
// slot's reference to the caller and empties the slot (S_FALSE and null when it was empty).
// `reserved` must be 0.
SYSRT_API HRESULT SetErrorInfo(uint32_t reserved, IErrorInfo* info);
SYSRT_API HRESULT GetErrorInfo(uint32_t reserved, IErrorInfo** info);
// Makes an error object with the given texts (either may be null) and interface GUID (may be null).
SYSRT_API HRESULT CreateErrorInfo(const char16_t* source, const char16_t* description, const GUID* guid,
                                  IErrorInfo** info);
// Creates an error object with these texts and puts it in this thread's slot.
SYSRT_API HRESULT SysSetErrorText(const char16_t* source, const char16_t* description);
