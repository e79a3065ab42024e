/*
 * Converts names between UTF-8 and a numbered code page through iconv, and upper-cases coded text
 * in place. Both directions copy pure ASCII and page 65001 unchanged; other text needs an encoding
 * name from one shared table.
 */
#include "kitdata/codepage.h"

#include <iconv.h>

#include <cerrno>

#include "kitdata/archive_format.h"

namespace kitdata {
namespace {

const char* IconvName(uint32_t codePage) {
    switch (codePage) {
        case 932:
            return "CP932";
        case 936:
            return "GBK";
        case 949:
            return "CP949";
        case 950:
            return "BIG5";
        case 1252:
            return "CP1252";
        default:
            return nullptr;
    }
}

bool IsAscii(std::string_view s) {
    for (unsigned char c : s)
        if (c >= 0x80) return false;
    return true;
}

bool Convert(std::string_view in, const char* to, const char* from, std::string& out) {
    iconv_t cd = iconv_open(to, from);
    if (cd == iconv_t(-1)) return false;
    // Cleared before the input is read, so the input must not be a view of this same string; a
    // failed conversion leaves it empty.
    out.clear();
    // Sized for a single iconv call: 3 input bytes get 28.
    std::string buf(in.size() * 4 + 16, '\0');
    char* inp = const_cast<char*>(in.data());
    size_t inLeft = in.size();
    char* outp = buf.data();
    size_t outLeft = buf.size();
    size_t r = iconv(cd, &inp, &inLeft, &outp, &outLeft);
    iconv_close(cd);
    if (r == size_t(-1) || inLeft != 0) return false;
    out.assign(buf.data(), buf.size() - outLeft);
    return true;
}

}  // namespace

bool Utf8ToCodePage(std::string_view utf8, uint32_t codePage, std::string& out) {
    if (IsAscii(utf8) || codePage == 65001) {
        out.assign(utf8);
        return true;
    }
    const char* name = IconvName(codePage);
    // A page without an encoding name fails here with the output untouched.
    return name != nullptr && Convert(utf8, name, "UTF-8", out);
}

bool CodePageToUtf8(std::string_view text, uint32_t codePage, std::string& out) {
    if (IsAscii(text) || codePage == 65001) {
        out.assign(text);
        return true;
    }
    const char* name = IconvName(codePage);
    return name != nullptr && Convert(text, "UTF-8", name, out);
}

void UpperCaseCoded(std::string& text, uint32_t codePage) {
    for (size_t i = 0; i < text.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        // A trail byte can lie in a to z: in 932 the pair 83 61 must keep its 61, not become 83
        // 41.
        if (IsLeadByte(codePage, c)) {
            ++i;
        } else if (c >= 'a' && c <= 'z') {
            text[i] = char(c - 'a' + 'A');
        }
    }
}

}  // namespace kitdata
