// Messages and languages: the message table and the routines that give a row's text in the
// user's language.
//
// Every text the plug-in shows is a row of GplgHlasky, addressed by a TplgTxt index. A row's text
// in the active language comes from the translation sources selected by plgNastavJazyk, asked in
// load order; the first non-empty answer wins and the Czech text is the last resort, so a lookup
// never fails. Sources are language libraries beside the plug-in (translating by message number)
// and the built-in Slovak column for language 4.
//
// State: the source list, the lookup mode and the language cache are process-wide and change only
// through plgNastavJazyk / plgVyberJazykUzivatele / plgUvolniJazyky; everything runs on the one
// user-interface thread.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "rtl/String.h"
#include "sysrt/Com.h"

class Ostrel;

// Index 0..344 into the message table; 0 means no text.
using TplgTxt = uint16_t;

// One row of the message table. Texts may carry the emphasis mark U+0001 and the title mark
// U+0003; they go to the host unchanged.
struct TplgHlaska {
  TplgTxt SelfIdent;  // its own index
  StringView H;       // Czech: the default language, always the fallback
  StringView SK;      // Slovak, only in the framework rows 1..116 and 119..120
  uint32_t W;         // message number, unique, >= 5000000
  StringView GUID{};  // set on rows registered in the host's message table
  StringView I{};     // note for translators
  StringView E{};     // English (portal upload only, never shown)
  StringView D{};     // German (portal upload only, never shown)
};

inline constexpr TplgTxt plgPosledniHlaska = 344;
inline constexpr std::size_t plgPocetHlasek = plgPosledniHlaska + 1;
// The last framework row; the dispensary's rows follow it.
inline constexpr TplgTxt plgPosledniHlaskaFrameworku = 172;
inline constexpr uint32_t plgPrvniCisloHlasky = 5000000;
inline constexpr uint32_t plgPrvniCisloHlaskyVydejny = 5050000;

extern const std::array<TplgHlaska, plgPocetHlasek> GplgHlasky;

// The text of a row in the active language; empty for row 0 and for indexes beyond the table.
String plgHlaska(TplgTxt index);

// Returns its argument: marks a fixed text that deliberately is not in the table.
inline String plgText(StringView text) { return String(text); }

// A message that is a bare message number (an error raised by the plug-in's SQL objects) becomes
// that row's text; anything else, and numbers of no row, come back unchanged. Never fails.
String plgPrelozChybu(StringView message);

// ---- Translation sources -------------------------------------------------------------------

// A loaded language library; closes it when destroyed. Move-only.
class TplgJazykoveDLL {
 public:
  TplgJazykoveDLL() = default;
  explicit TplgJazykoveDLL(void* handle) : handle_(handle) {}
  TplgJazykoveDLL(TplgJazykoveDLL&& other) noexcept : handle_(std::exchange(other.handle_, nullptr)) {}
  TplgJazykoveDLL& operator=(TplgJazykoveDLL other) noexcept {
    std::swap(handle_, other.handle_);
    return *this;
  }
  ~TplgJazykoveDLL();
  void* Handle() const { return handle_; }

 private:
  void* handle_ = nullptr;
};

// One language the plug-in translates into. CtiOznam gives the row's text in that language, or
// an empty text when the language has none for the row.
class TplgAktivniJazyk {
 public:
  explicit TplgAktivniJazyk(TplgJazykoveDLL library = {}) : FHandle_JazykDLL(std::move(library)) {}
  virtual ~TplgAktivniJazyk() = default;
  TplgAktivniJazyk(const TplgAktivniJazyk&) = delete;
  TplgAktivniJazyk& operator=(const TplgAktivniJazyk&) = delete;

  virtual String CtiOznam(TplgTxt index) const = 0;

 protected:
  TplgJazykoveDLL FHandle_JazykDLL;  // empty for the built-in Slovak source
};

// The four exports a language library may offer, asked in this order; they return memory the
// library owns (copied at once), or null for no text. CtiOznamID, CtiOznamIDW and TranslateW take
// the message number in EAX (the register convention of the libraries' compiler), TranslateCP is
// stdcall; on Linux all are plain C functions.
using TplgPrekladHlasekA = const char* (REGCALL1*)(uint32_t cislo);                      // CtiOznamID: code page 1250
using TplgPrekladHlasekCP = const char* (COMCALL*)(uint32_t cislo, uint16_t* codePage);  // TranslateCP
using TplgPrekladHlasekW = const char16_t* (REGCALL1*)(uint32_t cislo);                  // CtiOznamIDW, TranslateW

