// Class references of the framework's own classes that definitions name: the descriptors through
// which a definition's DMAkceClass or EditorClass reaches a class (plgType.h).
//
// A descriptor lives as long as the process and is constant-initialised, so definitions may
// point at it from anywhere. Its constructors are the class's own: the unit that implements the
// class fills them in here, and nothing in the definitions changes when it does.
#pragma once

#include "definitions/plgType.h"

// The generic browse-action class: new, edit and delete of a plug-in browse's records.
extern const TplgTridaAkci TridaTplgAkcePrehledu;

// The framework's record editor (OK/Storno, hooks, navigation, window bounds) and the maker's
// editor with code-list bindings; a browse whose records need no more than their data-aware
// controls may name either.
extern const TplgTridaEditoru TridaTfrmPlgEditor;
extern const TplgTridaEditoru TridaTfrmPlgEditor_Korvex;
