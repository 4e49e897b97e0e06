// The dispensary's stored procedures: the delete guard of a document, the realization of one
// document and the generation of host stock issue notes for consumption lines. The installer
// creates or replaces them from these texts and compares the database's texts with them, so a
// change here is a change of the database objects.
//
// None of these texts can be executed before it ships (there is no server in the build); each
// states its contract in the comment at its head, and the suite checks its grammar and reads
// its name, owner and parameters back.
#include "dispensary/qdDefinice.h"

namespace {

// Called with only @ID by the before-delete text of KTabQDDoklady, so @VcetneDokladu stays 0:
// lines and attachments go here and the row itself goes with the delete that fired it. Attachments
// must go before the document because KTabQDDokumenty.IDDoklad is a foreign key to it. Inside that
// trigger a transaction is usually open (@TranCount ≥ 1), so this procedure neither commits nor
// rolls back. It only returns 1, and the trigger text then rolls back. A database error jumps to
// CHYBA with @Zprava still NULL, so no second message is raised.
constexpr const char16_t* kDokladyTriggerBeforeDelete = uR"(CREATE PROCEDURE dbo.KEP_QD_Doklady_TriggerBeforeDelete
  @ID int,
  @VcetneDokladu bit = 0
AS
/* Delete guard of a dispensary document (KTabQDDoklady.ID = @ID).
   Refuses a realized document and one whose lines have been (partly) returned; otherwise deletes
   the document's lines and attachments and, when @VcetneDokladu = 1, the document itself.
   Returns 0 on success, 1 on failure (with RAISERROR 16,1 for the two refusals; a database
   error keeps its own message). Opens a transaction only when the caller holds none, and then
   commits or rolls back only that one: a caller's transaction stays under the caller's control. */
SET NOCOUNT ON
DECLARE @TranCount int, @Zprava nvarchar(255)
SET @TranCount = @@TRANCOUNT
SET @Zprava = NULL
IF @TranCount = 0 BEGIN TRANSACTION

IF EXISTS(SELECT * FROM KTabQDDoklady WHERE ID = @ID AND Realizovano = 1)
BEGIN
  SET @Zprava = N'Doklad je již realizován.'
  GOTO CHYBA
END
IF EXISTS(SELECT * FROM KTabQDPohyby WHERE IDDoklad = @ID AND MnozstviVracene > 0)
BEGIN
  SET @Zprava = N'Některé položky dokladu již byly vráceny - nelze smazat.'
  GOTO CHYBA
END

DELETE FROM KTabQDPohyby WHERE IDDoklad = @ID
IF @@ERROR <> 0 GOTO CHYBA
DELETE FROM KTabQDDokumenty WHERE IDDoklad = @ID
IF @@ERROR <> 0 GOTO CHYBA
IF @VcetneDokladu = 1
BEGIN
  DELETE FROM KTabQDDoklady WHERE ID = @ID
  IF @@ERROR <> 0 GOTO CHYBA
END

IF @TranCount = 0 COMMIT TRANSACTION
RETURN 0

CHYBA:
IF @TranCount = 0 AND @@TRANCOUNT > 0 ROLLBACK TRANSACTION
IF @Zprava IS NOT NULL RAISERROR(@Zprava, 16, 1)
RETURN 1
)";

// @@ERROR and @@ROWCOUNT are read in one SELECT because the next statement would reset them.
// @Pocet = 0 catches a document realized between the EXISTS check and the UPDATE, the second of
// two concurrent calls. The customer hook runs after the flag is set, so it already sees
// Realizovano = 1. A non-zero return from it is treated as failure, as is a NULL return through
// ISNULL. With no caller transaction the rollback undoes the flag; with one, the caller must roll
// back on the returned 1.
constexpr const char16_t* kRealizaceDokladu = uR"(CREATE PROCEDURE dbo.KEP_QD_RealizaceDokladu
  @ID int
AS
/* Realization of one dispensary document (KTabQDDoklady.ID = @ID): sets Realizovano = 1 and
   nothing else. Refuses a document that is missing or already realized, and one without lines.
   When the customer procedure dbo.KBP_QD_RealizaceDokladu exists it runs with @ID inside the
   same transaction, after the flag is set; its error or non-zero return value undoes the
   realization (its own message stands). Of two concurrent realizations of one document the
   update of the flag lets only the first through; the second finds it realized.
   Returns 0 on success, 1 on failure (RAISERROR 16,1 for the refusals). Opens a transaction
   only when the caller holds none, and then commits or rolls back only that one. */
SET NOCOUNT ON
DECLARE @TranCount int, @Zprava nvarchar(255), @Chyba int, @Pocet int, @Ret int
SET @TranCount = @@TRANCOUNT
SET @Zprava = NULL
IF @TranCount = 0 BEGIN TRANSACTION

