// sqIcons: the icon table, the aliases and the image list of the icon set.
#include "framework/sqIcons.h"

#include <algorithm>

// Builds the table once, as a function-local static, and returns it by reference, so every caller
// shares one vector. Each entry pairs a resource name of the host's executable with the
// TImageIndexes slot that takes the picture's index.
const std::vector<TplgIkonaSady>& plgIkonySady() {
  // The 158 entries follow the loading order, not the field order of TImageIndexes. For example,
  // X_NASTAV (iiSettings) comes after X_REFRESH but before X_PRINT, while MAINICON (iiOstrel)
  // comes first. Slots that appear only in plgAliasyIkon, such as iiRel11, have no entry here.
  static const std::vector<TplgIkonaSady> ikony = {
      {u"MAINICON", &TImageIndexes::iiOstrel},
      {u"X_CHECKGRAY", &TImageIndexes::iiCheckGray},
      {u"X_NOTCHECKED", &TImageIndexes::iiNotChecked},
      {u"X_CHECKED", &TImageIndexes::iiChecked},
      {u"X_USER", &TImageIndexes::iiUser},
      {u"X_USERS", &TImageIndexes::iiUsers},
      {u"X_REFRESH", &TImageIndexes::iiRefresh},
      {u"X_NASTAV", &TImageIndexes::iiSettings},
      {u"X_PRINT", &TImageIndexes::iiPrint},
      {u"X_PREVIEW", &TImageIndexes::iiPreview},
      {u"X__VYKRICNIK", &TImageIndexes::iiExclamation},
      {u"X_INFO", &TImageIndexes::iiInfo},
      {u"X_FAVORITES", &TImageIndexes::iiFavorites},
      {u"X_TREEHIDE", &TImageIndexes::iiTreeHide},
      {u"X_TREESHOW", &TImageIndexes::iiTreeShow},
      {u"X_NEWWINDOW", &TImageIndexes::iiNewWindow},
      {u"X_NEW", &TImageIndexes::iiNew},
      {u"X_EDIT", &TImageIndexes::iiEdit},
      {u"X_DELETE", &TImageIndexes::iiDelete},
      {u"X_PRENOS", &TImageIndexes::iiPrenos},
      {u"X_PRENOSMULTI", &TImageIndexes::iiPrenosMulti},
      {u"X_FOLDER", &TImageIndexes::iiFolder},
      {u"X_FOLDER1", &TImageIndexes::iiFolder1},
      {u"X_FOLDER2", &TImageIndexes::iiFolder2},
      {u"X_FOLDER3", &TImageIndexes::iiFolder3},
      {u"X_FOLDERS", &TImageIndexes::iiFolders},
      {u"X_SERVER", &TImageIndexes::iiServer},
      {u"X_DATABASE", &TImageIndexes::iiDatabase},
      {u"X_SOUDEK", &TImageIndexes::iiSoudek},
      {u"X_DATABASESEDA", &TImageIndexes::iiDatabaseSeda},
      {u"X_FONTSIZE", &TImageIndexes::iiFontSize},
      {u"X_SPECIAL", &TImageIndexes::iiSpecial},
      {u"X_SCREEN", &TImageIndexes::iiScreen},
      {u"X_CALENDAR", &TImageIndexes::iiCalendar},
      {u"X_FILTRON", &TImageIndexes::iiFiltrOn},
      {u"X_FILTROFF", &TImageIndexes::iiFiltrOff},
      {u"X_ASC", &TImageIndexes::iiASC},
      {u"X_DESC", &TImageIndexes::iiDESC},
      {u"X_FOLDERDOC", &TImageIndexes::iiFolderDoc},
      {u"X_SKLADY", &TImageIndexes::iiSklady},
      {u"X_TIMER", &TImageIndexes::iiTimer},
      {u"X_TABULKA", &TImageIndexes::iiTabulka},
      {u"X_TABULKY", &TImageIndexes::iiTabulky},
      {u"X_ATRIBUT", &TImageIndexes::iiAtribut},
      {u"X_STOREDPROC", &TImageIndexes::iiStoredProc},
      {u"X_TRIGGER", &TImageIndexes::iiTrigger},
      {u"X_CHANGE", &TImageIndexes::iiChange},
      {u"X_DBCHANGE", &TImageIndexes::iiDBChange},
      {u"X_HELP", &TImageIndexes::iiHelp},
      {u"X_LOCK", &TImageIndexes::iiLock},
      {u"X_MONITOR", &TImageIndexes::iiMonitor},
      {u"X_GENHTML", &TImageIndexes::iiGenHTML},
      {u"X_DBPRIOR", &TImageIndexes::iiDBPrior},
      {u"X_DBNEXT", &TImageIndexes::iiDBNext},
      {u"X_TRIDENI", &TImageIndexes::iiTrideni},
      {u"X_EXCEL", &TImageIndexes::iiExcel},
      {u"X_WORD", &TImageIndexes::iiWord},
      {u"X_SYSTEM", &TImageIndexes::iiSystem},
      {u"X_SYSTEMFAVORITES", &TImageIndexes::iiSystemFavorites},
      {u"X_NEWWINDOWSYSTEM", &TImageIndexes::iiNewWindowSystem},
      {u"X_EMPTY", &TImageIndexes::iiEmpty},
      {u"X_INFOFOLDER", &TImageIndexes::iiInfoFolder},
      {u"X_SQLSERVERRUN", &TImageIndexes::iiSQLServerRun},
      {u"X_REPORTBUILDER", &TImageIndexes::iiReportBuilder},
      {u"X_GLOBUS", &TImageIndexes::iiGlobus},
      {u"X_IMPORT", &TImageIndexes::iiImport},
      {u"X_CHAR", &TImageIndexes::iiChar},
      {u"X_INTEGER", &TImageIndexes::iiInteger},
      {u"X_NUMERIC", &TImageIndexes::iiNumeric},
      {u"X_BACKUP", &TImageIndexes::iiBackup},
      {u"X_KRIZ", &TImageIndexes::iiChyba},
      {u"X_OK", &TImageIndexes::iiOK},
      {u"X_AGON", &TImageIndexes::iiAgentOn},
      {u"X_AGOFF", &TImageIndexes::iiAgentOff},
      {u"X_ZAMEK", &TImageIndexes::iiZamek},
      {u"X_KONTAKTY", &TImageIndexes::iiKontakty},
      {u"X_OUTLOOK", &TImageIndexes::iiOutlook},
      {u"X_DISK", &TImageIndexes::iiDisk},
      {u"X_WEB", &TImageIndexes::iiWeb},
      {u"X_CALC", &TImageIndexes::iiCalc},
      {u"X_POPUPMENU", &TImageIndexes::iiPopupMenu},
      {u"X_ECOMMERCE", &TImageIndexes::iiE_Commerce},
      {u"X_PREVOD1", &TImageIndexes::iiPrevod1},
      {u"X_PREVOD2", &TImageIndexes::iiPrevod2},
      {u"X_PREVOD3", &TImageIndexes::iiPrevod3},
      {u"X_PREVOD4", &TImageIndexes::iiPrevod4},
      {u"X_VYBER", &TImageIndexes::iiVyber},
      {u"X_GEN", &TImageIndexes::iiGen},
      {u"X_OPAKOVANA", &TImageIndexes::iiOpakovana},
      {u"X_OPEN", &TImageIndexes::iiOpen},
      {u"X_SESTAVY", &TImageIndexes::iiSestavy},
      {u"X_WIZARD", &TImageIndexes::iiWizard},
      {u"X_XSL", &TImageIndexes::iiXSL},
      {u"X_DBMAINT", &TImageIndexes::iiDbMaintenance},
      {u"X_SEND", &TImageIndexes::iiSend},
      {u"X_SUMA", &TImageIndexes::iiSuma},
      {u"X_TEL", &TImageIndexes::iiTelefon},
      {u"X_DATABASEEXT", &TImageIndexes::iiDatabaseExt},
      {u"X_PLUS", &TImageIndexes::iiPlus},
      {u"X_MINUS", &TImageIndexes::iiMinus},
      {u"X_OOOCALC", &TImageIndexes::iiOOo_Calc},
      {u"X_DEVEXPRESS", &TImageIndexes::iiDevExpress},
      {u"X_SAVE", &TImageIndexes::iiSave},
      {u"X_GRAF", &TImageIndexes::iiGraf},
      {u"X_BARVENI", &TImageIndexes::iiBarveni},
      {u"X_OBRAZEK", &TImageIndexes::iiObrazek},
      {u"X_FOLDEREXT", &TImageIndexes::iiFolderExt},
      {u"X_KONTINGENCNI_TABULKA", &TImageIndexes::iiKontingencniTabulka},
      {u"X_MASTER_DETAIL", &TImageIndexes::iiMasterDetail},
      {u"X_SDAC", &TImageIndexes::iiSDAC},
      {u"X_EUREKALOG", &TImageIndexes::iiEurekaLog},
      {u"X_PDFBLACKBOX", &TImageIndexes::iiPDFBlackBox},
      {u"X_GNOSTICE", &TImageIndexes::iiGnostice},
      {u"X_ZAMEKVELKY", &TImageIndexes::iiZamekVelky},
      {u"X_RETEZ", &TImageIndexes::iiRetez},
      {u"X_SKUPINA", &TImageIndexes::iiSkupina},
      {u"X_LAYOUTGROUP", &TImageIndexes::iiLayoutGroup},
      {u"X_OSTRELEASY", &TImageIndexes::iiOstrelEasy},
      {u"X_PREHLEDY", &TImageIndexes::iiPrehledy},
      {u"X_WORKFLOW", &TImageIndexes::iiWorkflow},
      {u"X_STAVDOKLADU0", &TImageIndexes::iiStavDokladu0},
      {u"X_STAVDOKLADU1", &TImageIndexes::iiStavDokladu1},
      {u"X_STAVDOKLADU2", &TImageIndexes::iiStavDokladu2},
      {u"X_STAVDOKLADU3", &TImageIndexes::iiStavDokladu3},
      {u"X_STAVDOKLADU4", &TImageIndexes::iiStavDokladu4},
      {u"X_STAVDOKLADU5", &TImageIndexes::iiStavDokladu5},
      {u"X_STAVDOKLADU6", &TImageIndexes::iiStavDokladu6},
      {u"X_STAVDOKLADU7", &TImageIndexes::iiStavDokladu7},
      {u"X_VIZOREK", &TImageIndexes::iiVizorek},
      {u"X_LAYOUT", &TImageIndexes::iiLayout},
      {u"X_RSS", &TImageIndexes::iiRSS},
      {u"X_BACK", &TImageIndexes::iiBack},
      {u"X_TEECHART", &TImageIndexes::iiTeeChart},
      {u"X_STAVDOKLADU8", &TImageIndexes::iiStavDokladu8},
      {u"X_STAVDOKLADU9", &TImageIndexes::iiStavDokladu9},
      {u"X_STAVDOKLADU10", &TImageIndexes::iiStavDokladu10},
      {u"X_STAVDOKLADU11", &TImageIndexes::iiStavDokladu11},
      {u"X_STAVDOKLADU12", &TImageIndexes::iiStavDokladu12},
      {u"X_STAVDOKLADU13", &TImageIndexes::iiStavDokladu13},
      {u"X_ADDALL", &TImageIndexes::iiAddAll},
      {u"X_ADDSEL", &TImageIndexes::iiAddSel},
      {u"X_DELALL", &TImageIndexes::iiDelAll},
      {u"X_DELSEL", &TImageIndexes::iiDelSel},
      {u"X_MOVEUP", &TImageIndexes::iiMoveUp},
      {u"X_MOVEDOWN", &TImageIndexes::iiMoveDown},
      {u"X_FIND", &TImageIndexes::iiFind},
      {u"X_QRCODE", &TImageIndexes::iiQRCode},
      {u"X_CODE", &TImageIndexes::iiCode},
      {u"X_INTERNET", &TImageIndexes::iiInternet},
      {u"X_FILLCOLOR", &TImageIndexes::iiFillColor},
      {u"X_TYPOGRAPHY", &TImageIndexes::iiTypography},
      {u"X_TEXTCOLOR", &TImageIndexes::iiTextColor},
      {u"X_SUPERSCRIPT", &TImageIndexes::iiSuperScript},
      {u"X_SUBSCRIPT", &TImageIndexes::iiSubScript},
      {u"X_STRIKETHROUGH", &TImageIndexes::iiStrikeThrough},
      {u"X_UNDERLINE", &TImageIndexes::iiUnderline},
      {u"X_ITALIC", &TImageIndexes::iiItalic},
      {u"X_BOLD", &TImageIndexes::iiBold},
  };
  return ikony;
}

