// The host's COM interfaces: IOstrel, the session the host hands to every plug-in run; IOxQuery,
// the cursor over a query's rows; IOxPlugin2/IOxPlugin3, which the plug-in object implements.
// Slot positions are the host's binary contract: every slot up to the highest one the plug-in uses
// is declared in order, and those the plug-in never calls are reserved placeholders (an
// implementation answers them with E_NOTIMPL). Never reorder, insert or remove a slot.
// Every method returns an HRESULT and, on failure, leaves error information (SetErrorInfo) whose
// description is the text to show; results come through the last out parameter, which the caller
// then owns (BSTRs, VARIANTs and interface references alike).
#pragma once

#include <cstdint>

#include "sysrt/Com.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnon-virtual-dtor"

// A cursor over the rows of a query or a browse; a fresh one stands on its first row.
// {BF709E36-6321-492B-9D76-9C712589FA24}
inline constexpr GUID IID_IOxQuery = {0xBF709E36, 0x6321, 0x492B, {0x9D, 0x76, 0x9C, 0x71, 0x25, 0x89, 0xFA, 0x24}};
struct IOxQuery : IUnknown {
  /*  3 */ virtual HRESULT COMCALL GetField(int32_t index, VARIANT* value) = 0;
  /*  4 */ virtual HRESULT COMCALL GetFieldByName(BSTR name, VARIANT* value) = 0;
  /*  5 */ virtual HRESULT COMCALL Eof(VARIANT_BOOL* eof) = 0;
  /*  6 */ virtual HRESULT COMCALL Next() = 0;
  /*  7 */ virtual HRESULT COMCALL First() = 0;
  /*  8 */ virtual HRESULT COMCALL RecordCount(int32_t* count) = 0;
  /*  9 */ virtual HRESULT COMCALL Reserved9() = 0;
  /* 10 */ virtual HRESULT COMCALL Prior() = 0;
  /* 11 */ virtual HRESULT COMCALL Reserved11() = 0;
  /* 12 */ virtual HRESULT COMCALL Reserved12() = 0;
  // A field object when the query has a column of that name, null when it has none.
  /* 13 */ virtual HRESULT COMCALL FindField(BSTR name, IUnknown** field) = 0;
  /* 14 */ virtual HRESULT COMCALL Reserved14() = 0;
  /* 15 */ virtual HRESULT COMCALL Bof(VARIANT_BOOL* bof) = 0;
};

