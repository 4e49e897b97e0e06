// How the dispensary's windows lay themselves out: a control made, named and placed in one call,
// and an editor's design size with its buttons at the right edge.
#pragma once

#include <cstdint>
#include <type_traits>

#include "rtl/String.h"
#include "framework/plgEdit.h"
#include "vcl/Controls.h"
#include "vcl/StdCtrls.h"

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

// The editor's designed client size; OK and Storno stay at the right edge of the wider form, the
// zero-width edit just before OK.
inline void qdVelikostEditoru(TfrmPlgEditor& editor, int32_t sirka, int32_t vyska) {
  editor.SetClientWidth(sirka);
  editor.SetClientHeight(vyska);
  editor.ButtonStorno->SetLeft(sirka - editor.ButtonStorno->Width() - 8);
  editor.ButtonOK->SetLeft(editor.ButtonStorno->Left() - editor.ButtonOK->Width() - 9);
  editor.EditProFocusPredButtonOK->SetLeft(editor.ButtonOK->Left() - 2);
}
