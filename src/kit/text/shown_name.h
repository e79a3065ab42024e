// A name from outside the game (a file's or a folder's found on disk or named by the data, an archive's
// entry) as the game and its tools write it: one spelling for the terminal, whatever the name holds.
#pragma once

#include <string>
#include <string_view>

namespace kit::text {

// The name as the terminal gets it: its own bytes, but each control byte written "\xNN" (upper-case hex) —
// C0 and DEL, and C1 whether as a UTF-8 character (U+0080 to U+009F, both its bytes) or as a lone byte, which
// an 8-bit terminal takes for the control itself (0x9B is CSI). Else a name could set the terminal's title
// and colours, clear its screen or break its line in two. Other bytes that are no UTF-8 stay as they are: a
// terminal in another encoding shows them right.
std::string terminalName(std::string_view name);
// The name as a message box gets it: so too, and each byte that is no part of a UTF-8 character written
// "\xNN" as well, which the box would drop ("\xE9t\xE9.png" for the Latin-1 "été.png", not "t.png").
std::string boxName(std::string_view name);

}  // namespace kit::text
