#include "support/text_columns.h"

#include <cstdint>

namespace {

// The East Asian Width classes W and F, in the blocks a game's texts may hold.
bool isWide(std::uint32_t c) {
    return (c >= 0x1100 && c <= 0x115F) ||  // hangul jamo
           (c >= 0x2E80 && c <= 0x303E) ||  // CJK radicals, symbols and punctuation ("、。")
           (c >= 0x3041 && c <= 0x33FF) ||  // kana, bopomofo, CJK strokes, enclosed and compatibility forms
           (c >= 0x3400 && c <= 0x4DBF) ||  // CJK extension A
           (c >= 0x4E00 && c <= 0x9FFF) ||  // CJK unified ideographs
           (c >= 0xA000 && c <= 0xA4CF) ||  // Yi
           (c >= 0xAC00 && c <= 0xD7A3) ||  // hangul syllables
           (c >= 0xF900 && c <= 0xFAFF) ||  // CJK compatibility ideographs
           (c >= 0xFE10 && c <= 0xFE19) ||  // vertical forms
           (c >= 0xFE30 && c <= 0xFE6F) ||  // CJK compatibility forms, small form variants
           (c >= 0xFF01 && c <= 0xFF60) ||  // fullwidth forms ("（）～")
           (c >= 0xFFE0 && c <= 0xFFE6) ||  // fullwidth signs
           (c >= 0x20000 && c <= 0x3FFFD);  // CJK extensions B and later
}

}  // namespace

int textColumns(std::string_view utf8) {
    int columns = 0;
    for (std::size_t i = 0; i < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        const int length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
        std::uint32_t c = length == 1 ? lead : lead & (0x7F >> length);
        for (int k = 1; k < length && i + k < utf8.size(); ++k)
            c = (c << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
        columns += isWide(c) ? 2 : 1;
        i += static_cast<std::size_t>(length);
    }
    return columns;
}

std::vector<std::string> linesOf(std::string_view text) {
    std::vector<std::string> lines;
    for (std::size_t start = 0; start < text.size();) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        lines.emplace_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

bool holdsControlBytes(std::string_view text) {
    for (const char c : text) {
        const auto b = static_cast<unsigned char>(c);
        if ((b < 0x20 && b != '\n') || (b >= 0x7F && b <= 0x9F)) return true;
    }
    return false;
}
