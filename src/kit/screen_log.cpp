#include "kit/screen_log.h"

namespace kit {

namespace {

// Milliseconds from `from` to `to` on the 31-bit clock.
int elapsed(int from, int to) {
    return static_cast<int>((static_cast<unsigned>(to) - static_cast<unsigned>(from)) & 0x7FFFFFFFu);
}

}  // namespace

void ScreenLog::add(std::string_view text, int nowMs) {
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (!line.empty()) lines_.push_back({std::string(line), nowMs});
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
    while (lines_.size() > kMaxLines) lines_.pop_front();
}

std::vector<std::string> ScreenLog::shown(int nowMs) {
    // Lines are added in time order: the first still shown ends what is dropped.
    while (!lines_.empty() && elapsed(lines_.front().addedMs, nowMs) >= kShownMs) lines_.pop_front();
    std::vector<std::string> out;
    for (const Line& l : lines_) out.push_back(l.text);
    return out;
}

}  // namespace kit
