// The kit's on-screen log: the lines the game prints through PrintScreenLog ("W3 file not found", why a
// replay cannot be played), kept for the window to show over the picture. Each line stays a few seconds;
// only the latest few are kept. The same lines go to the terminal too, a repeated one counted (TerminalLog).
// Times are the kit's millisecond clock (31 bits, wrapping).
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kit {

class ScreenLog {
  public:
    static constexpr int kShownMs = 6000;
    static constexpr std::size_t kMaxLines = 6;

    // Adds each line of `text` (split at its line ends; empty lines are left out) at time nowMs.
    void add(std::string_view text, int nowMs);
    // The lines still shown at nowMs, oldest first; lines whose time is over are dropped.
    std::vector<std::string> shown(int nowMs);
    bool empty() const { return lines_.empty(); }

  private:
    struct Line {
        std::string text;
        int addedMs;
    };
    std::deque<Line> lines_;
};

// The on-screen log's copy on the terminal. A save file that cannot be read is read, and its line printed, at
// every move and draw of a screen: sixty identical lines a second would bury everything else the terminal
// says. So a line that repeats the one before it is printed once, and how many more times it came follows as
// "<line> (N more times)": when a different line comes, at the kit's end (flush), and while it goes on, a
// second after the line and then each time twice as long after the count before, up to a minute (1, 2, 4,
// ... 32, 60, 60 s): a title left on such a folder for an hour prints 66 lines, not 3,601. Lines are
// split and trimmed as the on-screen log splits them; each is printed whole, with its line end.
class TerminalLog {
  public:
    static constexpr int kFirstCountMs = 1000;
    static constexpr int kLongestCountGapMs = 60000;
    using Print = std::function<void(const std::string& line)>;

    explicit TerminalLog(Print print) : print_(std::move(print)) {}
    // Prints what is due of `text`'s lines at time nowMs (the kit's clock, as the on-screen log's).
    void add(std::string_view text, int nowMs);
    // Prints the count still owed; the next line is printed afresh, even the same one.
    void flush();

  private:
    void printCount();

    Print print_;
    std::string last_;          // empty before the first line and after a flush
    std::int64_t repeats_ = 0;  // of last_ since it or its count was printed
    int printedMs_ = 0;
    int countGapMs_ = kFirstCountMs;  // from printedMs_ to the next count of last_
};

}  // namespace kit
