// NapojPlgCiselniky: the constructors of the bindings of the host's code lists, one pair per code
// list: napoj_<name>DB keeps the key in a column of the edited data set (TplgKlicDB), napoj_<name>Fr
// in the form's own value holder (TplgKlicFr). Each creates its binding on the registry (which owns
// it), on the code list's table and key column, binds the given controls in the order of the
// parameters (a null control is simply not bound; the next one takes its slot) and returns it.
//
// The controls are combo edits (TComboEditOX) the user types into, read-only edits and labels
// showing further columns; each parameter is named after the column it shows. A series binding
// makes its first combo the series (document series, cost centre, goods group) that restricts the
// main lookup, and only when that combo is given.
#pragma once

#include <functional>

#include "framework/NapojPlg.h"

// Only a pointer to TButton appears here, in the napoj_KmenZbozi pair, so a forward declaration is
// enough and this header need not include the button's definition.
class TButton;
// Every control parameter below is a TControl pointer, so the incomplete type is enough; callers
// pass their combo edits, read-only edits or labels through the base pointer.
class TControl;

// Binds CisloOrg and then Firma, with the key in a data-set column. Passing nullptr for Firma
// binds only CisloOrg. The returned pointer stays owned by the registry, so the caller must not
// delete it.
TObjNapojStandard* napoj_CisOrgDB(TNapoj& napoj, const TplgNapojeni& p, TControl* CisloOrg, TControl* Firma,
                                  TplgKlicDB k);
// Takes the same controls in the same order as napoj_CisOrgDB. Moving a form from a data-set key
// to a holder key means changing only the function name and the type of k.
TObjNapojStandard* napoj_CisOrgFr(TNapoj& napoj, const TplgNapojeni& p, TControl* CisloOrg, TControl* Firma,
                                  TplgKlicFr k);
// Binds two controls, Cislo and then Nazev. napoj_StromAllIn1DB further down covers the same key
// column with one combo instead.
TObjNapojStandard* napoj_StromDB(TNapoj& napoj, const TplgNapojeni& p, TControl* Cislo, TControl* Nazev, TplgKlicDB k);
// Form-holder twin of napoj_StromDB. It returns the binding, while napoj_StromAllIn1Fr returns
// nothing.
TObjNapojStandard* napoj_StromFr(TNapoj& napoj, const TplgNapojeni& p, TControl* Cislo, TControl* Nazev, TplgKlicFr k);
// Binds three controls: Cislo, then Prijmeni, then Jmeno. Each of the last two shows its own
// column, and a null one leaves that column unshown.
TObjNapojStandard* napoj_CisZamDB(TNapoj& napoj, const TplgNapojeni& p, TControl* Cislo, TControl* Prijmeni,
                                  TControl* Jmeno, TplgKlicDB k);
// Form-holder twin of napoj_CisZamDB, with the same three-control order.
TObjNapojStandard* napoj_CisZamFr(TNapoj& napoj, const TplgNapojeni& p, TControl* Cislo, TControl* Prijmeni,
                                  TControl* Jmeno, TplgKlicFr k);
// This is the only constructor that returns TObjNapojKmenZbozi*, so callers reach that type's own
// members without a cast. The two trailing parameters have defaults: a call that stops at k gets
// no button (nullptr) and jzvAno. SkupZbo comes first, ahead of RegCis.
TObjNapojKmenZbozi* napoj_KmenZboziDB(TNapoj& napoj, const TplgNapojeni& p, TControl* SkupZbo, TControl* RegCis,
                                      TControl* Nazev1, TControl* MJEvidence, TplgKlicDB k,
                                      TButton* BtnZmenaVari = nullptr, TJakZobrazitVarianty zobrazitVarianty = jzvAno);
