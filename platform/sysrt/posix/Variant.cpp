// Variant: the life cycle of a VARIANT (declared in sysrt.h). A VARIANT owns its BSTR and holds one
// reference on its unknown; clearing gives both back and copying duplicates both. A type code this
// layer does not know is refused before anything is touched, because its payload cannot be owned.
#include "sysrt/sysrt.h"

namespace {

bool IsKnownType(VARTYPE vt) {
  switch (vt) {
    case VT_EMPTY:
    case VT_NULL:
    case VT_I2:
    case VT_I4:
    case VT_R4:
    case VT_R8:
    case VT_CY:
    case VT_DATE:
    case VT_BSTR:
    case VT_BOOL:
    case VT_UNKNOWN:
    case VT_UI1:
    case VT_I8:
      return true;
    default:
      return false;
  }
}

// Gives back what the value owns; the caller has checked its type.
void ReleasePayload(VARIANT& value) {
  if (value.vt == VT_BSTR)
    SysFreeString(value.bstrVal);
  else if (value.vt == VT_UNKNOWN && value.punkVal != nullptr)
    value.punkVal->Release();
}

}  // namespace

SYSRT_API void VariantInit(VARIANT* value) {
  if (value == nullptr) return;
  value->vt = VT_EMPTY;
  value->wReserved1 = value->wReserved2 = value->wReserved3 = 0;
  value->llVal = 0;
}

SYSRT_API HRESULT VariantClear(VARIANT* value) {
  if (value == nullptr) return E_INVALIDARG;
  if (!IsKnownType(value->vt)) return DISP_E_BADVARTYPE;
  // Take the payload out first: a Release may run code that looks at this very VARIANT.
  VARIANT old = *value;
  VariantInit(value);
  ReleasePayload(old);
  return S_OK;
}

SYSRT_API HRESULT VariantCopy(VARIANT* destination, const VARIANT* source) {
  if (destination == nullptr || source == nullptr) return E_POINTER;
  if (!IsKnownType(source->vt) || !IsKnownType(destination->vt)) return DISP_E_BADVARTYPE;
  if (destination == source) return S_OK;
  VARIANT copy = *source;
  if (source->vt == VT_BSTR && source->bstrVal != nullptr) {
    copy.bstrVal = SysAllocStringLen(source->bstrVal, SysStringLen(source->bstrVal));
    if (copy.bstrVal == nullptr) return E_OUTOFMEMORY;
  } else if (source->vt == VT_UNKNOWN && source->punkVal != nullptr) {
    // Take the new reference before the old value goes: both may be the same object.
    source->punkVal->AddRef();
  }
  VariantClear(destination);
  *destination = copy;
  return S_OK;
}
