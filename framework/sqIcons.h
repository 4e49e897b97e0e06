// sqIcons: the named indexes of the host's icon set and the image list that holds its pictures.
//
// TImageIndexes has 776 slots of 32-bit indexes, valid in the 16-, 24- and 32-pixel lists of the
// global data module alike; -1 means the set has no such picture. Windows always go through a
// slot, never through a fixed index. The slots this system knows by name come first, in the
// record's order (iiOstrel, iiRefresh, iiSettings, iiPrint, then the others); the reserved ones
// keep the record's size and the places of the slots after them.
//
// TImageListOx is the list of one size, with 32-bit colour, whose width and height are set
// together. AddIcon_Ox makes the icon give a picture of at least the list's size before adding
// it; when that fails it deletes the last picture of each list given, which then hold as many
// pictures as before, so the three lists keep equal counts and shared indexes.
#pragma once

#include <array>
#include <cstdint>
#include <utility>
#include <vector>

#include "rtl/String.h"
#include "vcl/ImgList.h"

struct TImageIndexes {
  int32_t iiOstrel = -1;
  int32_t iiRefresh = -1;
  int32_t iiSettings = -1;
  int32_t iiPrint = -1;
  int32_t iiCheckGray = -1;
  int32_t iiNotChecked = -1;
  int32_t iiChecked = -1;
  int32_t iiUser = -1;
  int32_t iiUsers = -1;
  int32_t iiPreview = -1;
  int32_t iiExclamation = -1;
  int32_t iiInfo = -1;
  int32_t iiFavorites = -1;
  int32_t iiTreeHide = -1;
  int32_t iiTreeShow = -1;
  int32_t iiNewWindow = -1;
  int32_t iiNew = -1;
  int32_t iiEdit = -1;
  int32_t iiDelete = -1;
  int32_t iiPrenos = -1;
  int32_t iiPrenosMulti = -1;
  int32_t iiFolder = -1;
  int32_t iiFolder1 = -1;
  int32_t iiFolder2 = -1;
  int32_t iiFolder3 = -1;
  int32_t iiFolders = -1;
  int32_t iiServer = -1;
  int32_t iiDatabase = -1;
  int32_t iiSoudek = -1;
  int32_t iiDatabaseSeda = -1;
  int32_t iiFontSize = -1;
  int32_t iiSpecial = -1;
  int32_t iiScreen = -1;
  int32_t iiCalendar = -1;
  int32_t iiFiltrOn = -1;
  int32_t iiFiltrOff = -1;
  int32_t iiASC = -1;
  int32_t iiDESC = -1;
  int32_t iiFolderDoc = -1;
  int32_t iiSklady = -1;
  int32_t iiTimer = -1;
  int32_t iiTabulka = -1;
  int32_t iiTabulky = -1;
  int32_t iiAtribut = -1;
  int32_t iiStoredProc = -1;
  int32_t iiTrigger = -1;
  int32_t iiChange = -1;
  int32_t iiDBChange = -1;
  int32_t iiHelp = -1;
  int32_t iiLock = -1;
  int32_t iiMonitor = -1;
  int32_t iiGenHTML = -1;
  int32_t iiDBPrior = -1;
  int32_t iiDBNext = -1;
  int32_t iiTrideni = -1;
  int32_t iiExcel = -1;
  int32_t iiWord = -1;
  int32_t iiSystem = -1;
  int32_t iiSystemFavorites = -1;
  int32_t iiNewWindowSystem = -1;
  int32_t iiEmpty = -1;
  int32_t iiInfoFolder = -1;
  int32_t iiSQLServerRun = -1;
  int32_t iiReportBuilder = -1;
  int32_t iiGlobus = -1;
  int32_t iiImport = -1;
  int32_t iiChar = -1;
  int32_t iiInteger = -1;
  int32_t iiNumeric = -1;
  int32_t iiBackup = -1;
  int32_t iiChyba = -1;
  int32_t iiOK = -1;
  int32_t iiAgentOn = -1;
  int32_t iiAgentOff = -1;
  int32_t iiZamek = -1;
  int32_t iiKontakty = -1;
  int32_t iiOutlook = -1;
  int32_t iiDisk = -1;
  int32_t iiWeb = -1;
  int32_t iiCalc = -1;
  int32_t iiPopupMenu = -1;
  int32_t iiE_Commerce = -1;
  int32_t iiPrevod1 = -1;
  int32_t iiPrevod2 = -1;
  int32_t iiPrevod3 = -1;
  int32_t iiPrevod4 = -1;
  int32_t iiVyber = -1;
  int32_t iiGen = -1;
  int32_t iiOpakovana = -1;
  int32_t iiOpen = -1;
  int32_t iiSestavy = -1;
  int32_t iiWizard = -1;
  int32_t iiXSL = -1;
  int32_t iiDbMaintenance = -1;
  int32_t iiSend = -1;
  int32_t iiSuma = -1;
  int32_t iiTelefon = -1;
  int32_t iiDatabaseExt = -1;
  int32_t iiPlus = -1;
  int32_t iiMinus = -1;
  int32_t iiOOo_Calc = -1;
  int32_t iiDevExpress = -1;
  int32_t iiSave = -1;
  int32_t iiGraf = -1;
  int32_t iiBarveni = -1;
  int32_t iiObrazek = -1;
  int32_t iiFolderExt = -1;
  int32_t iiKontingencniTabulka = -1;
  int32_t iiMasterDetail = -1;
  int32_t iiSDAC = -1;
  int32_t iiEurekaLog = -1;
  int32_t iiPDFBlackBox = -1;
  int32_t iiGnostice = -1;
  int32_t iiZamekVelky = -1;
  int32_t iiRetez = -1;
  int32_t iiSkupina = -1;
  int32_t iiLayoutGroup = -1;
  int32_t iiOstrelEasy = -1;
  int32_t iiPrehledy = -1;
  int32_t iiWorkflow = -1;
  int32_t iiStavDokladu0 = -1;
  int32_t iiStavDokladu1 = -1;
  int32_t iiStavDokladu2 = -1;
  int32_t iiStavDokladu3 = -1;
  int32_t iiStavDokladu4 = -1;
  int32_t iiStavDokladu5 = -1;
  int32_t iiStavDokladu6 = -1;
  int32_t iiStavDokladu7 = -1;
  int32_t iiVizorek = -1;
  int32_t iiLayout = -1;
  int32_t iiRSS = -1;
  int32_t iiBack = -1;
  int32_t iiTeeChart = -1;
  int32_t iiStavDokladu8 = -1;
  int32_t iiStavDokladu9 = -1;
  int32_t iiStavDokladu10 = -1;
  int32_t iiStavDokladu11 = -1;
  int32_t iiStavDokladu12 = -1;
  int32_t iiStavDokladu13 = -1;
  int32_t iiAddAll = -1;
  int32_t iiAddSel = -1;
  int32_t iiDelAll = -1;
  int32_t iiDelSel = -1;
  int32_t iiMoveUp = -1;
  int32_t iiMoveDown = -1;
  int32_t iiFind = -1;
  int32_t iiQRCode = -1;
  int32_t iiCode = -1;
  int32_t iiInternet = -1;
  int32_t iiFillColor = -1;
  int32_t iiTypography = -1;
  int32_t iiTextColor = -1;
  int32_t iiSuperScript = -1;
  int32_t iiSubScript = -1;
  int32_t iiStrikeThrough = -1;
  int32_t iiUnderline = -1;
  int32_t iiItalic = -1;
  int32_t iiBold = -1;
  int32_t iiUlozenaNastaveni = -1;
  int32_t iiOstrelStore = -1;
  int32_t iiTreeHideWhite = -1;
  int32_t iiTreeShowWhite = -1;
  int32_t iiMainTab = -1;
  int32_t iiRel11 = -1;
  int32_t iiRel1N = -1;
  int32_t iiGroupAtr = -1;
  int32_t iiRole = -1;
  int32_t iiNewWindowWhite = -1;
  int32_t iiSpecialWhite = -1;
  int32_t iiUserWhite = -1;
  int32_t iiInfoWhite = -1;
  int32_t iiDatabaseWhite = -1;
  int32_t iiKontingencniTabulkaWhite = -1;
  int32_t iiGrafWhite = -1;
  int32_t iiTeeChartWhite = -1;
  int32_t iiMasterDetailWhite = -1;
  int32_t iiSestavyWhite = -1;
  int32_t iiTelefonWhite = -1;
  int32_t iiFolderWhite = -1;
  int32_t iiSystemWhite = -1;
  int32_t iiSoudekWhite = -1;
  int32_t iiFolderDocWhite = -1;
  int32_t iiGlobusWhite = -1;
  int32_t iiWizardWhite = -1;
  int32_t iiSettingsWhite = -1;
  int32_t iiOstrelStoreWhite = -1;
  int32_t iiRefreshWhite = -1;
  int32_t iiSendWhite = -1;
  // The slots of the record that this system does not name.
  std::array<int32_t, 588> Reserved = Unset<588>();