// Repeats the defaults of napoj_KmenZboziDB (BtnZmenaVari nullptr, zobrazitVarianty jzvAno), so
// both twins behave alike when those arguments are left out.
TObjNapojKmenZbozi* napoj_KmenZboziFr(TNapoj& napoj, const TplgNapojeni& p, TControl* SkupZbo, TControl* RegCis,
                                      TControl* Nazev1, TControl* MJEvidence, TplgKlicFr k,
                                      TButton* BtnZmenaVari = nullptr, TJakZobrazitVarianty zobrazitVarianty = jzvAno);
// Binds Kategorie and then Nazev, with the key in a data-set column.
TObjNapojStandard* napoj_KatVyrDokumDB(TNapoj& napoj, const TplgNapojeni& p, TControl* Kategorie, TControl* Nazev,
                                       TplgKlicDB k);
TObjNapojStandard* napoj_KatVyrDokumFr(TNapoj& napoj, const TplgNapojeni& p, TControl* Kategorie, TControl* Nazev,
                                       TplgKlicFr k);
// Binds a single control, Operace, so no further column is shown beside it.
TObjNapojStandard* napoj_Postup_textDB(TNapoj& napoj, const TplgNapojeni& p, TControl* Operace, TplgKlicDB k);
TObjNapojStandard* napoj_Postup_textFr(TNapoj& napoj, const TplgNapojeni& p, TControl* Operace, TplgKlicFr k);
// Binds CisloZakazky and then Nazev. Passing nullptr for Nazev leaves only the combo bound.
TObjNapojStandard* napoj_ZakazkaDB(TNapoj& napoj, const TplgNapojeni& p, TControl* CisloZakazky, TControl* Nazev,
                                   TplgKlicDB k);
TObjNapojStandard* napoj_ZakazkaFr(TNapoj& napoj, const TplgNapojeni& p, TControl* CisloZakazky, TControl* Nazev,
                                   TplgKlicFr k);
// Binds Kod and then Nazev, with the key in a data-set column.
TObjNapojStandard* napoj_ZakazModifDB(TNapoj& napoj, const TplgNapojeni& p, TControl* Kod, TControl* Nazev,
                                      TplgKlicDB k);
TObjNapojStandard* napoj_ZakazModifFr(TNapoj& napoj, const TplgNapojeni& p, TControl* Kod, TControl* Nazev,
                                      TplgKlicFr k);
// Binds Tarif and then Nazev. The Fr twin on the next line takes the same controls.
TObjNapojStandard* napoj_TarHDB(TNapoj& napoj, const TplgNapojeni& p, TControl* Tarif, TControl* Nazev, TplgKlicDB k);
TObjNapojStandard* napoj_TarHFr(TNapoj& napoj, const TplgNapojeni& p, TControl* Tarif, TControl* Nazev, TplgKlicFr k);
// Binds four controls in order: Rada, Kod, Nazev, KodMJ. The unit column KodMJ comes last, so a
// caller that skips Nazev with nullptr still passes KodMJ in the fourth position.
TObjNapojStandard* napoj_CKoopDB(TNapoj& napoj, const TplgNapojeni& p, TControl* Rada, TControl* Kod, TControl* Nazev,
                                 TControl* KodMJ, TplgKlicDB k);
TObjNapojStandard* napoj_CKoopFr(TNapoj& napoj, const TplgNapojeni& p, TControl* Rada, TControl* Kod, TControl* Nazev,
                                 TControl* KodMJ, TplgKlicFr k);
// A work centre under its cost centre. The cost-centre combo is the series: it is looked up and
// picked in TabStrom (host browse 11006) under Rada_GetWhereSys, a condition on TabStrom, while
// the binding's own condition (p) restricts the work centres of TabCPraco.
TObjNapojStandard* napoj_CPracoDB(TNapoj& napoj, const TplgNapojeni& p, TControl* IDTabStrom, TControl* Pracoviste,
                                  TControl* Nazev, TplgKlicDB k, std::function<String()> Rada_GetWhereSys = {});
// Unlike napoj_CPracoDB, this twin has no Rada_GetWhereSys parameter. Through this call the
// cost-centre combo gets no caller-supplied condition on TabStrom; only p is given.
TObjNapojStandard* napoj_CPracoFr(TNapoj& napoj, const TplgNapojeni& p, TControl* IDTabStrom, TControl* Pracoviste,
                                  TControl* Nazev, TplgKlicFr k);
