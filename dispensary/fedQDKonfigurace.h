// The editor of the dispensary's configuration, the single row (ID 0) of KTabQDKonfigurace: whether
// a new line starts with the bar-code window, and whether opening the lines of a document without
// any starts adding the first one. The host opens it for the plug-in's configuration command; the
// configuration browse offers only editing, so the row is never created or deleted here.
#pragma once

#include "framework/plgEdit_Korvex.h"

class TDBCheckBoxOx;

class TfedQDKonfigurace : public TfrmPlgEditor_Korvex {
 public:
  TfedQDKonfigurace(TComponent* aOwner, const Ostrel& aOstrel, TplgAkcePrehledu* aAkcePrehledu,
                    TDataSource* aDataSource);

  TDBCheckBoxOx* chVyberPolBC;
  TDBCheckBoxOx* chAutoZahPorPrvPol;

 protected:
  void FormCreate() override;
};
