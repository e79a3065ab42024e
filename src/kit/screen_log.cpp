#include "kit/screen_log.h"

#include <algorithm>

namespace kit {

namespace {

// Milliseconds from `from` to `to` on the 31-bit clock.
int elapsed(int from, int to) {
    return static_cast<int>((static_cast<unsigned>(to) - static_cast<unsigned>(from)) & 0x7FFFFFFFu);
}

// Calls f with each line of text, split at its line ends ("\n" or "\r\n"); empty lines are left out.
template <typename F>
void forEachLine(std::string_view text, F f) {
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (!line.empty()) f(line);
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
}

}  // namespace

void ScreenLog::add(std::string_view text, int nowMs) {
    forEachLine(text, [&](std::string_view line) { lines_.push_back({std::string(line), nowMs}); });
    while (lines_.size() > kMaxLines) lines_.pop_front();
}

std::vector<std::string> ScreenLog::shown(int nowMs) {
    // Lines are added in time order: the first still shown ends what is dropped.
    while (!lines_.empty() && elapsed(lines_.front().addedMs, nowMs) >= kShownMs) lines_.pop_front();
    std::vector<std::string> out;
    for (const Line& l : lines_) out.push_back(l.text);
    return out;
}

void TerminalLog::add(std::string_view text, int nowMs) {
    forEachLine(text, [&](std::string_view line) {
        if (line == last_) {  // never empty
            ++repeats_;
            if (elapsed(printedMs_, nowMs) >= countGapMs_) {
                printCount();
                printedMs_ = nowMs;
                countGapMs_ = std::min(2 * countGapMs_, kLongestCountGapMs);
            }
            return;
        }
        printCount();
        last_ = line;
        printedMs_ = nowMs;
        countGapMs_ = kFirstCountMs;
        print_(last_ + "\n");
    });
}

void TerminalLog::flush() {
    printCount();
    last_.clear();
}

void TerminalLog::printCount() {
    if (repeats_ > 0)
        print_(last_ + " (" + std::to_string(repeats_) +
               (repeats_ == 1 ? " more time)\n" : " more times)\n"));
    repeats_ = 0;
}

}  // namespace kit
