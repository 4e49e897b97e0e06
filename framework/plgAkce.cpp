// Browse actions: the plug-in's table of editor controllers.
#include "framework/plgAkce.h"

namespace {

// This plug-in offers the host no editor controllers.
const TplgEditorControllerDef GplgEditorControllery[] = {{}};

}  // namespace

std::span<const TplgEditorControllerDef> plgEditorControllery() { return GplgEditorControllery; }
