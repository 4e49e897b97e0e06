// Bases for implementations of the host interfaces: they answer every reserved slot with
// E_NOTIMPL, so that a host (ours, or a test double) writes only the operations it serves.
#pragma once

#include "ostrel/Interfaces.h"

// Implements IOstrel's reserved slots, and only those. Each returns E_NOTIMPL and is final, so a
// derived host cannot give a reserved slot a meaning of its own. It writes only the named
// operations it serves.
class OstrelReservedSlots : public IOstrel {
 public:
  // E_NOTIMPL is a failure HRESULT. A caller that checks results with OleCheck gets an exception
  // from a reserved slot, never a silent success.
  HRESULT COMCALL Reserved7() final { return E_NOTIMPL; }
  HRESULT COMCALL Reserved8() final { return E_NOTIMPL; }
  HRESULT COMCALL Reserved9() final { return E_NOTIMPL; }
  HRESULT COMCALL Reserved11() final { return E_NOTIMPL; }
  HRESULT COMCALL Reserved12() final { return E_NOTIMPL; }
  HRESULT COMCALL Reserved13() final { return E_NOTIMPL; }
  HRESULT COMCALL Reserved14() final { return E_NOTIMPL; }
  HRESULT COMCALL Reserved30() final { return E_NOTIMPL; }
  HRESULT COMCALL Reserved31() final { return E_NOTIMPL; }
  HRESULT COMCALL Reserved32() final { return E_NOTIMPL; }
  HRESULT COMCALL Reserved36() final { return E_NOTIMPL; }
  HRESULT COMCALL Reserved43() final { return E_NOTIMPL; }
  HRESULT COMCALL Reserved44() final { return E_NOTIMPL; }
  HRESULT COMCALL Reserved49() final { return E_NOTIMPL; }
  HRESULT COMCALL Reserved50() final { return E_NOTIMPL; }
  HRESULT COMCALL Reserved51() final { return E_NOTIMPL; }
  HRESULT COMCALL Reserved52() final { return E_NOTIMPL; }
  HRESULT COMCALL Reserved53() final { return E_NOTIMPL; }
  HRESULT COMCALL Reserved54() final { return E_NOTIMPL; }
  HRESULT COMCALL Reserved55() final { return E_NOTIMPL; }
  HRESULT COMCALL Reserved57() final { return E_NOTIMPL; }
  HRESULT COMCALL Reserved58() final { return E_NOTIMPL; }
  HRESULT COMCALL Reserved59() final { return E_NOTIMPL; }
  HRESULT COMCALL Reserved60() final { return E_NOTIMPL; }
  HRESULT COMCALL Reserved62() final { return E_NOTIMPL; }
  HRESULT COMCALL Reserved63() final { return E_NOTIMPL; }
  HRESULT COMCALL Reserved64() final { return E_NOTIMPL; }
  HRESULT COMCALL Reserved65() final { return E_NOTIMPL; }
  HRESULT COMCALL Reserved66() final { return E_NOTIMPL; }
  HRESULT COMCALL Reserved67() final { return E_NOTIMPL; }
  HRESULT COMCALL Reserved68() final { return E_NOTIMPL; }
  HRESULT COMCALL Reserved69() final { return E_NOTIMPL; }
  HRESULT COMCALL Reserved70() final { return E_NOTIMPL; }
  HRESULT COMCALL Reserved71() final { return E_NOTIMPL; }
  HRESULT COMCALL Reserved72() final { return E_NOTIMPL; }
  HRESULT COMCALL Reserved73() final { return E_NOTIMPL; }
  HRESULT COMCALL Reserved75() final { return E_NOTIMPL; }
  HRESULT COMCALL Reserved76() final { return E_NOTIMPL; }
  HRESULT COMCALL Reserved77() final { return E_NOTIMPL; }
  HRESULT COMCALL Reserved78() final { return E_NOTIMPL; }
  HRESULT COMCALL Reserved80() final { return E_NOTIMPL; }
  HRESULT COMCALL Reserved81() final { return E_NOTIMPL; }
  HRESULT COMCALL Reserved82() final { return E_NOTIMPL; }
};

// The same arrangement for IOxQuery: its four reserved slots answer E_NOTIMPL and are final.
class OxQueryReservedSlots : public IOxQuery {
 public:
  HRESULT COMCALL Reserved9() final { return E_NOTIMPL; }
  HRESULT COMCALL Reserved11() final { return E_NOTIMPL; }
  HRESULT COMCALL Reserved12() final { return E_NOTIMPL; }
  HRESULT COMCALL Reserved14() final { return E_NOTIMPL; }
};
