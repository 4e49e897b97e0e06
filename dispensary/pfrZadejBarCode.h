// pfrZadejBarCode: the bar-code window, in which a storekeeper scans or types the bar code of a
// tool for a new line of a dispensary document, and the conditions by which a line's stock item
// or the loan it settles is looked up.
//
// Use (the new-line hook): TfrmZadejBarCode::go with the mode and the document's header values;
// it answers true with the stock item (and, for a return, the loan line, 0 when the user still has
// to choose among several) when the window closed with an item, false when the user gave up.
// Whoever shows the window otherwise sets the inputs below before ShowModal and reads the results
// after it.
//
// Loan mode finds the stock item of the code's article in the session's current warehouse,
// restricted to the tools a production order (and operation) names when an order is given. Return
// mode finds the outstanding loan lines of that stock item on realized documents of the current
// warehouse that match the header values given. One row: the window closes with the item and its
// loan line; several: with the item alone; none: "Čárový kód nenalezen (<code>)" is shown, the
// results go back to 0, and the field is emptied and focused for the next scan. The "..." button
// or Ctrl+Enter picks the item (loan) or the loan line (return) from the host's browse instead;
// a cancelled pick empties the field as a code not found does.
//
// Keys: Enter in the field finishes the code (TBarCodeEd) and OK closes the window only with an
// item; Escape is Storno; Ctrl+Enter opens the pick. Codes and warehouse reach SQL only as
// N-literals.
#pragma once

#include <cstdint>
#include <memory>

#include "core/plgForm_Korvex.h"
#include "dispensary/poBarCode.h"
#include "rtl/String.h"

class TButton;
class TEditOx;
class TLabel;
class TPageControl;
class TTabSheet;

// The header values of a document that restrict which loans its return lines may settle; 0 and
// empty texts restrict nothing.
struct TFiltrHlavicky {
  int32_t IDOrg = 0;
  int32_t IDZakazka = 0;
  String CisloStrediska{};
  int32_t IDPrac = 0;
  int32_t Operace_IDPrikaz = 0;
  int32_t Operace_Doklad = 0;
  String Operace_Alt{};
  int32_t IDZam = 0;
};

// The tools a production order names as its open, current tool links, as a condition on the
// article column `sloupec`: "<sloupec> IN (SELECT PrNV.Naradi FROM TabPrNVazby PrNV ...)", with the
// operation (its number and alternative) when `doklad` > 0.
String PodminkaNaradiPrikazu(StringView sloupec, int32_t idPrikaz, int32_t doklad, StringView alt);
// The conditions on the loan document D that the header values set: " and D.IDOrg=..." and so
// on, empty when none is set.
String FiltrDokladu(const TFiltrHlavicky& filtr);
// The outstanding loan lines (hvw_QDPohybyVydejRO) of realized documents of the warehouse that
// match the header values: the condition of the host's pick of loans to return.
String PodminkaVydejuKVraceni(StringView sklad, const TFiltrHlavicky& filtr);

class TfrmZadejBarCode : public TfrmPlgPredek_Korvex {
 public:
  TfrmZadejBarCode(TComponent* owner, const Ostrel& session);
  ~TfrmZadejBarCode() override;

  // Shows the window for one new line and answers whether it closed with a stock item; then both
  // outputs are set (the loan line may be 0), otherwise they are left as they were.
  static bool go(const Ostrel& aOstrel, bool avydej, int32_t& aIDStavSkladu, int32_t& aIDKolegy, int32_t aIDOrg,
                 int32_t aIDZakazka, const String& aCisloStrediska, int32_t aIDPrac, int32_t aOperace_IDPrikaz,
                 int32_t aOperace_Doklad, const String& aOperace_Alt, int32_t aIDZam, int32_t aIDKontOs);

  // --- Inputs, set before the window is shown.
  bool vydej = true;  // true: loan, false: return
  int32_t IDOrg = 0;  // header filters of the return mode (0 / empty: none)
  int32_t IDZakazka = 0;
  String CisloStrediska;
  int32_t IDPrac = 0;
  int32_t Operace_IDPrikaz = 0;  // production order and operation: both modes
  int32_t Operace_Doklad = 0;
  String Operace_Alt;
  int32_t IDZam = 0;
  int32_t IDKontOs = 0;  // the contact person: kept, restricts nothing
  // --- Results, read after the window closed (0 = none).
  int32_t IDStavSkladu = 0;
  int32_t IDKolegy = 0;

  // The lookup query of a code in the window's mode, for the warehouse.
  String SQLHledani(const String& kod, const String& sklad) const;
  // The condition of the manual pick in the window's mode, for the warehouse.
  String PodminkaVyberu(const String& sklad) const;

  TPageControl* PageControlVstup;
  TTabSheet* TabSheetVstup;
  TLabel* LabelBarCode;
  TEditOx* EditBarCode;
  TButton* ButtonVyber;
  TButton* ButtonOK;
  TButton* ButtonStorno;
  std::unique_ptr<TBarCodeEd> BarCodeEd;

 protected:
  void FormShow() override;
  void NastaveniCtiOznamu() override;

 private:
  TFiltrHlavicky Filtr() const;
  void FormKeyDown(uint16_t& key, TShiftState shift);
  void FormCloseQuery(bool& canClose);
  // The callback of the reader: looks the code up.
  void BarCodeSet(const String& kod);
  // The manual pick ("..." and Ctrl+Enter).
  void ButtonVyberClick();
  // Nothing found or picked: no results, an empty field with the focus.
  void ZadatZnovu();
};