// Binds Kod and then Nazev, with the key in a data-set column.
TObjNapojStandard* napoj_CSmenyDB(TNapoj& napoj, const TplgNapojeni& p, TControl* Kod, TControl* Nazev, TplgKlicDB k);
TObjNapojStandard* napoj_CSmenyFr(TNapoj& napoj, const TplgNapojeni& p, TControl* Kod, TControl* Nazev, TplgKlicFr k);
// Binds Rada, then Prikaz, then EvidJednotka. The leading Rada control is the only one that comes
// before the main combo.
TObjNapojStandard* napoj_PrikazDB(TNapoj& napoj, const TplgNapojeni& p, TControl* Rada, TControl* Prikaz,
                                  TControl* EvidJednotka, TplgKlicDB k);
TObjNapojStandard* napoj_PrikazFr(TNapoj& napoj, const TplgNapojeni& p, TControl* Rada, TControl* Prikaz,
                                  TControl* EvidJednotka, TplgKlicFr k);
// The parameter list is identical to napoj_CZavad_IDDB, so the compiler cannot catch a call to the
// wrong one of the two. Choose by name.
TObjNapojStandard* napoj_CZavad_KodDB(TNapoj& napoj, const TplgNapojeni& p, TControl* Kod, TControl* Nazev,
                                      TplgKlicDB k);
TObjNapojStandard* napoj_CZavad_KodFr(TNapoj& napoj, const TplgNapojeni& p, TControl* Kod, TControl* Nazev,
                                      TplgKlicFr k);
// Same controls as napoj_CZavad_KodDB. Only the function name tells the two apart.
TObjNapojStandard* napoj_CZavad_IDDB(TNapoj& napoj, const TplgNapojeni& p, TControl* Kod, TControl* Nazev,
                                     TplgKlicDB k);
TObjNapojStandard* napoj_CZavad_IDFr(TNapoj& napoj, const TplgNapojeni& p, TControl* Kod, TControl* Nazev,
                                     TplgKlicFr k);
// Rada_WhereSys is text passed at the call and defaults to an empty view. napoj_CPracoDB instead
// takes a std::function that produces its condition text.
TObjNapojStandard* napoj_CZmenyDB(TNapoj& napoj, const TplgNapojeni& p, TControl* Rada, TControl* CisZmeny,
                                  TControl* Navrh, TplgKlicDB k, StringView Rada_WhereSys = {});
// Unlike the napoj_CPraco pair, the form-holder twin keeps the Rada_WhereSys parameter, with the
// same empty default.
TObjNapojStandard* napoj_CZmenyFr(TNapoj& napoj, const TplgNapojeni& p, TControl* Rada, TControl* CisZmeny,
                                  TControl* Navrh, TplgKlicFr k, StringView Rada_WhereSys = {});
// Binds CenovaUroven and then Nazev, with the key in a data-set column.
TObjNapojStandard* napoj_CisNCDB(TNapoj& napoj, const TplgNapojeni& p, TControl* CenovaUroven, TControl* Nazev,
                                 TplgKlicDB k);
TObjNapojStandard* napoj_CisNCFr(TNapoj& napoj, const TplgNapojeni& p, TControl* CenovaUroven, TControl* Nazev,
                                 TplgKlicFr k);
// Binds a single control, Cislo, with no name control.
TObjNapojStandard* napoj_TypPostupDB(TNapoj& napoj, const TplgNapojeni& p, TControl* Cislo, TplgKlicDB k);
TObjNapojStandard* napoj_TypPostupFr(TNapoj& napoj, const TplgNapojeni& p, TControl* Cislo, TplgKlicFr k);
// Binds a single control, JmenoRole.
TObjNapojStandard* napoj_SchvalRoleDB(TNapoj& napoj, const TplgNapojeni& p, TControl* JmenoRole, TplgKlicDB k);
TObjNapojStandard* napoj_SchvalRoleFr(TNapoj& napoj, const TplgNapojeni& p, TControl* JmenoRole, TplgKlicFr k);
// Binds Skupina and then Nazev, with the key in a data-set column.
TObjNapojStandard* napoj_SkPlanuDB(TNapoj& napoj, const TplgNapojeni& p, TControl* Skupina, TControl* Nazev,
                                   TplgKlicDB k);
