// The editor of a document series (KTabQDRady): its code and name, what the series is for (loans,
// returns or both), which header inputs the document editor shows and requires, whether its lines
// may be consumption, whether its documents are realized as soon as they are saved, and the host's
// issue-note series with the switches of the consumption issue notes.
//
// The series code is kept trimmed: leaving its field and confirming the editor both store the
// code without leading and trailing blanks, and a code that is empty then (or was only blanks) is
// refused with "Řada nevyplněna", the focus on the code. The issue-note series is bound to the
// host's stock-document kinds of issues only (movement kind 4).
#pragma once

#include "framework/plgEdit_Korvex.h"

class TDBCheckBoxOx;
class TDBComboBoxOx;
class TDBEditOX;
class TComboEditOX;
class TGroupBox;
class TLabel;

class TfedQDRady : public TfrmPlgEditor_Korvex {
 public:
  TfedQDRady(TComponent* aOwner, const Ostrel& aOstrel, TplgAkcePrehledu* aAkcePrehledu, TDataSource* aDataSource);

  TLabel* lbRada;
  TDBEditOX* edRada;
  TLabel* lbNazev;
  TDBEditOX* edNazev;
  TLabel* lbPohyb;
  TDBComboBoxOx* cbPohyb;
  TGroupBox* gbVstupy;
  TLabel* lbVstupOrg;
  TDBComboBoxOx* cbVstupOrg;
  TLabel* lbVstupZakazka;
  TDBComboBoxOx* cbVstupZakazka;
  TLabel* lbVstupStredisko;
  TDBComboBoxOx* cbVstupStredisko;
  TLabel* lbVstupPrac;
  TDBComboBoxOx* cbVstupPrac;
  TLabel* lbVstupPrikaz;
  TDBComboBoxOx* cbVstupPrikaz;
  TLabel* lbVstupOperace;
  TDBComboBoxOx* cbVstupOperace;
  TLabel* lbVstupZam;
  TDBComboBoxOx* cbVstupZam;
  TLabel* lbVstupDatumPozadVraceni;
  TDBComboBoxOx* cbVstupDatumPozadVraceni;
  TDBCheckBoxOx* chVstupSpotreba;
  TDBCheckBoxOx* chRealizaceQD;
  TGroupBox* gbVydejDoSpotreby;
  TLabel* lbRadaOZ;
  TComboEditOX* cbRadaOZ;
  TDBCheckBoxOx* chAutoGenerVydejkyDoSpotreby;
  TDBCheckBoxOx* chRealizaceOZ;

 protected:
  void FormCreate() override;
  bool Validace() override;

 private:
  // The stored code becomes the code without leading and trailing blanks when it differs.
  void OrezRadu();
};
