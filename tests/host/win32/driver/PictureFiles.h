// PictureFiles: the window driver's tests keep their pictures for a person to look at when
// BRENOL_PICTURES names a folder (as the Linux picture tests do); each test's pictures go into a
// subfolder named after the test.
#pragma once

#include <string>

void KeepPicture(const std::string& name, const std::string& png);
