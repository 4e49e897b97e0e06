// Installation and upgrade of the plug-in in the host's database: the installation window and
// its run order.
#pragma once

class Ostrel;

// Opens the installation window modally for the session and returns when it closes. Whether it
// runs unattended is plgAutomatickyRezim's answer.
void plgOtevriInstalaci(const Ostrel& ostrel);
