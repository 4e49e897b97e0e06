// The dispensary's runs over documents and the helpers its browse actions share.
//
// The realization run realizes the listed documents one by one through KEP_QD_RealizaceDokladu and,
// for a series that asks for it, generates (and realizes) the consumption issue note of each;
// the generation run generates the host stock issue notes of the consumption lines of realized
// documents through KEP_QD_GenerVydejDoSpotreby and realizes those whose series says so. Both
// report in result windows (frAkceList.h). A failure of one document is shown on its line and the
// run goes on; the user may stop a run between two documents.
//
// IDs come from the host as comma lists and reach SQL only as integers (IDZeSeznamu): a list that
// is not one of integers is refused before any statement is sent. The temporary tables a run
// fills on the host connection are dropped on every way out of the run, an error of any host
// call included; an error of the clean-up itself goes on to the caller only when nothing else did.
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>

#include "definitions/plgType.h"
#include "ostrel/Ostrel.h"
#include "rtl/String.h"
#include "rtl/Variant.h"

class TplgDefinice;

// The pending automatic realization: the document editor stores here the ID of the document it
// saved when the document's series realizes new documents at once; the new-document action clears
// it before the editor opens and realizes that document after the editor closed. 0 = none.
extern int32_t DokladKRealizaci;

// The realization run over the documents of the comma list (nothing for an empty list or "0").
// The result window closes by itself at the end when zavritKdyzVseOK is set and no line ended in
// a warning or an error; otherwise it waits for the user. The browse is refreshed at the end.
void RealizujDoklady(const Ostrel& ostrel, StringView idCarkou, bool zavritKdyzVseOK);

// The consumption-issue generation run over the documents of the comma list (nothing for an
// empty list or "0"). Interactive: a check window first (an error on any document generates
// nothing), a progress window while generating, a result window of the host realizations, then
// the closing information and the browse refreshed. Without windows otherwise (inside the
// realization run). Answers whether the host refused to realize a generated issue note. An error
// of the generation itself goes on to the caller.
bool GenerujVydejkyDoSpotreby(const Ostrel& ostrel, StringView idCarkou, bool interaktivne);

// Opens a browse related to the calling browse's row: nothing without a current row; with no row
// marked, `cislo()` with `podminka` (bound by the host to the current row); else with
// `podminkaOznacenych`, whose %s becomes the marked IDs.
void OtevriSouvisejiciPrehled(const Ostrel& ostrel, const std::function<int32_t()>& cislo, StringView podminka,
                              StringView podminkaOznacenych);

// A value the host handed back as an integer; 0 when it holds none (Null or Empty).
int32_t CeleCislo(const Variant& hodnota);
// A switch of the dispensary's tables: on when it equals 1 (bit columns may arrive as Booleans).
bool JeZapnuto(const Variant& hodnota);

// The IDs of a comma list from the host as integers joined by commas again ("" for an empty
// list); raises EConvertError before anything is sent when the list is not one of integers.
String SeznamID(StringView idCarkou);

// Runs a delete and shows its error through the host instead of letting it go on: an error whose
// text is one of the guards' message numbers `hlasky` shows that message, any other its own text.
void SmazSHlaskou(const Ostrel& ostrel, std::initializer_list<uint32_t> hlasky, const std::function<void()>& smazani);

// The host number of a plug-in browse of the definitions (plgCisloPrehledu).
int32_t CisloPrehleduVydejny(const Ostrel& ostrel, const TplgDefinice& definice, TplgBrowse browse);
