// The About window: the plug-in's identity, the versions it needs and finds, the installed
// version and the maker's notices.
#pragma once

class Ostrel;

// Shows the About window modally for the session.
void plgOtevriOProgramu(const Ostrel& ostrel);
