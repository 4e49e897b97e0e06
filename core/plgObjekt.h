// The plug-in object and its run operation: the one way the host enters the plug-in.
//
// The host creates a TPluginObject for every plug-in command (through the class factory of this
// unit, by class ID or ProgID) and calls Run with its session. Run registers the session with
// TSpravceOstrelu, adopts the host's window, icon and fonts, applies the host settings (definitions,
// the user's languages, icon set, legislation), serves the administration commands of the host's
// plug-in administration browse (871), checks the SQL Server and host versions and the plug-in's
// version record, and dispatches every other command to the browse-action class it belongs to. It
// deregisters the session on every way out.
//
// Errors: every failure, including a failed host call, becomes an exception whose text is what
// the host shows; at the COM boundary it becomes a failed HRESULT with that text as error
// information, and nothing escapes. A message that is a bare message number is replaced by the
// message's text on the way out.
//
// Process-wide state kept here: the flag of the unattended installation, the legislation number
// once read, and the application's exception hook, which points at the object of the last run
// while that object lives.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>

#include "definitions/plgType.h"
#include "ostrel/Interfaces.h"
#include "ostrel/Ostrel.h"
#include "rtl/String.h"

class Exception;
class TplgDefinice;

// The host's plug-in administration browse and its commands.
inline constexpr int32_t plgPrehledSpravyPluginu = 871;
inline constexpr int32_t plgPrikazInstalace = -1;
inline constexpr int32_t plgPrikazOProgramu = -2;
inline constexpr int32_t plgPrikazAutomatickaInstalace = -3;
inline constexpr int32_t plgPrikazKonfigurace = -4;
inline constexpr int32_t plgPrikazPrekladyNaWeb = -5;
inline constexpr int32_t plgPrikazPrekladyDoDLL = -6;
inline constexpr int32_t plgPrikazOdinstalace = -7;
inline constexpr int32_t plgPrikazController = -8;

// The version of the plug-in interface reported to the host (and shown in the About window).
inline constexpr float plgVerzeRozhrani = 36.0f;

// The oldest host of major version 2 (2.0.2015.0300) and 3 (3.0.2017.0300) the framework runs on,
// whatever the configuration asks for.
inline constexpr uint64_t plgNejnizsiOstrel2 = (uint64_t{0x200} << 32) | 0x20150300;
inline constexpr uint64_t plgNejnizsiOstrel3 = (uint64_t{0x300} << 32) | 0x20170300;

// Set by the run before the installation window opens: true for the unattended installation (-3).
extern bool AutomatickaInstalace;

// True when the installation and alteration windows must run without a user: the unattended
// installation was asked for, or the host's command line has a parameter of at least three
// characters that starts with "-" or "/" followed by "XX" (any case).
bool plgAutomatickyRezim();

// Runs a command on a plug-in browse: creates the browse's action class for the session and runs
// the action with the GUID. A browse without an action class: nothing.
void plgSpustAkciPrehledu(const Ostrel& ostrel, TplgBrowse browse, StringView guid);
void plgSpustAkciPrehledu(const TplgDefinice& definice, const Ostrel& ostrel, TplgBrowse browse, StringView guid);
// Runs a command on a host browse: the first external-action definition of that browse number
// (searched from 1) names the class. None, or one without a class: nothing.
void plgSpustExterniAkci(const Ostrel& ostrel, int32_t browse, StringView guid);
void plgSpustExterniAkci(const TplgDefinice& definice, const Ostrel& ostrel, int32_t browse, StringView guid);

// The host settings of step 4 of every run: the definitions' preparation (once), the user's
// languages (texts re-resolved when they change), the icon set and global data module (once) and
// the legislation number (once).
void plgPouzijNastaveniOstrelu(const Ostrel& ostrel);
// Forgets what plgPouzijNastaveniOstrelu keeps for the process apart from the definitions and the
// languages (their own units reset those): the legislation number and the global data module.
void plgZapomenNastaveniOstrelu();

// Runs the body of a run under its exception policy: whatever leaves it first releases the window
// lock. A failure of the operating-system kind (EOSError, and the standard library's own
// exceptions, which only a fault of the plug-in's code raises) leaves as a new plain EOSError with
// the same message; any other Exception leaves as itself, its message that is a message number
// replaced by the message's text.
void plgPolitikaVyjimekBehu(const std::function<void()>& beh);

// The COM object. Reference-counted; created only through its class factory (or Create).
class TPluginObject final : public IOxPlugin3 {
 public:
  static ComPtr<IOxPlugin3> Create();

  HRESULT COMCALL QueryInterface(const GUID& iid, void** out) override;
  uint32_t COMCALL AddRef() override;
  uint32_t COMCALL Release() override;

  // A null session fails with E_POINTER and changes nothing.
  HRESULT COMCALL Run(IOstrel* session) override;
  HRESULT COMCALL PartnerIdentification(BSTR* partner) override;
  HRESULT COMCALL GetInterfaceVersion(float* version) override;

  // The run operation inside the COM boundary: raises what Run reports.
  void SpustOperaci(const Ostrel& ostrel);
  // The session of the last run; kept after Run returns for the exception hook.
  const Ostrel& FOstrel() const { return FOstrel_; }

  // Objects alive in the process (for DllCanUnloadNow).
  static int32_t PocetObjektu();

 private:
  TPluginObject();
  ~TPluginObject();

  // The application's exception hook while this object is the last one that ran.
  void ObsluhaVyjimky(Exception& chyba);

  Ostrel FOstrel_;
  std::atomic<uint32_t> references_ = 0;
};

// ---- What the library's exports do ------------------------------------------------------------

HRESULT plgDllGetClassObject(const GUID& clsid, const GUID& iid, void** out);
// S_OK when no plug-in object lives and no client locks the class factory, else S_FALSE.
HRESULT plgDllCanUnloadNow();
// Registers the class under its class ID and ProgID (the library's base name "." class name) with
// the path of the library that contains this code.
HRESULT plgDllRegisterServer();
// Removes both keys; S_OK also when they were not there.
HRESULT plgDllUnregisterServer();
// "<system name>.<class name>": returns its length; with a buffer, also copies it in the system's
// 8-bit code page with a terminating zero (the buffer must hold length + 1 bytes).
int32_t plgPluginGetSysAndClassName(char* buffer);
