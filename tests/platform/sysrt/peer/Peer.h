// The peer library of the sysrt tests: a separately loaded shared object that allocates and frees
// BSTRs, sets and reads error information, and serves one trivial class through DllGetClassObject,
// so the tests can show that state handed across a library boundary has a single owner.
#pragma once

#include "sysrt/Com.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnon-virtual-dtor"
// {6A0B9C1E-2F43-4D5E-8A71-3C2B1D0E9F84}
inline constexpr GUID IID_IPeerGreeter = {
    0x6A0B9C1E, 0x2F43, 0x4D5E, {0x8A, 0x71, 0x3C, 0x2B, 0x1D, 0x0E, 0x9F, 0x84}};
struct IPeerGreeter : IUnknown {
  // Answers "Hello from the peer".
  virtual HRESULT Greet(BSTR* text) = 0;
};
#pragma GCC diagnostic pop

// The class the peer serves: {D3E1A7C5-90B2-4F68-B1C4-5E6F7A8B9C0D}, registered by the tests
// under the ProgID "Brenol.SysrtPeer".
inline constexpr GUID CLSID_PeerGreeter = {
    0xD3E1A7C5, 0x90B2, 0x4F68, {0xB1, 0xC4, 0x5E, 0x6F, 0x7A, 0x8B, 0x9C, 0x0D}};

// The peer's plain exports, looked up by name.
using PeerAllocateFunction = BSTR (*)(const char16_t* text);
using PeerFreeFunction = uint32_t (*)(BSTR text);  // returns the length it freed
using PeerSetErrorFunction = void (*)(const char16_t* description);
using PeerTakeErrorDescriptionFunction = BSTR (*)();  // null when no error is set
using PeerLiveObjectsFunction = int32_t (*)();
