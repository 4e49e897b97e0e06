// The peer library of the sysrt tests (see Peer.h). Everything it exports goes through sysrt.
#include "Peer.h"

#include <atomic>

#include "sysrt/sysrt.h"

// Marks DllGetClassObject and the plain exports below for export from the shared object, so the
// tests can look them up by name.
#define PEER_EXPORT MODULE_EXPORT

namespace {

// Number of Greeter objects alive. The constructor raises it and the private destructor lowers it.
// PeerLiveObjects reads it, so a test can see that an object released through sysrt was destroyed
// inside this library.
std::atomic<int32_t> liveObjects{0};

// Shared QueryInterface. For IID_IUnknown or the class's own interface it hands out `self` with
// one added reference. Otherwise it clears *out and answers E_NOINTERFACE.
template <typename Interface>
HRESULT Answer(Interface* self, const GUID& iid, const GUID& own, void** out) {
  if (out == nullptr) return E_POINTER;
  if (iid == IID_IUnknown || iid == own) {
    *out = self;
    self->AddRef();
    return S_OK;
  }
  *out = nullptr;
  return E_NOINTERFACE;
}

class Greeter final : public IPeerGreeter {
 public:
  Greeter() { ++liveObjects; }
  HRESULT COMCALL QueryInterface(const GUID& iid, void** out) override {
    return Answer(this, iid, IID_IPeerGreeter, out);
  }
  uint32_t COMCALL AddRef() override { return ++references_; }
  uint32_t COMCALL Release() override {
    const uint32_t left = --references_;
    // The destructor is private, so the last Release is the only way a Greeter is destroyed.
    if (left == 0) delete this;
    return left;
  }
  HRESULT Greet(BSTR* text) override {
    if (text == nullptr) return E_POINTER;
    *text = SysAllocString(u"Hello from the peer");
    return S_OK;
  }

 private:
  ~Greeter() { --liveObjects; }
  std::atomic<uint32_t> references_{1};
};

// One factory for the life of the library; it is not counted.
class Factory final : public IClassFactory {
 public:
  HRESULT COMCALL QueryInterface(const GUID& iid, void** out) override {
    return Answer(this, iid, IID_IClassFactory, out);
  }
  uint32_t COMCALL AddRef() override { return 2; }
  uint32_t COMCALL Release() override { return 1; }
  HRESULT COMCALL CreateInstance(IUnknown* outer, const GUID& iid, void** out) override {
    if (out == nullptr) return E_POINTER;
    *out = nullptr;
    if (outer != nullptr) return CLASS_E_NOAGGREGATION;
    // The new object starts with one reference. A successful QueryInterface adds the caller's
    // reference, and the Release below drops the creation reference, so the caller owns the only
    // one. If the interface is refused, the Release drops the count to zero and deletes the
    // object.
    auto* const greeter = new Greeter();
    const HRESULT hr = greeter->QueryInterface(iid, out);
    greeter->Release();
    return hr;
  }
  HRESULT COMCALL LockServer(int32_t) override { return S_OK; }
};

Factory factory;

}  // namespace

PEER_EXPORT HRESULT COMCALL DllGetClassObject(const GUID& clsid, const GUID& iid, void** out) {
  if (out == nullptr) return E_POINTER;
  *out = nullptr;
  if (!(clsid == CLSID_PeerGreeter)) return CLASS_E_CLASSNOTAVAILABLE;
  return factory.QueryInterface(iid, out);
}

PEER_EXPORT BSTR PeerAllocate(const char16_t* text) { return SysAllocString(text); }

PEER_EXPORT uint32_t PeerFree(BSTR text) {
  const uint32_t length = SysStringLen(text);
  SysFreeString(text);
  return length;
}

PEER_EXPORT void PeerSetError(const char16_t* description) {
  IErrorInfo* info = nullptr;
  if (FAILED(CreateErrorInfo(u"peer", description, &IID_IPeerGreeter, &info))) return;
  SetErrorInfo(0, info);
  info->Release();
}

PEER_EXPORT BSTR PeerTakeErrorDescription() {
  IErrorInfo* info = nullptr;
  if (GetErrorInfo(0, &info) != S_OK) return nullptr;
  BSTR description = nullptr;
  info->GetDescription(&description);
  info->Release();
  return description;
}

PEER_EXPORT int32_t PeerLiveObjects() { return liveObjects.load(); }
