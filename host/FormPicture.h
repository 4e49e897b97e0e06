// FormPicture: a window as it is at this moment, as one self-contained HTML page faithful to its
// geometry: the frame and caption bar (unless borderless), the client area in its colour, and
// every showing control at its position and size with its caption or text, font, colours, check
// state, disabled and read-only look, selected page, list rows and tree nodes with their icons,
// progress, and what the paint handlers drew. Pictures are embedded as data URIs, so the page
// needs nothing else. The page is exactly the window's outer size.
//
// Whatever the window holds (captions, typed text, font names, picture descriptions) reaches the
// page only as text: escaped for HTML wherever it stands (attributes are quoted with ' and both
// quotes are entities), a font name as a CSS string whose punctuation is escaped, half of a
// surrogate pair as U+FFFD.
#pragma once

#include <string>

#include "sysrt/WindowDriver.h"

// The window's outer size in pixels (the page's size).
struct PictureSize {
  int32_t width = 0;
  int32_t height = 0;
};

// The page of the window (UTF-8 HTML) and its size.
std::string RenderFormPicture(const IFormView& form, PictureSize* size = nullptr);