  template <size_t N>
  static constexpr std::array<int32_t, N> Unset() {
    std::array<int32_t, N> slots{};
    slots.fill(-1);
    return slots;
  }
};
inline constexpr int kPocetIndexuIkon = 776;
static_assert(sizeof(TImageIndexes) == kPocetIndexuIkon * sizeof(int32_t));

// One icon of the set: its resource name in the host's executable and its slot.
struct TplgIkonaSady {
  StringView Nazev;
  int32_t TImageIndexes::*Slot;
};
// The 158 icons in loading order.
const std::vector<TplgIkonaSady>& plgIkonySady();
// The aliases in copying order: the first slot takes the second's index.
const std::vector<std::pair<int32_t TImageIndexes::*, int32_t TImageIndexes::*>>& plgAliasyIkon();

// The standard icon sizes, in the order they are tried.
inline constexpr std::array<int32_t, 4> kStandardniVelikostiIkon = {16, 24, 32, 48};

class TImageListOx : public TImageList {
 public:
  explicit TImageListOx(TComponent* owner);
  // Sets the width and the height together (which empties the list).
  void NastavRozmer(int32_t rozmer);
  // Adds the icon at this list's size; the new picture's index, or -1 when the icon gives no
  // picture of at least this size or adding fails, in which case the last picture of each of
  // AImgLists (the lists that took the same icon before) is deleted.
  int AddIcon_Ox(TIcon& AIcon, const std::vector<TImageList*>& AImgLists);
};
