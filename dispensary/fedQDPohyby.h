// The editor of a dispensary document's line: on the loan-line browse a loan line, on the
// return-line browse a return line. The stock item (and, on a return line, the loan line it
// settles) were fixed by the new-line hook (dmQDPohyby.h); the editor shows the article and the
// warehouse and takes the serial number, the quantity, the consumption flag, the requested return
// date and a note.
//
// Quantities: a loan line may take what the stock item has free for loan (the host's available
// quantity less what is out on loan and what consumption lines not yet issued take), the smaller
// of that and the serial number's free quantity when a serial number is chosen, plus what the line
// itself held before this edit; a return line what its loan line still has out plus its own
// quantity. A new loan line starts with 1, a new return line with all that is out. The remainder
// (maximum less quantity) turns light red when negative.
//
// Inputs shown by the document's series: the consumption box (checked for a new loan line of a
// tool of type 1) and, on loan lines, the requested return date (read-only and cleared while the
// line is consumption). The serial number of a return line is its loan line's, read-only. Lines
// of a realized document are only viewed.
//
// Saving refuses, each with its message and the focus on the field: a required return date that
// is missing, a return date before the day of the loan, a quantity not greater than 0, a return
// above what is out (a loan above the free quantity is asked about instead), a loan of an article
// whose serial numbers are kept without a serial number. MnozstviVracene is 0 on a loan line that
// is not consumption and NULL otherwise, as the return trigger expects.
#pragma once

#include <cstdint>
#include <optional>

#include "framework/plgEdit_Korvex.h"

class TComboEditOX;
class TDBCheckBoxOx;
class TDBDateEditOX;
class TDBMemoOX;
class TEditOx;
class TGroupBox;
class TLabel;
class TRxCalcEdit;
class TRxDBCalcEditOx;

class TfedQDPohyby : public TfrmPlgEditor_Korvex {
 public:
  TfedQDPohyby(TComponent* aOwner, const Ostrel& aOstrel, TplgAkcePrehledu* aAkcePrehledu, TDataSource* aDataSource);

  // --- Design.
  TGroupBox* gbZbozi;
  TLabel* lbSkupZbo;
  TEditOx* edSkupZbo;
  TLabel* lbRegCis;
  TEditOx* edRegCis;
  TLabel* lbNazev1;
  TEditOx* edNazev1;
  TGroupBox* gbSklad;
  TLabel* lbCisloSkladu;
  TEditOx* edCisloSkladu;
  TLabel* lbNazevSkladu;
  TEditOx* edNazevSkladu;
  TLabel* lbVyrCis;
  TComboEditOX* cbVyrCis;
  TLabel* lbMnozstvi;
  TRxDBCalcEditOx* edMnozstvi;
  TLabel* lbMaximum;
  TRxCalcEdit* edMaximum;
  TLabel* lbZbyva;
  TRxCalcEdit* edZbyva;
  TDBCheckBoxOx* chSpotreba;
  TLabel* lbDatumPozadVraceni;
  TDBDateEditOX* edDatumPozadVraceni;
  TLabel* lbPoznamka;
  TDBMemoOX* mePoznamka;

  // --- State.
  bool vydej = true;                   // a loan line (else a return line)
  int32_t FVstupDatumPozadVraceni = 0;  // the series' requested-return-date input
  String FKontrolaVC;                   // the stock item's serial-number control mode
  double oldMnozstvi = 0;               // the loan line's quantity before this edit (0 when new)
  double FMaximum = 0;                  // what the line may take

 protected:
  void FormCreate() override;
  bool isReadOnly() override;
  void OpenAllQueries() override;
  void setForm() override;
  bool Validace() override;

 private:
  int32_t Cislo(StringView sloupec) const;
  double Mnozstvi() const;
  void Nastav(StringView sloupec, const Variant& hodnota);
  // The maximum of a loan line from the free quantities; then the remainder.
  void MaximumVydeje();
  void Zbytek();
  // The requested return date is read-only (and empty) while the line is consumption.
  void SpotrebaZmena();

  TObjNapoj* FNapojVyrCis = nullptr;
  // Whether the line's document is realized, once asked for the record that is open.
  std::optional<bool> FRealizovano;
};
