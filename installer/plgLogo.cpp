// The maker's logo as a vector picture: an orange tile with a white K beside the maker's name.
#include "installer/plgLogo.h"

namespace {

constexpr std::string_view kLogo =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="260" height="64" viewBox="0 0 260 64">)"
    R"(<rect x="6" y="8" width="48" height="48" rx="10" fill="#f5822b"/>)"
    R"(<path d="M21 19v26M21 33l14-14M25 29l11 16" stroke="#fff" stroke-width="6" stroke-linecap="round")"
    R"( stroke-linejoin="round" fill="none"/>)"
    R"(<text x="66" y="43" font-family="DejaVu Sans, Verdana, sans-serif" font-size="30" font-weight="bold")"
    R"( letter-spacing="2" fill="#3c3c3c">KORVEX</text>)"
    R"(</svg>)";

struct Logo {
  TPicture picture;
  Logo() {
    TGraphic obrazek(u"Korvex", 260, 64);
    obrazek.SetBytes(u"image/svg+xml", std::string(kLogo));
    picture.SetGraphic(&obrazek);
  }
};

}  // namespace

const TPicture& plgLogoVyrobce() {
  static const Logo logo;
  return logo.picture;
}
