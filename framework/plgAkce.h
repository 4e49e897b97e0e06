// Browse actions: the classes that serve the host's commands on the plug-in's browses and the
// plug-in's commands on host browses, and the table of editor controllers the host may ask for.
//
// The run creates one action object per command through the class descriptor that the browse or
// external-action definition names (definitions/plgType.h), calls SpustAkci with the command's
// GUID and frees the object again.
#pragma once

#include <span>

#include "ostrel/ComPtr.h"
#include "rtl/String.h"
#include "sysrt/Com.h"

class Ostrel;

// Root of the browse-action classes; the type that class descriptors construct.
class TplgAkcePrehleduBase {
 public:
  virtual ~TplgAkcePrehleduBase() = default;
};

// The framework's browse-action class.
class TplgAkcePrehledu : public TplgAkcePrehleduBase {
 public:
  // Runs the action registered under the GUID; the text returned is for callers that report it.
  virtual String SpustAkci(StringView guid) = 0;
};

// An editor controller the host asks for by the name of one of its forms (command -8): the
// constructor makes the controller for the session and hands back the interface to give the host.
using TplgVytvorController = ComPtr<IUnknown> (*)(const Ostrel& ostrel);
struct TplgEditorControllerDef {
  String FormIdent;
  TplgVytvorController ControllerClass = nullptr;
};

// The plug-in's controllers; index 0 is the empty record, searched from 1.
std::span<const TplgEditorControllerDef> plgEditorControllery();
