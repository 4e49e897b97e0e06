// Bases for implementations of the host interfaces: they answer every reserved slot with
// E_NOTIMPL, so that a host (ours, or a test double) writes only the operations it serves.
#pragma once

#include "ostrel/Interfaces.h"

class OstrelReservedSlots : public IOstrel {
 public:
  HRESULT Reserved7() final { return E_NOTIMPL; }
  HRESULT Reserved8() final { return E_NOTIMPL; }
  HRESULT Reserved9() final { return E_NOTIMPL; }
  HRESULT Reserved11() final { return E_NOTIMPL; }
  HRESULT Reserved12() final { return E_NOTIMPL; }
  HRESULT Reserved13() final { return E_NOTIMPL; }
  HRESULT Reserved14() final { return E_NOTIMPL; }
  HRESULT Reserved30() final { return E_NOTIMPL; }
  HRESULT Reserved31() final { return E_NOTIMPL; }
  HRESULT Reserved32() final { return E_NOTIMPL; }
  HRESULT Reserved36() final { return E_NOTIMPL; }
  HRESULT Reserved43() final { return E_NOTIMPL; }
  HRESULT Reserved44() final { return E_NOTIMPL; }
  HRESULT Reserved49() final { return E_NOTIMPL; }
  HRESULT Reserved50() final { return E_NOTIMPL; }
  HRESULT Reserved51() final { return E_NOTIMPL; }
  HRESULT Reserved52() final { return E_NOTIMPL; }
  HRESULT Reserved53() final { return E_NOTIMPL; }
  HRESULT Reserved54() final { return E_NOTIMPL; }
  HRESULT Reserved55() final { return E_NOTIMPL; }
  HRESULT Reserved57() final { return E_NOTIMPL; }
  HRESULT Reserved58() final { return E_NOTIMPL; }
  HRESULT Reserved59() final { return E_NOTIMPL; }
  HRESULT Reserved60() final { return E_NOTIMPL; }
  HRESULT Reserved62() final { return E_NOTIMPL; }
  HRESULT Reserved63() final { return E_NOTIMPL; }
  HRESULT Reserved64() final { return E_NOTIMPL; }
  HRESULT Reserved65() final { return E_NOTIMPL; }
  HRESULT Reserved66() final { return E_NOTIMPL; }
  HRESULT Reserved67() final { return E_NOTIMPL; }
  HRESULT Reserved68() final { return E_NOTIMPL; }
  HRESULT Reserved69() final { return E_NOTIMPL; }
  HRESULT Reserved70() final { return E_NOTIMPL; }
  HRESULT Reserved71() final { return E_NOTIMPL; }
  HRESULT Reserved72() final { return E_NOTIMPL; }
  HRESULT Reserved73() final { return E_NOTIMPL; }
  HRESULT Reserved75() final { return E_NOTIMPL; }
  HRESULT Reserved76() final { return E_NOTIMPL; }
  HRESULT Reserved77() final { return E_NOTIMPL; }
  HRESULT Reserved78() final { return E_NOTIMPL; }
  HRESULT Reserved80() final { return E_NOTIMPL; }
  HRESULT Reserved81() final { return E_NOTIMPL; }
  HRESULT Reserved82() final { return E_NOTIMPL; }
};

class OxQueryReservedSlots : public IOxQuery {
 public:
  HRESULT Reserved9() final { return E_NOTIMPL; }
  HRESULT Reserved11() final { return E_NOTIMPL; }
  HRESULT Reserved12() final { return E_NOTIMPL; }
  HRESULT Reserved14() final { return E_NOTIMPL; }
};
