// Global settings and binding helpers: the host-wide number formats of TabHGlob (THGlob), the
// normalisation of text typed into code-list bindings (ZarovnejText) and the helpers through
// which browse actions hand sets of record IDs to SQL.
//
// THGlob is read at most once per plug-in load (HGlob() is the process-wide instance); until it
// is read, goods numbers and positions are only trimmed. The ID helpers write nothing but the
// temporary table they are given; every ID reaches SQL as an integer, so a list that is not one
// of integers is refused before anything is sent.
#pragma once

#include <cstdint>
#include <vector>

#include "rtl/String.h"

class Ostrel;

// The host's settings of how typed numbers are padded. All numbers are 0 until read.
class THGlob {
 public:
  // The settings have been read.
  bool JeNacten() const { return FNacteno; }
  // Reads TabHGlob, only when not read yet and a session is given. ZarovnaniOperaceTechPos is read
  // only when the host's table has that column (older hosts lack it). An SQL error of the session
  // propagates and leaves the settings unread.
  void NactiHGlob(const Ostrel& ostrel);
  // Back to the state after creation (what unloading the plug-in does to the settings).
  void Zapomen();

  int32_t DelkaPoziceKV = 0;
  int32_t ZarovnaniPoziceKV = 0;  // 1 blanks on the left, 2 zeros on the left, other none
  int32_t DelkaRegCislaZbozi = 0;
  int32_t ZarovnaniRegCislaZbozi = 0;   // 2 zeros on the left, 3 zeros on the right, other none
  int32_t ZarovnaniOperaceTechPos = 0;  // 1 zeros on the left, other blanks on the left

 private:
  bool FNacteno = false;
};

// The process-wide settings.
THGlob& HGlob();

// How typed text is normalised.
enum TZarovnani : uint8_t { zrNic, zrTrimOnly, zrNumber, zrPoziceKVazby, zrOperace, zrRegCis, zrByte };

// The normalised text: zrNic unchanged; every other kind trims blanks first (an empty text stays
// empty); zrNumber and zrByte give the decimal text of the integer part of a number written with
// "." (anything else counts as 0), clamped to 32 bits or to 0..255; zrPoziceKVazby, zrOperace and
// zrRegCis cut and pad to the host's widths (see THGlob). The settings default to HGlob().
String ZarovnejText(TZarovnani zarovnani, StringView text, const THGlob& nastaveni = HGlob());

// ---- Sets of record IDs -----------------------------------------------------------------------

// The IDs of a comma list (the host's marked IDs, a caller's list) as the decimal texts of
// integers, in order; blank items are skipped. The list is outside input: an item that is not an
// integer raises EConvertError, so nothing else can reach SQL through it.
std::vector<String> IDZeSeznamu(StringView idCarkou);
// The browse's current record ID; 0 when it is Null or empty.
int32_t AktualniID(const Ostrel& ostrel);
// The marked records' IDs as a comma list, or the current ID when none is marked.
String OznaceneID(const Ostrel& ostrel);
// Creates the temporary table `tabulka` (ID INT NOT NULL) or empties it, then inserts the IDs of
// the comma list (IDZeSeznamu) in batches of 25; a list that is not one of integers is refused
// before anything is sent.
void NaplnTabulkuID(const Ostrel& ostrel, StringView idCarkou, StringView tabulka);
// Drops the temporary table when it exists.
void ZrusTabulkuID(const Ostrel& ostrel, StringView tabulka);
// True when no row of `tabulka` satisfies `podminka` (SQL written by the caller; blank = any row).
bool NeexistujeZaznam(const Ostrel& ostrel, StringView tabulka, StringView podminka);
