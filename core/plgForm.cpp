// The base form: size limits, centring and minimising with the host.
#include "core/plgForm.h"

#include "core/plgMain.h"

// OnShow goes through the virtual FormShow, so a descendant's override runs in its place.
TfrmPlgPredek::TfrmPlgPredek(TComponent* owner) : TForm(owner) {
  SetClientWidth(312);
  SetClientHeight(213);
  SetColor(clBtnFace);
  SetScaled(false);
  OnShow = [this](TObject*) { FormShow(); };
  // When plgMinimalizujAplikaci reports the command as handled, DefaultHandler is skipped; any
  // other system command gets the form's usual processing.
  SetMessageHandler(WM_SYSCOMMAND, [this](TMessage& message) {
    if (!plgMinimalizujAplikaci(*this, message)) DefaultHandler(message);
  });
}

void TfrmPlgPredek::AfterConstruction() {
  if (Constraints().MaxHeight() == 600) Constraints().SetMaxHeight(0);
  if (Constraints().MaxWidth() == 800) Constraints().SetMaxWidth(0);
  TForm::AfterConstruction();
}

void TfrmPlgPredek::FormShow() { plgVycentrujFormular(*this); }
