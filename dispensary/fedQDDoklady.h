// The editor of a dispensary document, loans and returns alike: the header of one document.
//
// Layout: series, number, warehouse and direction at the top (never editable: the new-document
// action gave them); below, one group per header input the document's series switches on, in the
// fixed order organization, order, cost centre, work centre, production order, production
// operation, employee (or contact person in its place), stacked from the top without gaps; then
// the "Položky" button and the note, which takes the rest of the height.
//
// Inputs: each input is a binding to the host's code list. The employee group shows while no
// organization is chosen, the contact-person group (of that organization's contacts) once one
// is; the hidden one's value is cleared. A work centre fills an empty cost centre, and a cost
// centre other than the work centre's clears the work centre. The production operation is chosen
// by its bar code ("1234" is looked up as "A1234B", a code that starts with "A" as typed) or from
// the host's operations; an operation of another production order than the document's is
// refused, and an operation found by its bar code fills the order, cost centre and work centre
// that are still empty. A realized document's inputs are read-only; its note stays editable and
// takes the focus.
//
// "Položky" (F12) writes the document's header values into KontextHlavicky and opens the
// document's lines; with the configuration's AutoZahPorPrvPol, a document without lines first
// opens the line editor for a new line. The editor then counts as changed.
//
// Saving: the inputs the series requires must be given (each refusal names the input and puts the
// focus on it). A document that passes is marked for the return generation (HlavickaUlozena)
// and, when its series realizes new documents at once and it is not realized, left in
// DokladKRealizaci for the new-document action. Both marks are cleared whenever the record is
// (re)opened, so a save the server refuses (the editor then stays open with the user's values)
// leaves neither behind.
#pragma once

#include <cstdint>

#include "framework/plgEdit_Korvex.h"

class TAction;
class TActionList;
class TButton;
class TComboEditOX;
class TDBEditOX;
class TDBMemoOX;
class TEditOx;
class TGroupBox;
class TLabel;
class TObjNapojStandard;

class TfedQDDoklady : public TfrmPlgEditor_Korvex {
 public:
  TfedQDDoklady(TComponent* aOwner, const Ostrel& aOstrel, TplgAkcePrehledu* aAkcePrehledu, TDataSource* aDataSource);

  // --- Design.
  TLabel* lbRada;
  TDBEditOX* edRada;
  TLabel* lbCislo;
  TDBEditOX* edCislo;
  TLabel* lbCisloSkladu;
  TDBEditOX* edCisloSkladu;
  TLabel* lbDruhPohybu;
  TDBEditOX* edDruhPohybu;
  TGroupBox* gbOrganizace;
  TComboEditOX* cbCisloOrg;
  TComboEditOX* cbFirma;
  TGroupBox* gbZakazka;
  TComboEditOX* cbCisloZakazky;
  TComboEditOX* cbNazevZakazky;
  TGroupBox* gbStredisko;
  TComboEditOX* cbCisloStrediska;
  TComboEditOX* cbNazevStrediska;
  TGroupBox* gbPracoviste;
  TComboEditOX* cbStrediskoPracoviste;
  TComboEditOX* cbPracoviste;
  TComboEditOX* cbNazevPracoviste;
  TGroupBox* gbPrikaz;
  TComboEditOX* cbRadaPrikazu;
  TComboEditOX* cbPrikaz;
  TGroupBox* gbOperace;
  TLabel* lbBarCode;
  TComboEditOX* cbBarCode;
  TLabel* lbRadaPrikaz;
  TEditOx* edRadaPrikaz;
  TLabel* lbOperace;
  TEditOx* edOperace;
  TGroupBox* gbZamestnanec;
  TComboEditOX* cbCisloZam;
  TComboEditOX* cbPrijmeniZam;
  TEditOx* edJmenoZam;
  TGroupBox* gbKontOs;
  TComboEditOX* cbCisloKOs;
  TComboEditOX* cbPrijmeniKOs;
  TEditOx* edJmenoKOs;
  TButton* btPolozky;
  TLabel* lbPoznamka;
  TDBMemoOX* mePoznamka;
  TActionList* ALDoklad;
  TAction* ActionPolozky;

  // --- The document's series (0 hidden, 1 shown, 2 required) and the configuration.
  int32_t VstupOrg = 0;
  int32_t VstupZakazka = 0;
  int32_t VstupStredisko = 0;
  int32_t VstupPrac = 0;
  int32_t VstupPrikaz = 0;
  int32_t VstupOperace = 0;
  int32_t VstupZam = 0;
  bool automatRealQD = false;
  bool AutoZahPorPrvPol = false;
  int32_t pocetPolozek = 0;

  // "Položky" (F12): see the file comment.
  void Polozky();

 protected:
  void FormCreate() override;
  void OpenAllQueries() override;
  void setForm() override;
  bool Validace() override;

 private:
  bool Realizovano() const;
  bool Vratka() const;
  // A value of the record: integers with NULL as 0, texts with NULL as empty.
  int32_t Cislo(StringView sloupec) const;
  String TextSloupce(StringView sloupec) const;
  // Writes a value into the record when it differs (NULL for an empty Variant).
  void Nastav(StringView sloupec, const Variant& hodnota);
  // Refreshes the binding of a column after the record changed under it.
  void Obnov(StringView sloupec);

  // Shows the groups of the inputs the series shows (the employee or the contact person) and
  // stacks them; the button and the note follow them.
  void RozlozSkupiny();
  // The layout after the organization changed; the value of the hidden person is cleared.
  void ZamestnanecNeboKontakt();
  void PocetPolozek();
  // The operation from a bar-code text, or (null) from the document's own fields.
  void NajdiOperaci(const String* carovyKod);
  void VymazOperaci();
  void ZobrazOperaci(const String& kod, const String& prikaz, const String& operace);
  void BarCodeZmena();
  void BarCodeOpusteni();
  void BarCodeVyber();
  void StrediskoZmena();
  void PracovisteZmena();

  TObjNapojStandard* FNapojPracoviste = nullptr;
  // Set while the editor writes the bar-code field itself: that is no typing.
  bool FPisuOperaci = false;
};
