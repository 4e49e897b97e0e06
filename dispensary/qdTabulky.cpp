// The dispensary's five tables: documents, their lines, document series, the single-row
// configuration and the files attached to documents. Columns are listed in definition order;
// computed expressions, scripts and the trigger are the texts the installer compares with the
// database, so they are kept character for character.
#include "dispensary/qdDefinice.h"

namespace {

// "0=Zapůjčení\r1=Vrácení": the direction of a document or a line.
constexpr const char16_t* kKonverzeDruhPohybu = u"0=Zapůjčení\r1=Vrácení";

// The note and its two computed views, shared by documents and lines.
TplgAtributTabulky Poznamka() {
  // The free text note, nullable; the two computed columns below read it.
  return {.JmenoSys = u"Poznamka", .JmenoVerejneTxt = qdHlaska(5050019), .Typ = taNText, .NULL_ = nNULL, .Verejny = vTrue};
}
TplgAtributTabulky PoznamkaAll() {
  // A computed copy of the whole note under its own caption.
  return {.JmenoSys = u"Poznamka_All", .JmenoVerejneTxt = qdHlaska(5050047), .Typ = taNText, .Pocitany = u"([Poznamka])", .Verejny = vTrue};
}
TplgAtributTabulky Poznamka255() {
  // The first 255 characters of the note with each CR LF pair turned into a space, so it fits one
  // grid row. For example, "a" CR LF "b" becomes "a b". The replacement can only shorten the text,
  // and the outer SUBSTRING keeps the result at 255 at most.
  return {.JmenoSys = u"Poznamka_255",
          .JmenoVerejneTxt = qdHlaska(5050048),
          .Typ = taNVarChar,
          .Delka = 255,
          .Pocitany = u"(SUBSTRING(REPLACE(SUBSTRING([Poznamka],1,255),(NCHAR(13) + NCHAR(10)),NCHAR(32)),1,255))",
          .Verejny = vTrue,
          .SirkaSloupce = 50};
}

// Carries only the user type; name, type and caption are left unset here.
TplgAtributTabulky Standardni(TplgUzivatelskyTypAtributu kind) { return {.UTyp = kind}; }
// The ID column as a system number made public. KTabQDRady and KTabQDKonfigurace use the plain or
// adjusted form instead.
TplgAtributTabulky VerejneID() { return {.UTyp = plg_utaSystemoveCislo, .Verejny = vTrue}; }

// A plain column: name, caption (message number, 0 = none), type, length, nullability, visibility.
TplgAtributTabulky Sloupec(const char16_t* jmeno, uint32_t hlaska, TplgTypAtributu typ, int16_t delka, TplgNULL null,
                           TplgBool verejny) {
  // A `hlaska` of 0 gives TplgTxt{0}, no caption, as for the Operace_* columns. Any other number
  // goes through qdHlaska to its row in the message table.
  return {.JmenoSys = jmeno,
          .JmenoVerejneTxt = hlaska != 0 ? qdHlaska(hlaska) : TplgTxt{0},
          .Typ = typ,
          .Delka = delka,
          .NULL_ = null,
          .Verejny = verejny};
}
// A hidden column captioned by its own name.
TplgAtributTabulky SkrytySJmenem(const char16_t* jmeno, TplgTypAtributu typ, int16_t delka) {
  // Captioned by the literal name instead of a message, always nullable and never public. The
  // documents use it for the order, cost centre, contact and receiver columns.
  return {.JmenoSys = jmeno, .JmenoVerejne = jmeno, .Typ = typ, .Delka = delka, .NULL_ = nNULL, .Verejny = vFalse};
}
// A NOT NULL column with a server default.
TplgAtributTabulky SDefaultem(const char16_t* jmeno, uint32_t hlaska, TplgTypAtributu typ, int16_t delka,
                              const char16_t* vychozi) {
  // `vychozi` is SQL text placed as the server default, for example u"0" for a flag or u"''" for
  // an empty string. Combined with NOT NULL, an insert that omits the column still succeeds.
  return {.JmenoSys = jmeno,
          .JmenoVerejneTxt = qdHlaska(hlaska),
          .Typ = typ,
          .Delka = delka,
          .NULL_ = nNOTNULL,
          .ServerDEFAULT = vychozi,
          .Verejny = vTrue};
}
// A computed column.
TplgAtributTabulky Pocitany(const char16_t* jmeno, uint32_t hlaska, TplgTypAtributu typ, const char16_t* vyraz) {
  // Nullability is left unset because the server derives the value from `vyraz`.
  return {.JmenoSys = jmeno, .JmenoVerejneTxt = qdHlaska(hlaska), .Typ = typ, .Pocitany = vyraz, .Verejny = vTrue};
}
// An input switch of a series: 0 hidden, 1 shown, 2 shown and required.
TplgAtributTabulky VstupRady(const char16_t* jmeno, uint32_t hlaska) {
  // Every input switch shares one conversion text (5050067) and one settings group (5050111). The
  // default 0 means a new series starts with all these inputs hidden.
  return {.JmenoSys = jmeno,
          .JmenoVerejneTxt = qdHlaska(hlaska),
          .Typ = taSmallInt,
          .NULL_ = nNOTNULL,
          .ServerDEFAULT = u"0",
          .Verejny = vTrue,
          .KonverzeTxt = qdHlaska(5050067),
          .SkupinaNastavTxt = qdHlaska(5050111)};
}

// The unique key Rada, Cislo, CisloSkladu, DruhPohybu lets one number repeat across warehouses and
// between loan and return documents. GenerovanaVydejkaDoSpotreby is 1 exactly when IDDZ is set,
// which the generation procedure does, and the generation selects only rows where it is 0. The
// before-delete text, its lines joined by CR, calls the delete guard with @ID alone and rolls back
// on an error or a non-zero return. DatPorizeni_X drops the time of day by truncating the date's
// float value to whole days.
const TplgTabulkaDef kDoklady{
    .SelfIdent = tQDDoklady,
    .JmenoSys = u"KTabQDDoklady",
    .JmenoTxt = qdHlaska(5050099),
    .Atributy =
        {
            VerejneID(),
            {.JmenoSys = u"Rada",
             .JmenoVerejneTxt = qdHlaska(5050001),
             .Typ = taNVarChar,
             .Delka = 10,
             .NULL_ = nNOTNULL,
             .ForeignKey = u"KTabQDRady(Rada)",
             .Verejny = vTrue},
            Sloupec(u"Cislo", 5050002, taInt, 0, nNOTNULL, vTrue),
            SDefaultem(u"Realizovano", 5050042, taBoolean, 0, u"0"),
            Sloupec(u"CisloSkladu", 5050003, taNVarChar, 30, nNOTNULL, vTrue),
            Sloupec(u"IDOrg", 5050043, taInt, 0, nNULL, vFalse),
            SkrytySJmenem(u"IDZakazka", taInt, 0),
            SkrytySJmenem(u"CisloStrediska", taNVarChar, 30),
            Sloupec(u"IDPrac", 5050045, taInt, 0, nNULL, vFalse),
            Sloupec(u"Operace_IDPrikaz", 0, taInt, 0, nNULL, vFalse),
            Sloupec(u"Operace_Doklad", 0, taInt, 0, nNULL, vFalse),
            Sloupec(u"Operace_Alt", 0, taNVarChar, 1, nNULL, vFalse),
            Sloupec(u"IDZam", 5050044, taInt, 0, nNULL, vFalse),
            SkrytySJmenem(u"IDKontOs", taInt, 0),
            SkrytySJmenem(u"Prevzal_IDZam", taInt, 0),
            {.JmenoSys = u"DruhPohybu",
             .JmenoVerejneTxt = qdHlaska(5050004),
             .Typ = taSmallInt,
             .NULL_ = nNOTNULL,
             .Verejny = vTrue,
             .Konverze = kKonverzeDruhPohybu},
            {.JmenoSys = u"IDDZ",
             .JmenoVerejneTxt = qdHlaska(5050046),
             .Typ = taInt,
             .NULL_ = nNULL,
             .Vyzadovany = vTrue,
             .Verejny = vFalse},
            Pocitany(u"GenerovanaVydejkaDoSpotreby", 5050113, taBoolean,
                     u"(convert(bit, (CASE WHEN [IDDZ] IS NULL THEN 0 ELSE 1 END)))"),
            {.JmenoSys = u"ObsahujeVydejDoSpotreby",
             .JmenoVerejneTxt = qdHlaska(5050115),
             .Typ = taBoolean,
             .NULL_ = nNOTNULL,
             .Verejny = vTrue,
             .DalsiVlastnosti = {daMimoTabulku}},
            Poznamka(),
            PoznamkaAll(),
            Poznamka255(),
            Standardni(plg_utaAutor),
            Standardni(plg_utaDatPorizeni),
            Pocitany(u"DatPorizeni_X", 5050163, taDateTime, u"(CONVERT(DATETIME,CONVERT(INT,CONVERT(FLOAT,[DatPorizeni]))))"),
            Pocitany(u"DatPorizeni_D", 5050164, taInt, u"(DATEPART(DAY,[DatPorizeni]))"),
            Pocitany(u"DatPorizeni_M", 5050165, taInt, u"(DATEPART(MONTH,[DatPorizeni]))"),
            Pocitany(u"DatPorizeni_Y", 5050166, taInt, u"(DATEPART(YEAR,[DatPorizeni]))"),
            Pocitany(u"DatPorizeni_V", 5050167, taInt, u"(DATEPART(ISO_WEEK,[DatPorizeni]))"),
            Standardni(plg_utaZmenil),
            Standardni(plg_utaDatZmeny),
            Standardni(plg_utaBlokovaniEditoru),
        },
    .Constraints = {{.Typ = coUnique, .Atributy = u"Rada,Cislo,CisloSkladu,DruhPohybu"}},
    .TriggerBeforeDelete = u"DECLARE @Ret_CEA int \rEXEC @Ret_CEA=KEP_QD_Doklady_TriggerBeforeDelete @ID=@ID \rIF @@error<>0 OR @Ret_CEA<>0 \r  BEGIN \r    IF @@trancount>0 ROLLBACK TRAN \r    RETURN \r  END ",
};

// A line is a loan when IDKolegy is null and a return pointing to its loan line otherwise, which
// is what the computed DruhPohybu shows. The trigger adds each return's change in quantity to its
// loan line's MnozstviVracene: inserting a return of 2 adds 2, raising it to 3 adds 1, and
// deleting it subtracts 3. The full join pairs old and new rows by ID, and the sum groups by loan
// line. The before-delete text refuses a line of a realized document and a line with returns,
// raising the message numbers as text.
const TplgTabulkaDef kPohyby{
    .SelfIdent = tQDPohyby,
    .JmenoSys = u"KTabQDPohyby",
    .JmenoTxt = qdHlaska(5050061),
    .Atributy =
        {
            VerejneID(),
            Sloupec(u"IDDoklad", 5050051, taInt, 0, nNOTNULL, vFalse),
            Sloupec(u"IDStavSkladu", 5050052, taInt, 0, nNOTNULL, vFalse),
            Sloupec(u"IDVyrCis", 5050053, taInt, 0, nNULL, vFalse),
            Sloupec(u"IDKolegy", 5050054, taInt, 0, nNULL, vFalse),
            {.JmenoSys = u"Mnozstvi",
             .JmenoVerejneTxt = qdHlaska(5050055),
             .Typ = taNumeric_19_6,
             .NULL_ = nNOTNULL,
             .ServerDEFAULT = u"1.0",
             .Verejny = vTrue,
             .Sumovat = true},
            {.JmenoSys = u"MnozstviVracene",
             .JmenoVerejneTxt = qdHlaska(5050056),
             .Typ = taNumeric_19_6,
             .NULL_ = nNULL,
             .Verejny = vTrue,
             .Sumovat = true},
            {.JmenoSys = u"MnozstviZapujcene",
             .JmenoVerejneTxt = qdHlaska(5050057),
             .Typ = taNumeric_19_6,
             .Pocitany = u"(convert(numeric(19,6), ([Mnozstvi] - [mnozstviVracene])))",
             .Verejny = vTrue,
             .Sumovat = true},
            {.JmenoSys = u"MnozstviSpotrebovane",
             .JmenoVerejneTxt = qdHlaska(5050058),
             .Typ = taNumeric_19_6,
             .Pocitany = u"(case when [Spotreba]=(1) then [Mnozstvi] end)",
             .Verejny = vTrue,
             .Sumovat = true},
            SDefaultem(u"Spotreba", 5050059, taBoolean, 0, u"0"),
            Pocitany(u"Nevraceno", 5050153, taBoolean,
                     u"convert(bit, (case when [Mnozstvi] > [mnozstviVracene] then 1 else 0 end))"),
            Sloupec(u"DatumPozadVraceni", 5050117, taDateTime, 0, nNULL, vTrue),
            {.JmenoSys = u"DruhPohybu",
             .JmenoVerejneTxt = qdHlaska(5050004),
             .Typ = taSmallInt,
             .Pocitany = u"(convert(smallint, (case when [IDKolegy] is null then 0 else 1 end)))",
             .Verejny = vTrue,
             .Konverze = kKonverzeDruhPohybu},
            Sloupec(u"IDPZ", 5050060, taInt, 0, nNULL, vFalse),
            Poznamka(),
            PoznamkaAll(),
            Poznamka255(),
            Standardni(plg_utaAutor),
            Standardni(plg_utaDatPorizeni),
            Standardni(plg_utaZmenil),
            Standardni(plg_utaDatZmeny),
        },
    .Constraints =
        {
            {.Typ = coIndex, .Atributy = u"IDDoklad"},
            {.Typ = coIndex, .Atributy = u"IDStavSkladu"},
            {.Typ = coIndex, .Atributy = u"IDVyrCis"},
        },
    .TriggerBeforeDelete = u"declare @ErrID int, @ErrMsg nvarchar(255) \rif (select D.realizovano from KTabQDPohyby P inner join KTabQDDoklady D on D.ID=P.IDDoklad where P.ID=@ID)=1\r  begin\r    raiserror('5050049',16,1) \r    rollback \r    return \r  end\rif (select P.MnozstviVracene\r      from KTabQDPohyby P\r      where P.ID=@ID)>0\r  begin\r    raiserror('5050062',16,1) \r    rollback \r    return \r  end",
    .DefiniceTriggeru = u"create trigger ht_KTabQDPohyby ON KTabQDPohyby for insert,update,delete \ras \rupdate PV \rset PV.MnozstviVracene=isnull(PV.MnozstviVracene,0.0)+w.mnozstvi \rfrom \r (select v.IDKolegy, mnozstvi=sum(v.mnozstvi) \r    from \r     (select IDKolegy=isnull(I.IDKolegy,D.IDKolegy), ID=isnull(I.ID,D.ID), mnozstvi=isnull(I.mnozstvi,0.0)-isnull(D.mnozstvi,0) \r        from inserted I \r        full join deleted D on D.ID=I.ID \r        where isnull(I.IDKolegy,D.IDKolegy) is not null)v \r    group by v.IDKolegy)w \r  inner join KTabQDPohyby PV on PV.ID=w.IDKolegy \r",
};

// Rada is unique and the check forbids an empty one, because documents reference it through their
// foreign key. RadaOZ names the host issue series the generation procedure joins on, and
// RealizaceOZ is what it reports as AutoReal. The Vstup* switches decide which inputs a document
// of the series offers.
const TplgTabulkaDef kRady{
    .SelfIdent = tQDRady,
    .JmenoSys = u"KTabQDRady",
    .JmenoTxt = qdHlaska(5050102),
    .Atributy =
        {
            Standardni(plg_utaSystemoveCislo),
            {.JmenoSys = u"Rada",
             .JmenoVerejneTxt = qdHlaska(5050001),
             .Typ = taNVarChar,
             .Delka = 10,
             .NULL_ = nNOTNULL,
             .PK_UQ = puUnique,
             .Verejny = vTrue},
            SDefaultem(u"Nazev", 5050063, taNVarChar, 50, u"''"),
            {.JmenoSys = u"Pohyb",
             .JmenoVerejneTxt = qdHlaska(5050064),
             .Typ = taSmallInt,
             .NULL_ = nNOTNULL,
             .ServerDEFAULT = u"0",
             .Verejny = vTrue,
             .KonverzeTxt = qdHlaska(5050065)},
            VstupRady(u"VstupOrg", 5050066),
            VstupRady(u"VstupZakazka", 5050119),
            VstupRady(u"VstupStredisko", 5050120),
            VstupRady(u"VstupPrac", 5050069),
            VstupRady(u"VstupPrikaz", 5050168),
            VstupRady(u"VstupOperace", 5050154),
            VstupRady(u"VstupZam", 5050068),
            VstupRady(u"VstupDatumPozadVraceni", 5050116),
            {.JmenoSys = u"VstupSpotreba",
             .JmenoVerejneTxt = qdHlaska(5050070),
             .Typ = taBoolean,
             .NULL_ = nNOTNULL,
             .ServerDEFAULT = u"0",
             .Verejny = vTrue,
             .SkupinaNastavTxt = qdHlaska(5050111)},
            SDefaultem(u"AutoGenerVydejkyDoSpotreby", 5050110, taBoolean, 0, u"0"),
            Sloupec(u"RadaOZ", 5050072, taNVarChar, 3, nNULL, vTrue),
            SDefaultem(u"RealizaceOZ", 5050073, taBoolean, 0, u"0"),
            SDefaultem(u"RealizaceQD", 5050074, taBoolean, 0, u"0"),
            Standardni(plg_utaAutor),
            Standardni(plg_utaDatPorizeni),
            Standardni(plg_utaZmenil),
            Standardni(plg_utaDatZmeny),
        },
    .Constraints = {{.JmenoSys = u"CK__KTabQDRady__rada__minDelka", .Typ = coCheck, .Vyraz = u"len(rada)>0"}},
};

// AfterCreateTable inserts the single row 0 right after the table is created. Every setting then
// starts at its default 0 without any other insert.
const TplgTabulkaDef kKonfigurace{
    .SelfIdent = tQDKonfigurace,
    .JmenoSys = u"KTabQDKonfigurace",
    .JmenoTxt = qdHlaska(5050105),
    .Atributy =
        {
            // The single row has ID 0: a plain key, not an identity.
            {.Typ = taInt, .UTyp = plg_utaSystemoveCislo, .NULL_ = nNOTNULL, .ServerDEFAULT = u"0"},
            SDefaultem(u"VyberPolBC", 5050103, taBoolean, 0, u"0"),
            {.JmenoSys = u"AutoZahPorPrvPol",
             .JmenoVerejneTxt = qdHlaska(5050104),
             .Typ = taBoolean,
             .NULL_ = nNOTNULL,
             .ServerDEFAULT = u"0",
             .Verejny = vTrue,
             .HintTxt = qdHlaska(5050106)},
            Standardni(plg_utaAutor),
            Standardni(plg_utaDatPorizeni),
            Standardni(plg_utaZmenil),
            Standardni(plg_utaDatZmeny),
        },
    .AfterCreateTable = u"INSERT INTO KTabQDKonfigurace(ID) VALUES (0)",
};

// Each attachment belongs to one document through the foreign key, which is why the delete guard
// removes attachments before the document. Nazev must be non-empty. Dokument_BGJ names an image
// format by comparing the leading bytes of Dokument: NULL without a document, '' when no pattern
// matches. Dokument_DatLen is 0 without a document and is summed in browses.
const TplgTabulkaDef kDokumenty{
    .SelfIdent = tQDDokumenty,
    .JmenoSys = u"KTabQDDokumenty",
    .JmenoTxt = qdHlaska(5050158),
    .Atributy =
        {
            VerejneID(),
            {.JmenoSys = u"IDDoklad",
             .JmenoVerejneTxt = qdHlaska(5050051),
             .Typ = taInt,
             .NULL_ = nNOTNULL,
             .ForeignKey = u"KTabQDDoklady(ID)",
             .Verejny = vFalse},
            {.JmenoSys = u"Nazev",
             .JmenoVerejneTxt = qdHlaska(5050063),
             .Typ = taNVarChar,
             .Delka = 200,
             .NULL_ = nNOTNULL,
             .CHECK = u"LEN(Nazev)>0",
             .Verejny = vTrue,
             .SirkaSloupce = 30},
            {.JmenoSys = u"Popis",
             .JmenoVerejneTxt = qdHlaska(5050159),
             .Typ = taNVarChar,
             .Delka = 200,
             .NULL_ = nNULL,
             .Verejny = vTrue,
             .SirkaSloupce = 30},
            {.JmenoSys = u"Dokument",
             .JmenoVerejneTxt = qdHlaska(5050160),
             .Typ = taImage,
             .NULL_ = nNULL,
             .Verejny = vTrue,
             .DalsiVlastnosti = {daObrazek}},
            {.JmenoSys = u"Dokument_BGJ",
             .JmenoVerejneTxt = qdHlaska(5050161),
             .Typ = taNVarChar,
             .Delka = 6,
             .Pocitany = u"(case when ([Dokument] is null) then NULL else (case when (substring([Dokument],1,2) = 0x424d) then N'Bitmap' else (case when (substring([Dokument],1,3) = 0x474946) then N'GIF' else (case when (substring([Dokument],1,2) = 0xffd8) then N'JPEG' else (case when (substring([Dokument],1,4) = 0x00000100) then N'Icon' else (case when (substring([Dokument],1,8) = 0x89504E470D0A1A0A) then N'PNG' else (case when (substring([Dokument],1,4) = 0x54494646) then N'TIFF' else '' end) end) end) end) end) end) end)",
             .Verejny = vTrue},
            {.JmenoSys = u"Dokument_DatLen",
             .JmenoVerejneTxt = qdHlaska(5050162),
             .Typ = taInt,
             .Pocitany = u"(isnull(datalength([Dokument]),0))",
             .NULL_ = nNOTNULL,
             .Verejny = vTrue,
             .Sumovat = true},
            Standardni(plg_utaAutor),
            Standardni(plg_utaDatPorizeni),
            Standardni(plg_utaZmenil),
            Standardni(plg_utaDatZmeny),
        },
    .Constraints = {{.Typ = coIndex, .Atributy = u"IDDoklad"}},
};

}  // namespace

// Slot 0 is null. The documents, lines, series, configuration and attachments follow in that
// order, and each must sit at the index given by its SelfIdent.
const TplgTabulkaDef* const GqdTabulky[tPosledni + 1] = {nullptr, &kDoklady, &kPohyby, &kRady, &kKonfigurace, &kDokumenty};