// Gives the slots that have no picture of their own the index of another slot, in the order
// listed. The order matters. The second entry fills iiOstrelStore from iiWeb, and the
// second-to-last entry reads iiOstrelStore to fill iiOstrelStoreWhite. Moving that entry above the
// second one would copy -1, or whatever iiOstrelStore held before.
const std::vector<std::pair<int32_t TImageIndexes::*, int32_t TImageIndexes::*>>& plgAliasyIkon() {
  // Every source slot except iiOstrelStore is loaded by plgIkonySady. One source can serve several
  // aliases: iiSestavy is copied into both iiUlozenaNastaveni and iiSestavyWhite.
  static const std::vector<std::pair<int32_t TImageIndexes::*, int32_t TImageIndexes::*>> aliasy = {
      {&TImageIndexes::iiUlozenaNastaveni, &TImageIndexes::iiSestavy},
      {&TImageIndexes::iiOstrelStore, &TImageIndexes::iiWeb},
      {&TImageIndexes::iiTreeHideWhite, &TImageIndexes::iiTreeHide},
      {&TImageIndexes::iiTreeShowWhite, &TImageIndexes::iiTreeShow},
      {&TImageIndexes::iiMainTab, &TImageIndexes::iiFolder1},
      {&TImageIndexes::iiRel11, &TImageIndexes::iiFolder3},
      {&TImageIndexes::iiRel1N, &TImageIndexes::iiFolders},
      {&TImageIndexes::iiGroupAtr, &TImageIndexes::iiSkupina},
      {&TImageIndexes::iiRole, &TImageIndexes::iiUsers},
      {&TImageIndexes::iiNewWindowWhite, &TImageIndexes::iiNewWindow},
      {&TImageIndexes::iiSpecialWhite, &TImageIndexes::iiSpecial},
      {&TImageIndexes::iiUserWhite, &TImageIndexes::iiUser},
      {&TImageIndexes::iiInfoWhite, &TImageIndexes::iiInfo},
      {&TImageIndexes::iiDatabaseWhite, &TImageIndexes::iiDatabase},
      {&TImageIndexes::iiKontingencniTabulkaWhite, &TImageIndexes::iiKontingencniTabulka},
      {&TImageIndexes::iiGrafWhite, &TImageIndexes::iiGraf},
      {&TImageIndexes::iiTeeChartWhite, &TImageIndexes::iiTeeChart},
      {&TImageIndexes::iiMasterDetailWhite, &TImageIndexes::iiMasterDetail},
      {&TImageIndexes::iiSestavyWhite, &TImageIndexes::iiSestavy},
      {&TImageIndexes::iiTelefonWhite, &TImageIndexes::iiTelefon},
      {&TImageIndexes::iiFolderWhite, &TImageIndexes::iiFolder},
      {&TImageIndexes::iiSystemWhite, &TImageIndexes::iiSystem},
      {&TImageIndexes::iiSoudekWhite, &TImageIndexes::iiSoudek},
      {&TImageIndexes::iiFolderDocWhite, &TImageIndexes::iiFolderDoc},
      {&TImageIndexes::iiGlobusWhite, &TImageIndexes::iiGlobus},
      {&TImageIndexes::iiWizardWhite, &TImageIndexes::iiWizard},
      {&TImageIndexes::iiSettingsWhite, &TImageIndexes::iiSettings},
      {&TImageIndexes::iiOstrelStoreWhite, &TImageIndexes::iiOstrelStore},
      {&TImageIndexes::iiRefreshWhite, &TImageIndexes::iiRefresh},
      {&TImageIndexes::iiSendWhite, &TImageIndexes::iiSend},
  };
  return aliasy;
}

