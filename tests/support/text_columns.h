// How wide a line of text shows in a fixed-width font, as a terminal or a message box lays it out.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// The columns a line of UTF-8 text takes: East Asian wide and fullwidth characters (CJK ideographs, kana,
// hangul, the fullwidth forms such as "（）、。～") count two, every other character one.
int textColumns(std::string_view utf8);

// The lines of a text, without their line ends; a line end at the text's end starts no further line.
std::vector<std::string> linesOf(std::string_view text);

// Whether a text holds a byte a terminal takes for a control, a line end apart: C0, DEL, or 0x80 to 0x9F
// (a lone C1 byte, or the second byte of U+0080 to U+009F).
bool holdsControlBytes(std::string_view text);
