// Base64: bytes as the text of RFC 4648's standard alphabet with "=" padding, the form SOAP gives
// byte arrays and data addresses give pictures.
//
// Encoding never fails. Decoding takes exactly that form, with white space (blanks, tabs, line
// breaks) anywhere ignored, as XML may wrap it; anything else (a letter outside the alphabet, a
// missing or misplaced "=", a length that is not a whole number of four-character groups) gives
// nullopt, never a guess.
#pragma once

#include <optional>
#include <string>
#include <string_view>

std::string EncodeBase64(std::string_view bytes);
std::optional<std::string> DecodeBase64(std::string_view text);
