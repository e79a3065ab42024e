// Names inside archives are in the archive's code page; the program's own strings are UTF-8.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace kitdata {

// Converts a UTF-8 text to the code page (932, 936, 949, 950, 1252 through iconv; 65001 as is). Other code
// pages take plain ASCII only. Returns false when the text cannot be represented.
bool Utf8ToCodePage(std::string_view utf8, uint32_t codePage, std::string& out);
// The reverse; bytes that do not convert give false.
bool CodePageToUtf8(std::string_view text, uint32_t codePage, std::string& out);
// Letters a to z become A to Z; the second byte of a double-byte character is left alone.
void UpperCaseCoded(std::string& text, uint32_t codePage);

}  // namespace kitdata