// The host session of one plug-in run: browse context, SQL on the host's connection, the host's
// windows and its environment. An SQL error is a failed HRESULT whose error text is the server's
// message.
// {B14756BC-2A8D-4697-B744-530D82A628DA}
inline constexpr GUID IID_IOstrel = {0xB14756BC, 0x2A8D, 0x4697, {0xB7, 0x44, 0x53, 0x0D, 0x82, 0xA6, 0x28, 0xDA}};
struct IOstrel : IUnknown {
  /*  3 */ virtual HRESULT COMCALL GetCurrentId(VARIANT* id) = 0;
  /*  4 */ virtual HRESULT COMCALL GetMarkedIds(BSTR* commaList) = 0;
  /*  5 */ virtual HRESULT COMCALL GetBrowseId(int32_t* browse) = 0;
  /*  6 */ virtual HRESULT COMCALL GetCurrentWarehouse(BSTR* warehouse) = 0;
  /*  7 */ virtual HRESULT COMCALL Reserved7() = 0;
  /*  8 */ virtual HRESULT COMCALL Reserved8() = 0;
  /*  9 */ virtual HRESULT COMCALL Reserved9() = 0;
  /* 10 */ virtual HRESULT COMCALL GetPeriodId(int32_t* period) = 0;
  /* 11 */ virtual HRESULT COMCALL Reserved11() = 0;
  /* 12 */ virtual HRESULT COMCALL Reserved12() = 0;
  /* 13 */ virtual HRESULT COMCALL Reserved13() = 0;
  /* 14 */ virtual HRESULT COMCALL Reserved14() = 0;
  /* 15 */ virtual HRESULT COMCALL GetFontName(BSTR* name) = 0;
  /* 16 */ virtual HRESULT COMCALL GetFontHeight(int32_t* height) = 0;
  /* 17 */ virtual HRESULT COMCALL GetFontCharset(int32_t* charset) = 0;
  /* 18 */ virtual HRESULT COMCALL ExecSql(BSTR sql) = 0;
  /* 19 */ virtual HRESULT COMCALL OpenSql(BSTR sql, IOxQuery** query) = 0;
  /* 20 */ virtual HRESULT COMCALL RefreshBrowse(VARIANT_BOOL all) = 0;
  /* 21 */ virtual HRESULT COMCALL LocateRecord(BSTR field, VARIANT value, VARIANT_BOOL* found) = 0;
  /* 22 */ virtual HRESULT COMCALL SelectFromBrowse(int32_t browse, BSTR field, VARIANT* value, BSTR condition, BSTR caption,
                                            int32_t option, VARIANT_BOOL* ok) = 0;
  /* 23 */ virtual HRESULT COMCALL GetApplicationHandle(int64_t* handle) = 0;
  /* 24 */ virtual HRESULT COMCALL GetApplicationIcon(int64_t* icon) = 0;
  /* 25 */ virtual HRESULT COMCALL ShowInfo(BSTR text) = 0;
  /* 26 */ virtual HRESULT COMCALL ShowError(BSTR text) = 0;
  /* 27 */ virtual HRESULT COMCALL AskYesNo(BSTR text, int32_t option, VARIANT_BOOL* yes) = 0;
  /* 28 */ virtual HRESULT COMCALL OpenBrowse(int32_t browse, BSTR condition) = 0;
  /* 29 */ virtual HRESULT COMCALL EditRecord(int32_t browse, BSTR condition) = 0;
  /* 30 */ virtual HRESULT COMCALL Reserved30() = 0;
  /* 31 */ virtual HRESULT COMCALL Reserved31() = 0;
  /* 32 */ virtual HRESULT COMCALL Reserved32() = 0;
  /* 33 */ virtual HRESULT COMCALL GetSpid(int16_t* spid) = 0;
  /* 34 */ virtual HRESULT COMCALL GetAttributeCaption(BSTR tableDotColumn, BSTR* caption) = 0;
  /* 35 */ virtual HRESULT COMCALL GetAttributeConversion(BSTR tableDotColumn, BSTR* conversion) = 0;
  /* 36 */ virtual HRESULT COMCALL Reserved36() = 0;
  /* 37 */ virtual HRESULT COMCALL GetHostVersion(int64_t* version) = 0;
  /* 38 */ virtual HRESULT COMCALL GetSqlServerVersion(int32_t* version) = 0;
  /* 39 */ virtual HRESULT COMCALL GetCommand(int32_t* command) = 0;
  /* 40 */ virtual HRESULT COMCALL AskYesNoCancel(BSTR text, int32_t option, int32_t* answer) = 0;
  /* 41 */ virtual HRESULT COMCALL GetBrowseData(IOxQuery** rows) = 0;
  /* 42 */ virtual HRESULT COMCALL GetBrowseSystemName(BSTR* name) = 0;
  /* 43 */ virtual HRESULT COMCALL Reserved43() = 0;
  /* 44 */ virtual HRESULT COMCALL Reserved44() = 0;
  /* 45 */ virtual HRESULT COMCALL GetOwner(IOstrel** owner) = 0;
  /* 46 */ virtual HRESULT COMCALL GetSessionId(int32_t* id) = 0;
  /* 47 */ virtual HRESULT COMCALL SelectFromBrowseEx(int32_t browse, BSTR field1, BSTR field2, VARIANT* value1,
                                              VARIANT* value2, BSTR condition, BSTR caption, int32_t a, int32_t b,
                                              VARIANT_BOOL readOnly, int32_t mode, VARIANT_BOOL* ok) = 0;
  /* 48 */ virtual HRESULT COMCALL ImportFile(int32_t kind, BSTR path, VARIANT_BOOL* ok) = 0;
  /* 49 */ virtual HRESULT COMCALL Reserved49() = 0;
  /* 50 */ virtual HRESULT COMCALL Reserved50() = 0;
  /* 51 */ virtual HRESULT COMCALL Reserved51() = 0;
  /* 52 */ virtual HRESULT COMCALL Reserved52() = 0;
  /* 53 */ virtual HRESULT COMCALL Reserved53() = 0;
  /* 54 */ virtual HRESULT COMCALL Reserved54() = 0;
  /* 55 */ virtual HRESULT COMCALL Reserved55() = 0;
  /* 56 */ virtual HRESULT COMCALL GetUserConfigDatabase(BSTR* name) = 0;
  /* 57 */ virtual HRESULT COMCALL Reserved57() = 0;
  /* 58 */ virtual HRESULT COMCALL Reserved58() = 0;
  /* 59 */ virtual HRESULT COMCALL Reserved59() = 0;
  /* 60 */ virtual HRESULT COMCALL Reserved60() = 0;
  /* 61 */ virtual HRESULT COMCALL SetCurrentWarehouse(BSTR warehouse) = 0;
  /* 62 */ virtual HRESULT COMCALL Reserved62() = 0;
  /* 63 */ virtual HRESULT COMCALL Reserved63() = 0;
  /* 64 */ virtual HRESULT COMCALL Reserved64() = 0;
  /* 65 */ virtual HRESULT COMCALL Reserved65() = 0;
  /* 66 */ virtual HRESULT COMCALL Reserved66() = 0;
  /* 67 */ virtual HRESULT COMCALL Reserved67() = 0;
  /* 68 */ virtual HRESULT COMCALL Reserved68() = 0;
  /* 69 */ virtual HRESULT COMCALL Reserved69() = 0;
  /* 70 */ virtual HRESULT COMCALL Reserved70() = 0;
  /* 71 */ virtual HRESULT COMCALL Reserved71() = 0;
  /* 72 */ virtual HRESULT COMCALL Reserved72() = 0;
  /* 73 */ virtual HRESULT COMCALL Reserved73() = 0;
  /* 74 */ virtual HRESULT COMCALL ConvertTablesToUnicode(BSTR commaList) = 0;
  /* 75 */ virtual HRESULT COMCALL Reserved75() = 0;
  /* 76 */ virtual HRESULT COMCALL Reserved76() = 0;
  /* 77 */ virtual HRESULT COMCALL Reserved77() = 0;
  /* 78 */ virtual HRESULT COMCALL Reserved78() = 0;
  /* 79 */ virtual HRESULT COMCALL GetHostText(int32_t n, BSTR* text) = 0;
  /* 80 */ virtual HRESULT COMCALL Reserved80() = 0;
  /* 81 */ virtual HRESULT COMCALL Reserved81() = 0;
  /* 82 */ virtual HRESULT COMCALL Reserved82() = 0;
  /* 83 */ virtual HRESULT COMCALL SetController(IUnknown* controller) = 0;
  /* 84 */ virtual HRESULT COMCALL GetControllerName(BSTR* name) = 0;
};

// The plug-in object as the host creates it for every command.
// {473C7D89-F220-497E-8E8E-9B1905FACB0D}
inline constexpr GUID IID_IOxPlugin2 = {0x473C7D89, 0xF220, 0x497E, {0x8E, 0x8E, 0x9B, 0x19, 0x05, 0xFA, 0xCB, 0x0D}};
struct IOxPlugin2 : IUnknown {
  /*  3 */ virtual HRESULT COMCALL Run(IOstrel* session) = 0;
  /*  4 */ virtual HRESULT COMCALL PartnerIdentification(BSTR* partner) = 0;
};

// {B1368F77-DE3D-4EBD-A29C-27115B4D5437}
inline constexpr GUID IID_IOxPlugin3 = {0xB1368F77, 0xDE3D, 0x4EBD, {0xA2, 0x9C, 0x27, 0x11, 0x5B, 0x4D, 0x54, 0x37}};
struct IOxPlugin3 : IOxPlugin2 {
  /*  5 */ virtual HRESULT COMCALL GetInterfaceVersion(float* version) = 0;
};

#pragma GCC diagnostic pop