TObjNapojStandard* napoj_SkPlanuFr(TNapoj& napoj, const TplgNapojeni& p, TControl* Skupina, TControl* Nazev,
                                   TplgKlicFr k);
// Binds a single control, BarCode, so nothing beside it shows further columns.
TObjNapojStandard* napoj_BarCodeZboDB(TNapoj& napoj, const TplgNapojeni& p, TControl* BarCode, TplgKlicDB k);
TObjNapojStandard* napoj_BarCodeZboFr(TNapoj& napoj, const TplgNapojeni& p, TControl* BarCode, TplgKlicFr k);
// Binds Rada and then Nazev. The same two-control shape repeats in the other Rady* pairs below.
TObjNapojStandard* napoj_RadyZmenDB(TNapoj& napoj, const TplgNapojeni& p, TControl* Rada, TControl* Nazev,
                                    TplgKlicDB k);
TObjNapojStandard* napoj_RadyZmenFr(TNapoj& napoj, const TplgNapojeni& p, TControl* Rada, TControl* Nazev,
                                    TplgKlicFr k);
TObjNapojStandard* napoj_RadyZakazModifDB(TNapoj& napoj, const TplgNapojeni& p, TControl* Rada, TControl* Nazev,
                                          TplgKlicDB k);
TObjNapojStandard* napoj_RadyZakazModifFr(TNapoj& napoj, const TplgNapojeni& p, TControl* Rada, TControl* Nazev,
                                          TplgKlicFr k);
TObjNapojStandard* napoj_RadyPrikazuDB(TNapoj& napoj, const TplgNapojeni& p, TControl* Rada, TControl* Nazev,
                                       TplgKlicDB k);
TObjNapojStandard* napoj_RadyPrikazuFr(TNapoj& napoj, const TplgNapojeni& p, TControl* Rada, TControl* Nazev,
                                       TplgKlicFr k);
TObjNapojStandard* napoj_RadyPlanuDB(TNapoj& napoj, const TplgNapojeni& p, TControl* Rada, TControl* Nazev,
                                     TplgKlicDB k);
TObjNapojStandard* napoj_RadyPlanuFr(TNapoj& napoj, const TplgNapojeni& p, TControl* Rada, TControl* Nazev,
                                     TplgKlicFr k);
// Binds Rada, then Odchylka, then Nazev. This is the three-control counterpart of the
// napoj_RadyOdchylek pair further down.
TObjNapojStandard* napoj_COdchylekDB(TNapoj& napoj, const TplgNapojeni& p, TControl* Rada, TControl* Odchylka,
                                     TControl* Nazev, TplgKlicDB k);
TObjNapojStandard* napoj_COdchylekFr(TNapoj& napoj, const TplgNapojeni& p, TControl* Rada, TControl* Odchylka,
                                     TControl* Nazev, TplgKlicFr k);
// Binds SkupZbo and then Nazev, the same column name that napoj_KmenZboziDB takes as its first
// control.
TObjNapojStandard* napoj_SkupZboDB(TNapoj& napoj, const TplgNapojeni& p, TControl* SkupZbo, TControl* Nazev,
                                   TplgKlicDB k);
TObjNapojStandard* napoj_SkupZboFr(TNapoj& napoj, const TplgNapojeni& p, TControl* SkupZbo, TControl* Nazev,
                                   TplgKlicFr k);
TObjNapojStandard* napoj_RadyOdchylekDB(TNapoj& napoj, const TplgNapojeni& p, TControl* Rada, TControl* Nazev,
                                        TplgKlicDB k);
