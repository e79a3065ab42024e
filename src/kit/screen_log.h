// The kit's on-screen log: the lines the game prints through PrintScreenLog ("W3 file not found", why a
// replay cannot be played), kept for the window to show over the picture. Each line stays a few seconds;
// only the latest few are kept. Times are the kit's millisecond clock (31 bits, wrapping).
#pragma once

#include <cstddef>
#include <deque>
#include <string>
#include <string_view>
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

}  // namespace kit
