// How the dispensary's windows lay themselves out: a control made, named and placed in one call.
#pragma once

#include <cstdint>
#include <type_traits>

#include "rtl/String.h"
#include "vcl/Controls.h"

// A control of class C that `vlastnik` owns, named `jmeno`, standing in `rodic` at the bounds
// given; a windowed control other than a container is a tab stop.
template <class C>
C* qdPridejOvladac(TComponent& vlastnik, TWinControl* rodic, StringView jmeno, int32_t x, int32_t y, int32_t sirka,
                   int32_t vyska, bool zastavka = std::is_base_of_v<TWinControl, C>) {
  C& c = New<C>(vlastnik);
  c.SetName(String(jmeno));
  c.SetParent(rodic);
  c.SetBounds(x, y, sirka, vyska);
  if constexpr (std::is_base_of_v<TWinControl, C>) c.SetTabStop(zastavka);
  return &c;
}