TObjNapojStandard* napoj_RadyOdchylekFr(TNapoj& napoj, const TplgNapojeni& p, TControl* Rada, TControl* Nazev,
                                        TplgKlicFr k);
// Binds CisloMzSl and then NazevMS, with the key in a data-set column.
TObjNapojStandard* napoj_CisMzSlDB(TNapoj& napoj, const TplgNapojeni& p, TControl* CisloMzSl, TControl* NazevMS,
                                   TplgKlicDB k);
TObjNapojStandard* napoj_CisMzSlFr(TNapoj& napoj, const TplgNapojeni& p, TControl* CisloMzSl, TControl* NazevMS,
                                   TplgKlicFr k);
// Binds three controls, Kod, Nazev and KodMJ, with no series control in front.
TObjNapojStandard* napoj_CisOPNDB(TNapoj& napoj, const TplgNapojeni& p, TControl* Kod, TControl* Nazev, TControl* KodMJ,
                                  TplgKlicDB k);
TObjNapojStandard* napoj_CisOPNFr(TNapoj& napoj, const TplgNapojeni& p, TControl* Kod, TControl* Nazev, TControl* KodMJ,
                                  TplgKlicFr k);
// Binds CisloMaj and then Nazev1, with the key in a data-set column.
TObjNapojStandard* napoj_MaKarDB(TNapoj& napoj, const TplgNapojeni& p, TControl* CisloMaj, TControl* Nazev1,
                                 TplgKlicDB k);
TObjNapojStandard* napoj_MaKarFr(TNapoj& napoj, const TplgNapojeni& p, TControl* CisloMaj, TControl* Nazev1,
                                 TplgKlicFr k);
// Binds a single control, Kod, so no name is shown beside it.
TObjNapojStandard* napoj_MenyDB(TNapoj& napoj, const TplgNapojeni& p, TControl* Kod, TplgKlicDB k);
TObjNapojStandard* napoj_MenyFr(TNapoj& napoj, const TplgNapojeni& p, TControl* Kod, TplgKlicFr k);
// Binds Kod and then Nazev. Its form-holder twin follows on the next line.
TObjNapojStandard* napoj_MJDB(TNapoj& napoj, const TplgNapojeni& p, TControl* Kod, TControl* Nazev, TplgKlicDB k);
TObjNapojStandard* napoj_MJFr(TNapoj& napoj, const TplgNapojeni& p, TControl* Kod, TControl* Nazev, TplgKlicFr k);
TObjNapojStandard* napoj_RadyKoopObjDB(TNapoj& napoj, const TplgNapojeni& p, TControl* Rada, TControl* Nazev,
                                       TplgKlicDB k);
TObjNapojStandard* napoj_RadyKoopObjFr(TNapoj& napoj, const TplgNapojeni& p, TControl* Rada, TControl* Nazev,
                                       TplgKlicFr k);
// Binds Rada and then Cislo, with no name control.
TObjNapojStandard* napoj_KoopObjDB(TNapoj& napoj, const TplgNapojeni& p, TControl* Rada, TControl* Cislo, TplgKlicDB k);
TObjNapojStandard* napoj_KoopObjFr(TNapoj& napoj, const TplgNapojeni& p, TControl* Rada, TControl* Cislo, TplgKlicFr k);
// Binds a single control, Polozka.
TObjNapojStandard* napoj_PolKoopObjDB(TNapoj& napoj, const TplgNapojeni& p, TControl* Polozka, TplgKlicDB k);
TObjNapojStandard* napoj_PolKoopObjFr(TNapoj& napoj, const TplgNapojeni& p, TControl* Polozka, TplgKlicFr k);
TObjNapojStandard* napoj_RadyCKoopDB(TNapoj& napoj, const TplgNapojeni& p, TControl* Rada, TControl* Nazev,
                                     TplgKlicDB k);
TObjNapojStandard* napoj_RadyCKoopFr(TNapoj& napoj, const TplgNapojeni& p, TControl* Rada, TControl* Nazev,
                                     TplgKlicFr k);
