// ErrorInfo: the error object and the per-thread slot that carries it (declared in sysrt.h). The
// slot holds one reference; setting replaces and releases the previous object, reading hands the
// reference over and empties the slot, so an error is read once.
#include "sysrt/ErrorInfo.h"

#include <atomic>
#include <string>

#include "sysrt/Utf.h"
#include "sysrt/sysrt.h"

namespace {

// Starts with one reference, which CreateErrorInfo hands to its caller; the destructor is private,
// so only Release can free the object.
class ErrorObject final : public IErrorInfo {
 public:
  ErrorObject(const char16_t* source, const char16_t* description, const GUID* guid)
      : source_(source != nullptr ? source : u""),
        description_(description != nullptr ? description : u""),
        guid_(guid != nullptr ? *guid : GUID{}) {}

  HRESULT COMCALL QueryInterface(const GUID& iid, void** out) override {
    if (out == nullptr) return E_POINTER;
    if (iid == IID_IUnknown || iid == IID_IErrorInfo) {
      *out = static_cast<IErrorInfo*>(this);
      AddRef();
      return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
  }
  uint32_t COMCALL AddRef() override { return ++references_; }
  // The count is read into a local before the possible delete, so nothing touches the object after
  // it frees itself.
  uint32_t COMCALL Release() override {
    const uint32_t left = --references_;
    if (left == 0) delete this;
    return left;
  }

  HRESULT COMCALL GetGUID(GUID* guid) override {
    if (guid == nullptr) return E_POINTER;
    *guid = guid_;
    return S_OK;
  }
  HRESULT COMCALL GetSource(BSTR* source) override { return CopyOut(source_, source); }
  HRESULT COMCALL GetDescription(BSTR* description) override { return CopyOut(description_, description); }
  // Always succeeds with an allocated empty string, not a null one.
  HRESULT COMCALL GetHelpFile(BSTR* helpFile) override { return CopyOut(std::u16string(), helpFile); }
  HRESULT COMCALL GetHelpContext(uint32_t* helpContext) override {
    if (helpContext == nullptr) return E_POINTER;
    *helpContext = 0;
    return S_OK;
  }

 private:
  ~ErrorObject() = default;

  // The caller owns the returned BSTR; a null from the allocator becomes E_OUTOFMEMORY.
  static HRESULT CopyOut(const std::u16string& text, BSTR* out) {
    if (out == nullptr) return E_POINTER;
    *out = SysAllocStringLen(text.data(), static_cast<uint32_t>(text.size()));
    return *out != nullptr ? S_OK : E_OUTOFMEMORY;
  }

  std::atomic<uint32_t> references_{1};
  const std::u16string source_;
  const std::u16string description_;
  const GUID guid_;
};

// The thread's slot; it gives its reference back when the thread ends.
class ErrorSlot {
 public:
  ErrorSlot() = default;
  ErrorSlot(const ErrorSlot&) = delete;
  ErrorSlot& operator=(const ErrorSlot&) = delete;
  ~ErrorSlot() { Put(nullptr); }

  // The new pointer is stored before the old one is released. Setting the same object again is
  // harmless because SetErrorInfo has already added a reference, so the count ends where it
  // started.
  void Put(IErrorInfo* info) {
    IErrorInfo* const old = info_;
    info_ = info;
    if (old != nullptr) old->Release();
  }
  // Moves the slot's reference to the caller, who must release it; the slot is empty afterwards.
  IErrorInfo* Take() {
    IErrorInfo* const info = info_;
    info_ = nullptr;
    return info;
  }

 private:
  IErrorInfo* info_ = nullptr;
};

thread_local ErrorSlot slot;

}  // namespace

SYSRT_API HRESULT CreateErrorInfo(const char16_t* source, const char16_t* description, const GUID* guid,
                                  IErrorInfo** info) {
  if (info == nullptr) return E_POINTER;
  *info = new ErrorObject(source, description, guid);
  return S_OK;
}

SYSRT_API HRESULT SetErrorInfo(uint32_t reserved, IErrorInfo* info) {
  if (reserved != 0) return E_INVALIDARG;
  // The slot keeps its own reference, so the caller may release theirs right after this call.
  if (info != nullptr) info->AddRef();
  slot.Put(info);
  return S_OK;
}

SYSRT_API HRESULT GetErrorInfo(uint32_t reserved, IErrorInfo** info) {
  if (info == nullptr) return E_POINTER;
  *info = nullptr;
  // *info is cleared before the reserved check, so even this failure leaves it null.
  if (reserved != 0) return E_INVALIDARG;
  *info = slot.Take();
  return *info != nullptr ? S_OK : S_FALSE;
}
