// The maker's logo: the installation window's own picture, which it shows unless the
// configuration gives a logo of its own (TPluginKonfigBase::PluginLogo). The About window shows
// whatever the installation window shows.
#pragma once

#include "vcl/Graphics.h"

// The logo, a picture of 260 x 64 pixels; one object for the life of the process.
const TPicture& plgLogoVyrobce();