// Binds Kod and then Nazev, with the key in a data-set column.
TObjNapojStandard* napoj_CisObrDB(TNapoj& napoj, const TplgNapojeni& p, TControl* Kod, TControl* Nazev, TplgKlicDB k);
TObjNapojStandard* napoj_CisObrFr(TNapoj& napoj, const TplgNapojeni& p, TControl* Kod, TControl* Nazev, TplgKlicFr k);
// Binds Rada, then Kod, then Nazev. napoj_RadyVariantDB binds Rada and Nazev only.
TObjNapojStandard* napoj_CVariantDB(TNapoj& napoj, const TplgNapojeni& p, TControl* Rada, TControl* Kod,
                                    TControl* Nazev, TplgKlicDB k);
TObjNapojStandard* napoj_CVariantFr(TNapoj& napoj, const TplgNapojeni& p, TControl* Rada, TControl* Kod,
                                    TControl* Nazev, TplgKlicFr k);
TObjNapojStandard* napoj_RadyVariantDB(TNapoj& napoj, const TplgNapojeni& p, TControl* Rada, TControl* Nazev,
                                       TplgKlicDB k);
TObjNapojStandard* napoj_RadyVariantFr(TNapoj& napoj, const TplgNapojeni& p, TControl* Rada, TControl* Nazev,
                                       TplgKlicFr k);
// Binds Oznaceni and then Nazev, with the key in a data-set column.
TObjNapojStandard* napoj_PlanKalendDB(TNapoj& napoj, const TplgNapojeni& p, TControl* Oznaceni, TControl* Nazev,
                                      TplgKlicDB k);
TObjNapojStandard* napoj_PlanKalendFr(TNapoj& napoj, const TplgNapojeni& p, TControl* Oznaceni, TControl* Nazev,
                                      TplgKlicFr k);
// Binds a single control, ID.
TObjNapojStandard* napoj_PlanPrikazDB(TNapoj& napoj, const TplgNapojeni& p, TControl* ID, TplgKlicDB k);
TObjNapojStandard* napoj_PlanPrikazFr(TNapoj& napoj, const TplgNapojeni& p, TControl* ID, TplgKlicFr k);
// Binds Kod and then Nazev, with the key in a data-set column.
TObjNapojStandard* napoj_CisStrojuDB(TNapoj& napoj, const TplgNapojeni& p, TControl* Kod, TControl* Nazev,
                                     TplgKlicDB k);
TObjNapojStandard* napoj_CisStrojuFr(TNapoj& napoj, const TplgNapojeni& p, TControl* Kod, TControl* Nazev,
                                     TplgKlicFr k);
TObjNapojStandard* napoj_CVzorcuSpotMatDB(TNapoj& napoj, const TplgNapojeni& p, TControl* Kod, TControl* Nazev,
                                          TplgKlicDB k);
TObjNapojStandard* napoj_CVzorcuSpotMatFr(TNapoj& napoj, const TplgNapojeni& p, TControl* Kod, TControl* Nazev,
                                          TplgKlicFr k);
// The three VyrCis* pairs starting here each take one VyrCislo control with identical parameters,
// so only the function name selects which one is called.
TObjNapojStandard* napoj_VyrCisPrKVDB(TNapoj& napoj, const TplgNapojeni& p, TControl* VyrCislo, TplgKlicDB k);
TObjNapojStandard* napoj_VyrCisPrKVFr(TNapoj& napoj, const TplgNapojeni& p, TControl* VyrCislo, TplgKlicFr k);
TObjNapojStandard* napoj_VyrCisPrikaz_IDDB(TNapoj& napoj, const TplgNapojeni& p, TControl* VyrCislo, TplgKlicDB k);
TObjNapojStandard* napoj_VyrCisPrikaz_IDFr(TNapoj& napoj, const TplgNapojeni& p, TControl* VyrCislo, TplgKlicFr k);
TObjNapojStandard* napoj_VyrCisPrikaz_VyrCisloDB(TNapoj& napoj, const TplgNapojeni& p, TControl* VyrCislo,
                                                 TplgKlicDB k);