IF NOT EXISTS(SELECT * FROM KTabQDDoklady WHERE ID = @ID AND Realizovano = 0)
BEGIN
  SET @Zprava = N'Doklad Brenolu je již realizován.'
  GOTO CHYBA
END
IF NOT EXISTS(SELECT * FROM KTabQDPohyby WHERE IDDoklad = @ID)
BEGIN
  SET @Zprava = N'Na dokladu Brenolu neexistuje žádná položka.'
  GOTO CHYBA
END

UPDATE KTabQDDoklady SET Realizovano = 1 WHERE ID = @ID AND Realizovano = 0
SELECT @Chyba = @@ERROR, @Pocet = @@ROWCOUNT
IF @Chyba <> 0 GOTO CHYBA
IF @Pocet = 0
BEGIN
  SET @Zprava = N'Doklad Brenolu je již realizován.'
  GOTO CHYBA
END

IF OBJECT_ID(N'dbo.KBP_QD_RealizaceDokladu', 'P') IS NOT NULL
BEGIN
  SET @Ret = 0
  EXEC @Ret = dbo.KBP_QD_RealizaceDokladu @ID
  SET @Chyba = @@ERROR
  IF @Chyba <> 0 OR ISNULL(@Ret, 0) <> 0 GOTO CHYBA
END

IF @TranCount = 0 COMMIT TRANSACTION
RETURN 0

CHYBA:
IF @TranCount = 0 AND @@TRANCOUNT > 0 ROLLBACK TRANSACTION
IF @Zprava IS NOT NULL RAISERROR(@Zprava, 16, 1)
RETURN 1
)";

// Group values use MIN/MAX over ISNULL'd keys. For employees 5, 5, 5 the group gets 5. For 5, 5
// and one document without an employee the keys are 5, 5, −1, MIN ≠ MAX, so NULL, and the header
// keeps the host's own employee. The per-group selection repeats the outer filter with an inner
// join, so it holds exactly the documents of that key. BlokovaniEditoru is 0 while lines are added
// and NULL after prices are recalculated. On each line, CisloZam and CisloZakazky are written as
// they are, even NULL, while StredNaklad keeps the host value when the document has none. IDDZ is
// written only after all lines, and GenerovanaVydejkaDoSpotreby derives from it, so processed
// documents drop out of any later run.
constexpr const char16_t* kGenerVydejDoSpotreby = uR"(CREATE PROCEDURE dbo.KEP_QD_GenerVydejDoSpotreby
AS
/* Generation of host stock issue notes ("výdejka do spotřeby") for consumption lines.
   Input: #TabKvrOznacIDProVydejDoSpot(ID) lists the documents to process; of them only realized
   documents without a generated note and with at least one consumption line take part, the
   others are skipped silently. Output: one row (ID, AutoReal) per generated host document is
   appended to #TabGenDZVydejeDoSpot, AutoReal being the series' RealizaceOZ. Both tables belong
   to the caller's connection.
   The documents are grouped by (host issue series, warehouse, RealizaceOZ); the group without a
   host series comes first and stops everything with "Není definovaná dokladová řada pro výdej."
   before any host document exists. Each group gets one host document whose employee, order and
   cost centre are the group's common values (a value absent on some documents counts as -1 or
   '' and so breaks the agreement; no common value keeps the host's own), one host line per
   consumption line (carrying its own document's employee, order and cost centre, and its serial
   number), IDPZ on the line, IDDZ on the documents, and recalculated prices.
   Opens no transaction: the caller decides. A failure of a host procedure (or no ID from it) or
   of a statement stops at once without a message of its own and leaves what was done before.
   #TabTempUziv, which the host procedures expect, is created when the caller has none. */
SET NOCOUNT ON
DECLARE @RadaOZ nvarchar(3), @Sklad nvarchar(30), @RealizaceOZ bit,
  @CisloZam int, @CisloZakazky nvarchar(50), @StredNaklad nvarchar(30),
  @IDDZ int, @IDPZ int,
  @OsvobozenaPlneni bit, @VstupniCena int, @Mena nvarchar(3), @Kurz numeric(19,6),
  @JednotkaMeny int, @KurzEuro numeric(19,6),
  @IDPohybu int, @IDStavSkladu int, @IDVyrCis int, @Mnozstvi numeric(19,6), @MJ nvarchar(10),
  @PolCisloZam int, @PolCisloZakazky nvarchar(50), @PolStredNaklad nvarchar(30)
DECLARE @Doklady TABLE(ID int NOT NULL PRIMARY KEY)