class TplgJazykPrekladHlasekA final : public TplgAktivniJazyk {
 public:
  TplgJazykPrekladHlasekA(TplgJazykoveDLL library, TplgPrekladHlasekA preklad)
      : TplgAktivniJazyk(std::move(library)), FPreklad(preklad) {}
  String CtiOznam(TplgTxt index) const override;

 private:
  TplgPrekladHlasekA FPreklad;
};

class TplgJazykPrekladHlasekCP final : public TplgAktivniJazyk {
 public:
  TplgJazykPrekladHlasekCP(TplgJazykoveDLL library, TplgPrekladHlasekCP preklad)
      : TplgAktivniJazyk(std::move(library)), FPreklad(preklad) {}
  String CtiOznam(TplgTxt index) const override;

 private:
  TplgPrekladHlasekCP FPreklad;
};

class TplgJazykPrekladHlasekW final : public TplgAktivniJazyk {
 public:
  TplgJazykPrekladHlasekW(TplgJazykoveDLL library, TplgPrekladHlasekW preklad)
      : TplgAktivniJazyk(std::move(library)), FPreklad(preklad) {}
  String CtiOznam(TplgTxt index) const override;

 private:
  TplgPrekladHlasekW FPreklad;
};

// Language 4 without a library: the table's own Slovak column.
class TplgJazykPrekladHlasek04 final : public TplgAktivniJazyk {
 public:
  String CtiOznam(TplgTxt index) const override;
};

// The loaded sources, keyed by the language number in decimal, in load order.
struct TplgZdrojPrekladu {
  String Klic;
  std::unique_ptr<TplgAktivniJazyk> Jazyk;
};
const std::vector<TplgZdrojPrekladu>& plgZdrojePrekladu();

// Decodes zero-terminated 8-bit text in a Windows code page; empty when the page is unknown or
// the text is not valid in it.
String plgTextZKodoveStranky(const char* text, uint16_t codePage);

// ---- Language selection --------------------------------------------------------------------

// The host's language numbers for which messages with a GUID are registered in the host, in
// registration order (0 and 1 are Czech, 4 has the built-in Slovak source, numbers above 1000
// are Windows locale identifiers).
inline constexpr std::array<int32_t, 38> plgJazykyOstrelu = {
    0,    1,    4,    6,    7,    8,    9,    10,   11,   12,   1033, 1031, 1036, 1030, 3082, 1040, 1043, 2068, 2070,
    1035, 1053, 1038, 1045, 1048, 1050, 1051, 1060, 1032, 1026, 1049, 1055, 1061, 1062, 1063, 1041, 1042, 1028, 2052};

// Argument of plgNastavJazyk that keeps the cached language of the run's language step.
inline constexpr int32_t plgJazykZCache = -2;
// "No second language".
inline constexpr int32_t plgJazykZadny = -1;

// Selects the translation sources for a language pair (plgJazykZCache in either argument takes
// the cached value). Languages 0 and 1 are Czech: no sources, true. Otherwise loads the first
// language's source and, when different and set, the second's; true when at least one source
// was loaded. Load failures are shown through the session and do not stop the selection.
bool plgNastavJazyk(const Ostrel& session, int32_t jazyk, int32_t jazyk2);

// Adds the source of one language: its library beside the plug-in when the file exists (a
// library that cannot be loaded or offers none of the exports is reported through the session's
// ShowError and adds nothing), else for language 4 the built-in Slovak source.
void plgNactiJazykoveDLL(const Ostrel& session, int32_t jazyk);

// The run's language step: reads the user's language pair from the host's user table (no row:
// Czech, no second language) and, when it differs from the cached pair, caches it and selects
// the sources. True when the languages changed, so the caller re-resolves the definitions' texts.
bool plgVyberJazykUzivatele(const Ostrel& session);

// The cached pair of the language step; (-1, -1) until the first run.
std::pair<int32_t, int32_t> plgJazykCache();

// Back to the state at load: no sources (their libraries unloaded), Czech lookup, empty cache.
void plgUvolniJazyky();
