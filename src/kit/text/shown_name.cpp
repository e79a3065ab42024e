/*
 * Copies a name for display one UTF-8 character at a time, spelling control bytes out as hex text;
 * both public functions run this one loop and differ only in what becomes of bytes that form no
 * character.
 */
#include "kit/text/shown_name.h"

#include "kit/text/utf8.h"

namespace kit::text {
namespace {

bool isControl(char32_t code) {
    return code < 0x20 || (code >= 0x7F && code <= 0x9F);
}

std::string shownName(std::string_view name, bool escapeNonUtf8) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (std::size_t at = 0; at < name.size();) {
        char32_t code = 0;
        std::size_t length = utf8CharAt(name, at, code);
        // A byte that is no part of a character stands alone, a C1 control where its value is one.
        const bool alone = length == 0;
        // One byte is still consumed here, so the loop moves on through malformed input.
        if (alone) {
            length = 1;
            code = static_cast<unsigned char>(name[at]);
        }
        const std::string_view bytes = name.substr(at, length);
        at += length;
        if (!isControl(code) && !(alone && escapeNonUtf8)) {
            out += bytes;
            continue;
        }
        // Each byte gets its own escape: U+0085 arrives as the bytes C2 85 and leaves as
        // "\xC2\x85".
        for (const char c : bytes) {
            const auto b = static_cast<unsigned char>(c);
            out += "\\x";
            out += kHex[b >> 4];
            out += kHex[b & 0x0F];
        }
    }
    return out;
}

}  // namespace

std::string terminalName(std::string_view name) {
    return shownName(name, false);
}

std::string boxName(std::string_view name) {
    return shownName(name, true);
}

}  // namespace kit::text
