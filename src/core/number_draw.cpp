// Numbers drawn digit by digit at a fixed pitch, with optional thousands commas: the HUD, the setup scenes
// and the results all lay their scores out this way.
#include <string>

#include "core/status.h"
#include "kit/kit.h"

namespace {

void drawDigits(int x, int y, std::uint32_t colour, int font, int pitch, std::uint64_t value, int spacing,
                bool commas, bool centred, int width) {
    // Text draws change nothing but the picture: with no backend to hear them, there is nothing to lay out.
    if (KitDrawsUnheard()) return;
    int digits[20];
    int n = 0;
    do {
        digits[n++] = static_cast<int>(value % 10);
        value /= 10;
    } while (value != 0 && n < 20);
    const bool zero = n == 1 && digits[0] == 0;

    const int p = pitch + spacing;
    const int h = static_cast<int>(p * 0.5);
    int anchor = x;
    if (centred) {
        std::string text;
        for (int k = 0; k < n; ++k) {
            if (commas && k > 0 && k % 3 == 0) text += ',';
            text += static_cast<char>('0' + digits[k]);
        }
        int t = MeasureTextWithFont(text.c_str(), static_cast<int>(text.size()), font);
        if (!zero) {
            for (int k = 0; k < n; ++k) {
                if (commas && k != 0 && k % 3 == 0) t = static_cast<int>(t + spacing * 0.5);
                t += spacing;
            }
        }
        const int u = static_cast<int>((width - t) * 0.5);
        anchor = x + u + t;
    }
    for (int j = 0; j < n; ++j) {
        const int groups = commas ? j / 3 : 0;
        if (commas && j > 0 && j % 3 == 0)
            DrawTextWithFont(anchor + p - j * p - h * (j / 3), y, ",", colour, font, 0);
        DrawFormattedText(anchor - j * p - h * groups, y, colour, font, "%d", digits[j]);
    }
}

}  // namespace

void StatusManager::drawNumber64(int x, int y, std::uint32_t colour, int font, int pitch, std::uint64_t value,
                                 int spacing, bool commas, bool centred, int width) {
    drawDigits(x, y, colour, font, pitch, value, spacing, commas, centred, width);
}

void StatusManager::drawNumber32(int x, int y, std::uint32_t colour, int font, int pitch, std::int32_t value,
                                 int spacing, bool commas, bool centred, int width) {
    // Every caller passes a value >= 0; a negative one is drawn as 0 rather than as a huge unsigned number.
    drawDigits(x, y, colour, font, pitch, value < 0 ? 0 : static_cast<std::uint64_t>(value), spacing, commas,
               centred, width);
}