// Each list is one size of the set; the sizes are kept apart so that a shared index means the same
// icon in every list.
TImageListOx::TImageListOx(TComponent* owner) : TImageList(owner) {
  // Uses 32-bit colour depth for every picture of the list.
  SetColorDepth(TColorDepth::cd32Bit);
  // The list grows by the full count of slots at a time, so a whole set fits in the first
  // allocation.
  SetAllocBy(kPocetIndexuIkon);
}

// Width and height are always equal. Setting them empties the list, so the size must be set before
// any icon is added.
void TImageListOx::NastavRozmer(int32_t rozmer) { SetSize(rozmer, rozmer); }

// Loads the icon at the smallest standard size not below this list's width, adds it and returns
// its index. On any failure it undoes the same icon in the other lists.
int TImageListOx::AddIcon_Ox(TIcon& AIcon, const std::vector<TImageList*>& AImgLists) {
  // Stays -1 if anything throws before AddIcon returns.
  int index = -1;
  try {
    // Finds the first standard size at least as wide as the list. For a width of 20 it finds 24,
    // for 32 it finds 32, and for 64 it finds none, so the icon's handle is created at its current
    // size and the loop below does not run.
    const auto* prvni = std::find_if(kStandardniVelikostiIkon.begin(), kStandardniVelikostiIkon.end(),
                                     [this](int32_t v) { return v >= Width(); });
    // Ask for each standard size from the first that fits until the icon gives a picture wide
    // enough; a list wider than every standard size takes the icon as it is.
    if (prvni == kStandardniVelikostiIkon.end()) AIcon.HandleNeeded();
    // Tries each size from the one found upward. A list 20 wide asks for 24 first; if the icon
    // then reports a width of 24, the loop stops. Otherwise it goes on to 32 and 48. If no size is
    // wide enough, the picture from the last size tried is added.
    for (const auto* v = prvni; v != kStandardniVelikostiIkon.end(); ++v) {
      // Releases the current handle so that HandleNeeded creates a new one at the size set next,
      // instead of keeping the picture of the previous size.
      AIcon.ReleaseHandle();
      AIcon.SetSize(*v, *v);
      AIcon.HandleNeeded();
      // Stops at the first picture at least as wide as the list, so the list never scales a
      // narrower picture up when a wider one was found.
      if (AIcon.Width() >= Width()) break;
    }
    // AddIcon answers the new picture's index in this list.
    index = AddIcon(AIcon);
  } catch (const Exception&) {
    // An exception from the icon or the list is not passed on; the caller only sees -1.
    index = -1;
  }
  // This list added nothing. The lists given took this icon earlier, so removing each one's last
  // picture brings them back to this list's count and keeps one index valid in all of them.
  if (index == -1) {
    // The count check skips empty lists, so Delete is never called with -1.
    for (TImageList* seznam : AImgLists)
      if (seznam->Count() > 0) seznam->Delete(seznam->Count() - 1);
  }
  return index;
}
