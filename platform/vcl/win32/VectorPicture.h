// VectorPicture: the small SVG pictures the forms carry (the maker's logo), drawn with GDI, since
// the system's imaging component reads no SVG. The subset is what such a picture uses: `rect`
// (with rounded corners), `path` drawn as a stroke of straight segments (M, L, H, V, Z, absolute
// or relative), `text`, with solid colours, a viewBox scaled to the asked size. Anything else in
// the picture is left out.
#pragma once

#include <cstdint>
#include <string>

#include "vcl/win32/SystemHeaders.h"

namespace win32driver {

// Whether the bytes are an SVG document (an XML document whose root is `svg`).
bool IsVectorPicture(const std::string& bytes);
// A 32-bit bitmap with premultiplied alpha of the picture at `width` x `height` (the picture's
// own size when either is 0); null when it is no SVG document or has no size.
HBITMAP DrawVectorPicture(const std::string& bytes, int32_t width, int32_t height);

}  // namespace win32driver