IF OBJECT_ID(N'tempdb..#TabTempUziv') IS NULL
  CREATE TABLE #TabTempUziv(Tabulka NVARCHAR(255) COLLATE database_default NOT NULL, SCOPE_IDENTITY INT NULL, Datum DATETIME NULL)

DECLARE cSkupiny CURSOR LOCAL FORWARD_ONLY STATIC FOR
  SELECT DDZ.RadaDokladu, D.CisloSkladu, R.RealizaceOZ,
    CisloZam=CASE WHEN MIN(ISNULL(CZ.Cislo,-1))=MAX(ISNULL(CZ.Cislo,-1)) THEN MIN(CZ.Cislo) END,
    CisloZakazky=CASE WHEN MIN(ISNULL(Z.CisloZakazky,''))=MAX(ISNULL(Z.CisloZakazky,'')) THEN MIN(Z.CisloZakazky) END,
    StredNaklad=CASE WHEN MIN(ISNULL(D.CisloStrediska,''))=MAX(ISNULL(D.CisloStrediska,'')) THEN MIN(D.CisloStrediska) END
  FROM KTabQDDoklady D
    INNER JOIN KTabQDRady R ON R.Rada = D.Rada
    LEFT OUTER JOIN TabDruhDokZbo DDZ ON DDZ.RadaDokladu = R.RadaOZ AND DDZ.DruhPohybuZbo = 4
    LEFT OUTER JOIN TabCisZam CZ ON CZ.ID = D.IDZam
    LEFT OUTER JOIN TabZakazka Z ON Z.ID = D.IDZakazka
  WHERE D.ID IN (SELECT ID FROM #TabKvrOznacIDProVydejDoSpot)
    AND D.Realizovano = 1
    AND D.GenerovanaVydejkaDoSpotreby = 0
    AND EXISTS(SELECT * FROM KTabQDPohyby P WHERE P.IDDoklad = D.ID AND P.Spotreba = 1)
  GROUP BY DDZ.RadaDokladu, D.CisloSkladu, R.RealizaceOZ
  ORDER BY CASE WHEN DDZ.RadaDokladu IS NULL THEN 0 ELSE 1 END, DDZ.RadaDokladu, D.CisloSkladu, R.RealizaceOZ

OPEN cSkupiny
FETCH NEXT FROM cSkupiny INTO @RadaOZ, @Sklad, @RealizaceOZ, @CisloZam, @CisloZakazky, @StredNaklad
WHILE @@FETCH_STATUS = 0
BEGIN
  IF @RadaOZ IS NULL
  BEGIN
    RAISERROR(N'Není definovaná dokladová řada pro výdej.', 16, 1)
    RETURN
  END

  /* The group's documents: the same selection and the same group key as the group itself. */
  DELETE FROM @Doklady
  INSERT INTO @Doklady(ID)
    SELECT DISTINCT D.ID
    FROM KTabQDDoklady D
      INNER JOIN KTabQDRady R ON R.Rada = D.Rada
      INNER JOIN TabDruhDokZbo DDZ ON DDZ.RadaDokladu = R.RadaOZ AND DDZ.DruhPohybuZbo = 4
    WHERE D.ID IN (SELECT ID FROM #TabKvrOznacIDProVydejDoSpot)
      AND D.Realizovano = 1
      AND D.GenerovanaVydejkaDoSpotreby = 0
      AND EXISTS(SELECT * FROM KTabQDPohyby P WHERE P.IDDoklad = D.ID AND P.Spotreba = 1)
      AND DDZ.RadaDokladu = @RadaOZ
      AND D.CisloSkladu = @Sklad
      AND R.RealizaceOZ = @RealizaceOZ
  IF @@ERROR <> 0 RETURN

  SET @IDDZ = NULL
  EXEC hp_InsertHlavickyOZ_Full @IDDZ OUTPUT, @Sklad, 4, @RadaOZ, @CisloOrg=0
  IF @@ERROR <> 0 OR @IDDZ IS NULL RETURN

  UPDATE TabDokladyZbozi SET
    BlokovaniEditoru = 0,
    CisloZam = ISNULL(@CisloZam, CisloZam),
    CisloZakazky = ISNULL(@CisloZakazky, CisloZakazky),
    StredNaklad = ISNULL(@StredNaklad, StredNaklad)
  WHERE ID = @IDDZ
  IF @@ERROR <> 0 RETURN

  SELECT @OsvobozenaPlneni = OsvobozenaPlneni
  FROM TabDruhDokZbo
  WHERE RadaDokladu = @RadaOZ AND DruhPohybuZbo = 4
  SELECT @VstupniCena = VstupniCena, @Mena = Mena, @Kurz = Kurz, @JednotkaMeny = JednotkaMeny, @KurzEuro = KurzEuro
  FROM TabDokladyZbozi
  WHERE ID = @IDDZ

  DECLARE cPolozky CURSOR LOCAL FORWARD_ONLY STATIC FOR
    SELECT P.ID, P.IDStavSkladu, P.IDVyrCis, P.Mnozstvi, KZ.MJEvidence, CZ.Cislo, Z.CisloZakazky, D.CisloStrediska
    FROM KTabQDPohyby P
      INNER JOIN @Doklady S ON S.ID = P.IDDoklad
      INNER JOIN KTabQDDoklady D ON D.ID = P.IDDoklad
      INNER JOIN TabStavSkladu SS ON SS.ID = P.IDStavSkladu
      INNER JOIN TabKmenZbozi KZ ON KZ.ID = SS.IDKmenZbozi
      LEFT OUTER JOIN TabCisZam CZ ON CZ.ID = D.IDZam
      LEFT OUTER JOIN TabZakazka Z ON Z.ID = D.IDZakazka
    WHERE P.Spotreba = 1
    ORDER BY P.IDDoklad, P.ID
  OPEN cPolozky
  FETCH NEXT FROM cPolozky INTO @IDPohybu, @IDStavSkladu, @IDVyrCis, @Mnozstvi, @MJ, @PolCisloZam, @PolCisloZakazky, @PolStredNaklad
  WHILE @@FETCH_STATUS = 0
  BEGIN
    SET @IDPZ = NULL
    EXEC hp_InsertPolozkyOZ @IDPZ OUTPUT, @IDDZ, 4, 0, @IDStavSkladu, @Mena, @Kurz, @JednotkaMeny, @KurzEuro,
      @SazbaSD=0, @SazbaDPH=0, @ZakazanoDPH=@OsvobozenaPlneni, @VstupniCena=@VstupniCena,
      @PovolitDuplicitu=1, @PovolitBlokovane=1, @Mnozstvi=@Mnozstvi, @VstupniCenaProPrepocet=NULL, @MJ=@MJ
    IF @@ERROR <> 0 OR @IDPZ IS NULL RETURN

    UPDATE TabPohybyZbozi SET
      CisloZam = @PolCisloZam,
      CisloZakazky = @PolCisloZakazky,
      StredNaklad = ISNULL(@PolStredNaklad, StredNaklad)
    WHERE ID = @IDPZ
    IF @@ERROR <> 0 RETURN

    UPDATE KTabQDPohyby SET IDPZ = @IDPZ WHERE ID = @IDPohybu
    IF @@ERROR <> 0 RETURN

    IF @IDVyrCis IS NOT NULL
    BEGIN
      INSERT INTO TabVyrCP(IDPolozkaDokladu, IDVyrCis, Nazev, DatVstup, DatVystup, DatExpirace, Mnozstvi)
        SELECT @IDPZ, VC.ID, VC.nazev2, VC.DatVstup, VC.DatVystup, VC.DatExpirace, @Mnozstvi
        FROM TabVyrCS VC
        WHERE VC.ID = @IDVyrCis
      IF @@ERROR <> 0 RETURN
    END

    FETCH NEXT FROM cPolozky INTO @IDPohybu, @IDStavSkladu, @IDVyrCis, @Mnozstvi, @MJ, @PolCisloZam, @PolCisloZakazky, @PolStredNaklad
  END
  CLOSE cPolozky
  DEALLOCATE cPolozky

  INSERT INTO #TabGenDZVydejeDoSpot(ID, AutoReal) VALUES (@IDDZ, @RealizaceOZ)
  IF @@ERROR <> 0 RETURN

  UPDATE KTabQDDoklady SET IDDZ = @IDDZ WHERE ID IN (SELECT ID FROM @Doklady)
  IF @@ERROR <> 0 RETURN

  EXEC hp_VypCenOZPolozek_IDDokladu @IDDZ, 0
  IF @@ERROR <> 0 RETURN

  UPDATE TabDokladyZbozi SET BlokovaniEditoru = NULL WHERE ID = @IDDZ
  IF @@ERROR <> 0 RETURN

  FETCH NEXT FROM cSkupiny INTO @RadaOZ, @Sklad, @RealizaceOZ, @CisloZam, @CisloZakazky, @StredNaklad
END
CLOSE cSkupiny
DEALLOCATE cSkupiny
)";

}  // namespace

// Slot 0 is the reserved empty record; the delete guard, the realization and the generation follow
// in slots 1 to 3.
const TplgUlozenaProcedura GqdProcedury[4] = {
    {},
    {.Text = kDokladyTriggerBeforeDelete},
    {.Text = kRealizaceDokladu},
    {.Text = kGenerVydejDoSpotreby},
};