TObjNapojStandard* napoj_VyrCisPrikaz_VyrCisloFr(TNapoj& napoj, const TplgNapojeni& p, TControl* VyrCislo,
                                                 TplgKlicFr k);
// Binds a single control, Nazev1, with no number control in front of it.
TObjNapojStandard* napoj_VyrCSDB(TNapoj& napoj, const TplgNapojeni& p, TControl* Nazev1, TplgKlicDB k);
TObjNapojStandard* napoj_VyrCSFr(TNapoj& napoj, const TplgNapojeni& p, TControl* Nazev1, TplgKlicFr k);
// Binds Profese and then Nazev, with the key in a data-set column.
TObjNapojStandard* napoj_VyrProfeseDB(TNapoj& napoj, const TplgNapojeni& p, TControl* Profese, TControl* Nazev,
                                      TplgKlicDB k);
TObjNapojStandard* napoj_VyrProfeseFr(TNapoj& napoj, const TplgNapojeni& p, TControl* Profese, TControl* Nazev,
                                      TplgKlicFr k);
// Binds a single control, RadaDokladu.
TObjNapojStandard* napoj_DruhDZDB(TNapoj& napoj, const TplgNapojeni& p, TControl* RadaDokladu, TplgKlicDB k);
TObjNapojStandard* napoj_DruhDZFr(TNapoj& napoj, const TplgNapojeni& p, TControl* RadaDokladu, TplgKlicFr k);
TObjNapojStandard* napoj_CKalkVzorDB(TNapoj& napoj, const TplgNapojeni& p, TControl* Kod, TControl* Nazev,
                                     TplgKlicDB k);
TObjNapojStandard* napoj_CKalkVzorFr(TNapoj& napoj, const TplgNapojeni& p, TControl* Kod, TControl* Nazev,
                                     TplgKlicFr k);
// Binds ID and then Nazev, with the key in a data-set column.
TObjNapojStandard* napoj_UKodDB(TNapoj& napoj, const TplgNapojeni& p, TControl* ID, TControl* Nazev, TplgKlicDB k);
TObjNapojStandard* napoj_UKodFr(TNapoj& napoj, const TplgNapojeni& p, TControl* ID, TControl* Nazev, TplgKlicFr k);
TObjNapojStandard* napoj_UmisteniDB(TNapoj& napoj, const TplgNapojeni& p, TControl* Kod, TControl* Nazev, TplgKlicDB k);
TObjNapojStandard* napoj_UmisteniFr(TNapoj& napoj, const TplgNapojeni& p, TControl* Kod, TControl* Nazev, TplgKlicFr k);
// Binds a single control, DIC.
TObjNapojStandard* napoj_DICOrgDB(TNapoj& napoj, const TplgNapojeni& p, TControl* DIC, TplgKlicDB k);
TObjNapojStandard* napoj_DICOrgFr(TNapoj& napoj, const TplgNapojeni& p, TControl* DIC, TplgKlicFr k);
TObjNapojStandard* napoj_FormaUhradyDB(TNapoj& napoj, const TplgNapojeni& p, TControl* FormaUhrady, TplgKlicDB k);
TObjNapojStandard* napoj_FormaUhradyFr(TNapoj& napoj, const TplgNapojeni& p, TControl* FormaUhrady, TplgKlicFr k);
TObjNapojStandard* napoj_FormaDopravyDB(TNapoj& napoj, const TplgNapojeni& p, TControl* FormaDopravy, TplgKlicDB k);
TObjNapojStandard* napoj_FormaDopravyFr(TNapoj& napoj, const TplgNapojeni& p, TControl* FormaDopravy, TplgKlicFr k);
// Binds Cislo, then Prijmeni, then Jmeno, the same three-control shape as napoj_CisZamDB.
TObjNapojStandard* napoj_CisKOsDB(TNapoj& napoj, const TplgNapojeni& p, TControl* Cislo, TControl* Prijmeni,
                                  TControl* Jmeno, TplgKlicDB k);
TObjNapojStandard* napoj_CisKOsFr(TNapoj& napoj, const TplgNapojeni& p, TControl* Cislo, TControl* Prijmeni,
                                  TControl* Jmeno, TplgKlicFr k);
// Binds a single control, ParovaciZnak.
TObjNapojStandard* napoj_DokZbo_ParZnakDB(TNapoj& napoj, const TplgNapojeni& p, TControl* ParovaciZnak, TplgKlicDB k);
TObjNapojStandard* napoj_DokZbo_ParZnakFr(TNapoj& napoj, const TplgNapojeni& p, TControl* ParovaciZnak, TplgKlicFr k);
// Binds Cislo and then Nazev, with the key in a data-set column.
TObjNapojStandard* napoj_NOkruhDB(TNapoj& napoj, const TplgNapojeni& p, TControl* Cislo, TControl* Nazev, TplgKlicDB k);
TObjNapojStandard* napoj_NOkruhFr(TNapoj& napoj, const TplgNapojeni& p, TControl* Cislo, TControl* Nazev, TplgKlicFr k);
// Binds ID and then Nazev. This is the last of the two-control pairs; the declarations below take
// different shapes.
TObjNapojStandard* napoj_FormDefDB(TNapoj& napoj, const TplgNapojeni& p, TControl* ID, TControl* Nazev, TplgKlicDB k);
TObjNapojStandard* napoj_FormDefFr(TNapoj& napoj, const TplgNapojeni& p, TControl* ID, TControl* Nazev, TplgKlicFr k);

// A number field in a calculator edit (no code list): the binding's value holder of the field.
TLocalField* napoj_floatDB(TNapoj& napoj, TCustomForm* form, TControl* Cislo, TplgKlicDB k);
// A cost centre typed as its number or its name into one combo (key Cislo of TabStrom).
void napoj_StromAllIn1DB(TNapoj& napoj, const TplgNapojeni& p, TControl* Combo, TplgKlicDB k);
// Returns void, unlike napoj_StromFr, so the caller gets no handle to adjust the binding
// afterwards. One combo carries both the number and the name, so there is no separate name
// control.
void napoj_StromAllIn1Fr(TNapoj& napoj, const TplgNapojeni& p, TControl* Combo, TplgKlicFr k);
// A payroll period typed as "MM \ YYYY" into one combo (key IdObdobi of TabMzdObd).
void napoj_MzdObdDB(TNapoj& napoj, const TplgNapojeni& p, TControl* Combo, TplgKlicDB k);
void napoj_MzdObdFr(TNapoj& napoj, const TplgNapojeni& p, TControl* Combo, TplgKlicFr k);
// An operation of a production order: the key is its document (k) and its alternative (the column
// `fieldAlt` of the same data source, or the holder `fieldAlt`).
void napoj_PrPostupDB(TNapoj& napoj, const TplgNapojeni& p, TControl* Doklad, TControl* Operace, TControl* Alt,
                      TControl* Nazev, TplgKlicDB k, const String& fieldAlt);
// Here fieldAlt is a TLocalField* holder, while napoj_PrPostupDB takes a column name as a String.
// In each twin, the alternative is stored in the same kind of place as k.
void napoj_PrPostupFr(TNapoj& napoj, const TplgNapojeni& p, TControl* Doklad, TControl* Operace, TControl* Alt,
                      TControl* Nazev, TplgKlicFr k, TLocalField* fieldAlt);
// An operation of a planned production order, keyed by its document.
void napoj_PlanPrPostupDB(TNapoj& napoj, const TplgNapojeni& p, TControl* Doklad, TControl* Operace, TControl* Nazev,
                          TplgKlicDB k);
// Takes no alternative parameter, unlike the napoj_PrPostup pair, and binds three controls:
// Doklad, Operace, Nazev. It returns void.
void napoj_PlanPrPostupFr(TNapoj& napoj, const TplgNapojeni& p, TControl* Doklad, TControl* Operace, TControl* Nazev,
                          TplgKlicFr k);
