#include "looks.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstring>
#include <map>
#include <mutex>
#include <numbers>
#include <string_view>
#include <utility>
#include <vector>

#include "art.h"
#include "frame/asset_tables.h"

namespace standin {
namespace {

constexpr double kPi = std::numbers::pi;

std::string lower(std::string_view s) {
    std::string out(s);
    // The cast to unsigned char is needed because tolower is undefined for negative values, which
    // a plain char can hold for bytes above 127.
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Both sides are lowered, so the mixed-case parts in the rule table match a path in any case. Each
// call makes two new strings.
bool has(const std::string& haystack, std::string_view needle) {
    return lower(haystack).find(lower(needle)) != std::string::npos;
}

// substr clamps to the length of s, so an s shorter than the prefix simply compares unequal.
// Unlike has, this one minds upper and lower case.
bool startsWith(std::string_view s, std::string_view prefix) {
    return s.substr(0, prefix.size()) == prefix;
}

// The file name without its folder and extension, upper case.
std::string fileName(const std::string& path) {
    // Either kind of slash ends the folder part, and the last dot starts the extension:
    // "a/tavi01-2.png" gives "TAVI01-2".
    const std::size_t s = path.find_last_of("/\\");
    std::string b = s == std::string::npos ? path : path.substr(s + 1);
    const std::size_t dot = b.rfind('.');
    if (dot != std::string::npos) b.resize(dot);
    for (char& c : b) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return b;
}

// A character's colour, the same on its portraits and its sprite sheets ("tavi01-2.png", "tavi_dot.png").
std::uint32_t characterColour(const std::string& path) {
    // "TAVI_DOT" loses its "_DOT" first, then trailing digits and dashes go one by one, so
    // "TAVI01-2" shrinks through "TAVI01-" and "TAVI0" to "TAVI" and both files get one colour.
    // The order matters: in a name like "TAVI01_DOT" the digits only stand at the end once "_DOT"
    // is gone.
    std::string name = fileName(path);
    if (name.size() > 4 && name.substr(name.size() - 4) == "_DOT") name.resize(name.size() - 4);
    while (!name.empty() && (std::isdigit(static_cast<unsigned char>(name.back())) || name.back() == '-'))
        name.pop_back();
    return colourOf(name);
}

// The key written on a whole picture: the one the manifest registers it under, else its file name.
std::string fileKey(const std::string& path) {
    // The path must equal the manifest's exactly, case included; the first entry that matches
    // gives the key.
    for (const ImageEntry& e : kManifestImages)
        if (path == e.path) return e.key;
    return fileName(path);
}

// The bullet colours that the suffixes of the sheets name.
std::uint32_t suffixColour(std::string_view suffix) {
    // The suffix must match a whole entry. An unknown one gives 0, which no entry can be mistaken
    // for because they all have alpha 255, so callers can test the result for zero.
    struct Named {
        std::string_view suffix;
        std::uint32_t colour;
    };
    static constexpr Named kColours[] = {
        {"R", argb(255, 235, 45, 55)},   {"O", argb(255, 255, 140, 25)},  {"Y", argb(255, 245, 215, 20)},
        {"G", argb(255, 50, 200, 70)},   {"LB", argb(255, 90, 200, 255)}, {"B", argb(255, 50, 90, 255)},
        {"DB", argb(255, 40, 40, 170)},  {"PU", argb(255, 160, 60, 220)}, {"PI", argb(255, 255, 120, 200)},
        {"W", argb(255, 235, 235, 240)}, {"A", argb(255, 60, 225, 210)},  {"T", argb(255, 255, 150, 60)},
    };
    for (const Named& n : kColours)
        if (n.suffix == suffix) return n.colour;
    return 0;
}

// The colour a key names by its ending (sheet colours, BLUE, RED, ...), else a colour of its own.
std::uint32_t keyColour(const std::string& key) {
    // Three steps, the surest first: what follows a sheet's stem, then BLUE or RED anywhere in the
    // key, then the key's last letters. A key that names no colour in any of them gets the one
    // colourOf makes for it.
    for (const ColourSheet& s : kColourSheets)
        if (startsWith(key, s.stem) && key.size() > std::strlen(s.stem)) {
            const std::uint32_t c = suffixColour(std::string_view(key).substr(std::strlen(s.stem)));
            // A remainder that names no colour does not end the search, as another stem in the
            // table may also begin the key.
            if (c) return c;
        }
    if (has(key, "BLUE")) return suffixColour("B");
    if (has(key, "RED")) return suffixColour("R");
    // The two-letter endings stand before the one-letter ones they end in. "AURALB" must find
    // "LB", light blue; with "B" tried first it would come out plain blue. The length test asks
    // for at least three characters before the ending, so a very short key is not read as a
    // colour.
    for (std::string_view suffix : {"LB", "DB", "PU", "PI", "R", "B", "G", "Y", "O", "W", "A", "T"})
        if (key.size() > suffix.size() + 2 &&
            std::string_view(key).substr(key.size() - suffix.size()) == suffix)
            return suffixColour(suffix);
    return colourOf(key);
}

std::uint32_t inkEdge() {
    return argb(230, 0, 0, 0);
}

// The key at the foot of a sprite cell, small, when it fits beside the drawing.
void footKey(Painter& p, const Rect& cell, const std::string& key) {
    // Cells lower than 24 pixels get no key, as it would cover the drawing. The height 9 passed to
    // fitScale is the font's 7 rows with a pixel of edge above and below, and the limit of 1 makes
    // the result either 0 or 1.
    if (cell.h < 24) return;
    const int scale = Painter::fitScale(key, cell.w, 9, 1);
    if (!scale) return;
    // A letter takes 5 columns and a gap of 1, with no gap after the last: 4 letters are 23 pixels
    // wide and start 4 pixels into a 32-pixel cell. Starting 8 pixels above the cell's end leaves
    // its last row for the dark edge.
    const int tw = static_cast<int>(key.size()) * 6 - 1;
    p.text(cell.x + (cell.w - tw) / 2, cell.y + cell.h - 8, 1, key, kWhite, inkEdge());
}

// ---------------------------------------------------------------------------------------------------------
// Bullets and lasers
// ---------------------------------------------------------------------------------------------------------

void roundBullet(Painter& p, const Rect& c, std::uint32_t col) {
    // The 0.3 keeps the soft rim inside the cell. A 16-pixel cell has r = 7.7, with the solid body
    // at about 6.0 and the light core at about 3.5, drawn from the largest to the smallest because
    // each covers the one before.
    const double r = c.shorter() / 2.0 - 0.3;
    p.disc(c.cx(), c.cy(), r, withAlpha(col, 120));
    p.disc(c.cx(), c.cy(), r * 0.78, col);
    p.disc(c.cx(), c.cy(), r * 0.45, lighter(col, 0.85));
}

// The glow may use the full half cell without a margin, since its alpha has already fallen to 0 at
// that radius.
void bigBullet(Painter& p, const Rect& c, std::uint32_t col) {
    const double r = c.shorter() / 2.0;
    p.glow(c.cx(), c.cy(), r, r, col);
    p.disc(c.cx(), c.cy(), r * 0.5, withAlpha(col, 230));
    p.disc(c.cx(), c.cy(), r * 0.3, lighter(col, 0.9));
}

// The pale disc goes over the coloured ring and a thin dark rim over both, so the outline stays
// crisp against a light background.
void ringBullet(Painter& p, const Rect& c, std::uint32_t col) {
    const double r = c.shorter() / 2.0 - 0.3;
    p.ring(c.cx(), c.cy(), r, r * 0.4, col);
    p.disc(c.cx(), c.cy(), r * 0.62, withAlpha(lighter(col, 0.9), 220));
    p.ring(c.cx(), c.cy(), r, 1.0, darker(col, 0.35));
}

// The oval fills the cell in both directions, so its shape follows the cell's proportions.
// darkCore swaps the light middle for a dark one and changes nothing else.
void ovalBullet(Painter& p, const Rect& c, std::uint32_t col, bool darkCore) {
    const double rx = c.w / 2.0 - 0.5, ry = c.h / 2.0 - 0.5;
    p.ellipse(c.cx(), c.cy(), rx, ry, col);
    p.ellipse(c.cx(), c.cy(), rx * 0.45, ry * 0.6, darkCore ? darker(col, 0.7) : lighter(col, 0.85));
}

void dropBullet(Painter& p, const Rect& c, std::uint32_t col) {
    // by is the centre of the round end, placed so that the disc stops half a pixel above the
    // cell's bottom. The pointed part meets it 0.3 r above that centre with a half width of 0.95
    // r, which is about the disc's own half width there (the root of 1 - 0.09 is 0.954), so the
    // outline has no step.
    const double r = c.w / 2.0 - 0.5, by = c.y + c.h - r - 0.5;
    p.polygon({{c.cx(), c.y + 0.5}, {c.cx() + r * 0.95, by - r * 0.3}, {c.cx() - r * 0.95, by - r * 0.3}},
              col);
    p.disc(c.cx(), by, r, col);
    p.disc(c.cx(), by, r * 0.45, lighter(col, 0.85));
}

void shardBullet(Painter& p, const Rect& c, std::uint32_t col) {
    auto diamond = [&](double s, std::uint32_t k) {
        // Both half sizes are scaled about the cell's centre, so the light core is the same
        // diamond at 45 percent, with its sides parallel to the outer ones.
        const double hw = (c.w / 2.0 - 0.3) * s, hh = (c.h / 2.0 - 0.3) * s;
        p.polygon(
            {{c.cx(), c.cy() - hh}, {c.cx() + hw, c.cy()}, {c.cx(), c.cy() + hh}, {c.cx() - hw, c.cy()}}, k);
    };
    diamond(1.0, col);
    diamond(0.45, lighter(col, 0.85));
}

void scaleBullet(Painter& p, const Rect& c, std::uint32_t col) {
    auto shield = [&](double s, std::uint32_t k) {
        // The points run once around the outline, which polygon needs for a simple shape. The
        // lower middle point, at 0.55 of the half height, lies above the two lower corners and
        // cuts the notch at the foot.
        const double hw = (c.w / 2.0 - 0.5) * s, hh = (c.h / 2.0 - 0.5) * s, x = c.cx(), y = c.cy();
        p.polygon({{x, y - hh},
                   {x + hw, y - hh * 0.1},
                   {x + hw * 0.8, y + hh},
                   {x, y + hh * 0.55},
                   {x - hw * 0.8, y + hh},
                   {x - hw, y - hh * 0.1}},
                  k);
    };
    shield(1.0, col);
    shield(0.45, lighter(col, 0.85));
}

void capsuleBullet(Painter& p, const Rect& c, std::uint32_t col) {
    // The radius is half the width, so the disc rounds off the top and the rectangle starts at the
    // disc's centre, equally wide. The foot is left square. The height should be more than half
    // the width for the body to show.
    const double r = c.w / 2.0 - 0.5;
    p.disc(c.cx(), c.y + r + 0.5, r, col);
    p.rect(c.cx() - r, c.y + r + 0.5, c.cx() + r, c.y + c.h - 0.5, col);
    p.rect(c.cx() - r * 0.3, c.y + r * 0.6, c.cx() + r * 0.3, c.y + c.h - 2.0, lighter(col, 0.85));
}

// Pointed blades: the tip is the picture's top, the direction a bullet flies.
void bladeBullet(Painter& p, const Rect& c, std::uint32_t col, int kind) {
    // The half-pixel margin at top and bottom leaves h = height - 1. Most positions along the
    // blade are fractions of h, so one drawing serves cells of different lengths, while small
    // details such as grips keep fixed pixel widths.
    const double x = c.cx(), top = c.y + 0.5, h = c.h - 1.0, hw = c.w / 2.0 - 0.5;
    if (kind == 0) {  // kunai: a leaf blade, a grip and a ring
        p.polygon({{x, top},
                   {x + hw, top + h * 0.42},
                   {x + hw * 0.25, top + h * 0.62},
                   {x - hw * 0.25, top + h * 0.62},
                   {x - hw, top + h * 0.42}},
                  col);
        p.rect(x - 1.0, top + h * 0.6, x + 1.0, top + h * 0.85, darker(col, 0.3));
        // The radius has a floor of 1.5 pixels: in a cell 8 wide, hw is 3.5 and 0.35 of it only
        // 1.2, too small for a ring to read as one.
        p.ring(x, top + h * 0.9, std::max(1.5, hw * 0.35), 1.0, darker(col, 0.3));
        p.line(x, top + 1, x, top + h * 0.55, 1.0, lighter(col, 0.85));
    } else if (kind == 1) {  // knife or sword: a long blade, a guard and a handle
        // Where the blade ends and the guard begins, as a part of the length. Blade, shine, guard
        // and handle all use it, so changing this one number moves them together without opening a
        // gap.
        constexpr double guard = 0.68;
        p.polygon({{x, top},
                   {x + hw * 0.5, top + h * 0.18},
                   {x + hw * 0.45, top + h * guard},
                   {x - hw * 0.45, top + h * guard},
                   {x - hw * 0.5, top + h * 0.18}},
                  col);
        p.line(x, top + 2, x, top + h * guard - 1, 1.2, lighter(col, 0.85));
        // The guard spans the full width and is 2.5 pixels thick; the handle on the next line
        // starts exactly where it ends.
        p.rect(x - hw, top + h * guard, x + hw, top + h * guard + 2.5, darker(col, 0.25));
        p.rect(x - 1.5, top + h * guard + 2.5, x + 1.5, top + h, darker(col, 0.45));
    } else {  // arrow: a head, a shaft and feathers
        p.polygon({{x, top}, {x + hw, top + h * 0.3}, {x - hw, top + h * 0.3}}, col);
        p.rect(x - 1.0, top + h * 0.28, x + 1.0, top + h, lighter(col, 0.5));
        // The feathers cover the last quarter of the shaft and are drawn over it, a little
        // see-through so that the shaft still shows.
        p.polygon({{x, top + h * 0.75}, {x + hw, top + h}, {x - hw, top + h}}, withAlpha(col, 200));
    }
}

// The paper lies 2 pixels inside the coloured sheet on all sides, which leaves a border of
// constant thickness whatever the cell's size. A cell 16 wide has the colour from 1 to 15 and the
// paper from 3 to 13.
void talismanBullet(Painter& p, const Rect& c, std::uint32_t col) {
    p.rect(c.x + 1, c.y + 0.5, c.x + c.w - 1, c.y + c.h - 0.5, col);
    p.rect(c.x + 3, c.y + 2.5, c.x + c.w - 3, c.y + c.h - 2.5, lighter(col, 0.85));
    p.disc(c.cx(), c.cy(), c.w / 6.0, col);
}

// Both stars have the same centre and turn and nearly the same ratio of inner to outer radius
// (0.45 and 0.44), so the points of the core lie along those of the body.
void starBullet(Painter& p, const Rect& c, std::uint32_t col) {
    const double r = c.shorter() / 2.0 - 0.3;
    p.star(c.cx(), c.cy(), r, r * 0.45, 5, 0, col);
    p.star(c.cx(), c.cy(), r * 0.5, r * 0.22, 5, 0, lighter(col, 0.85));
}

// Music notes: three frames of 28 x 32 with the note's head at (14, 24), where the bullet turns about it.
void noteBullets(Painter& p, const Rect& c, std::uint32_t col) {
    // Only whole 28-pixel frames are drawn: a cell 84 wide gives three, and one narrower than 28
    // gives none.
    for (int f = 0; f * 28 + 28 <= c.w; ++f) {
        const double hx = c.x + f * 28 + 14, hy = c.y + 24;
        p.ellipse(hx, hy, 6, 4.5, col);
        p.disc(hx - 1.5, hy - 1, 1.8, lighter(col, 0.85));
        p.line(hx + 5, hy, hx + 5, c.y + 5, 2, col);
        // The flag's outer points move in by one pixel per frame, the tip standing at hx + 12, +
        // 11 and + 10, which makes the note flutter. With hx 14 pixels into the frame, the
        // farthest point is at 26 and stays within its 28.
        p.polygon(
            {{hx + 5, c.y + 4.0}, {hx + 12 - f, c.y + 10.0}, {hx + 9 - f, c.y + 14.0}, {hx + 6, c.y + 10.0}},
            col);
    }
}

// Three layers on one centre, each flatter than the one before, so the light runs along the cell's
// width and is brightest in a thin line through the middle.
void streakBullet(Painter& p, const Rect& c, std::uint32_t col) {
    p.glow(c.cx(), c.cy(), c.w / 2.0, c.h / 2.0, col);
    p.ellipse(c.cx(), c.cy(), c.w * 0.38, c.h * 0.18, col);
    p.ellipse(c.cx(), c.cy(), c.w * 0.3, c.h * 0.08, lighter(col, 0.9));
}

// Three flickering flames of 30 x 35, tip up.
void flameBullets(Painter& p, const Rect& c, std::uint32_t col) {
    for (int f = 0; f * 30 + 30 <= c.w; ++f) {
        // The tip sways by -2.5, 0 and 2.5 pixels over the three frames, since f - 1 is -1, 0 and
        // 1.
        const double x = c.x + f * 30 + 15, sway = (f - 1) * 2.5;
        auto flame = [&](double s, std::uint32_t k) {
            // s shrinks the flame towards its foot and not its middle: the tip is 2 pixels down at
            // full size and about 17 at 0.55, while the base stays at 34, so the inner flame
            // stands on the same ground as the outer one.
            p.polygon({{x + sway * s, c.y + 35 - 33 * s},
                       {x + 10 * s, c.y + 35 - 12 * s},
                       {x + 7 * s, c.y + 34.0},
                       {x - 7 * s, c.y + 34.0},
                       {x - 10 * s, c.y + 35 - 12 * s}},
                      k);
        };
        flame(1.0, col);
        flame(0.55, lighter(col, 0.8));
    }
}

// A beam or laser strip: white core, coloured fringe, clear sides; the same in every row, so any band
// carved from it joins its neighbours. Beams fade at both ends.
void beamStrip(Painter& p, const Rect& c, std::uint32_t col, bool fadeEnds) {
    for (int x = c.x; x < c.x + c.w; ++x) {
        // The distance from the centre line, 0 in the middle and 1 at the sides, measured at the
        // pixel's centre. In a strip 16 wide the first column has |0.5 - 8| / 8 = 0.94.
        const double d = std::fabs((x + 0.5 - c.cx()) / (c.w / 2.0));
        if (d >= 1) continue;
        // White up to a quarter of the way out, then from a light tint to the full colour, which
        // is reached at d = 0.75.
        const std::uint32_t k = d < 0.25 ? kWhite : mix(lighter(col, 0.6), col, (d - 0.25) / 0.5);
        // Opaque over the inner half, then falling evenly to clear at the side: d = 0.75 gives
        // 127, and the outermost column of a 16-pixel strip 31.
        const int alpha = static_cast<int>(255 * (d < 0.5 ? 1.0 : 1 - (d - 0.5) / 0.5));
        if (!fadeEnds) {
            // One rectangle covers the whole column, which is what makes all the rows alike.
            // Anything that varied with y here would show as seams where bands are joined.
            p.rect(x, c.y, x + 1, c.y + c.h, withAlpha(k, alpha));
            continue;
        }
        for (int y = c.y; y < c.y + c.h; ++y) {
            // The row's distance from the nearer end as a part of the fade length, 15 percent of
            // the height. In a strip 100 high the first row gets 0.5 / 15, about 3 percent of the
            // alpha, and from the sixteenth row on the min holds it at full strength.
            const double e = std::min(y + 0.5 - c.y, c.y + c.h - (y + 0.5)) / (c.h * 0.15);
            p.rect(x, y, x + 1, y + 1, withAlpha(k, static_cast<int>(alpha * std::min(1.0, e))));
        }
    }
}

// Picks the shape by the stem alone, while the colour has been worked out beforehand. Stems are
// compared whole, so the order of the tests has no effect, and one that is not listed falls
// through to the round bullet. A new sheet therefore shows something before it gets a shape of its
// own.
void drawBulletCell(Painter& p, const Rect& c, const std::string& stem, std::uint32_t col) {
    static constexpr std::string_view kRound[] = {"TSUBUDAN", "SYOUDAN", "TYUUDAN",
                                                  "OODAMA",   "VIRUS",   "TYOUDAN"};
    for (std::string_view s : kRound)
        if (stem == s) return roundBullet(p, c, col);
    if (stem == "SHINREI") return bigBullet(p, c, col);
    if (stem == "WAKUDAN") return ringBullet(p, c, col);
    if (stem == "KOMEDAN" || stem == "DAEN" || stem == "KYU") return ovalBullet(p, c, col, false);
    if (stem == "HANTEN") return ovalBullet(p, c, col, true);
    if (stem == "MIZUDAN") return dropBullet(p, c, col);
    if (stem == "KOORIDAN") return shardBullet(p, c, col);
    if (stem == "UROKODAN") return scaleBullet(p, c, col);
    if (stem == "DANGAN") return capsuleBullet(p, c, col);
    if (stem == "KUNAIDAN") return bladeBullet(p, c, col, 0);
    if (stem == "KNIFE" || stem == "SWORD") return bladeBullet(p, c, col, 1);
    if (stem == "YADAN") return bladeBullet(p, c, col, 2);
    if (stem == "FUDA") return talismanBullet(p, c, col);
    if (stem == "STAR" || stem == "BSTAR") return starBullet(p, c, col);
    if (stem == "ONP") return noteBullets(p, c, col);
    if (stem == "KOUDAN") return streakBullet(p, c, col);
    if (stem == "FIRE") return flameBullets(p, c, col);
    if (stem == "BEAM") return beamStrip(p, c, col, true);
    if (stem == "SLASER" || stem == "BLASER" || stem == "HLASER" || stem == "HOUTOU")
        return beamStrip(p, c, col, false);
    if (stem == "HROOT") {
        p.glow(c.cx(), c.cy(), c.w / 2.0, c.h / 2.0, col);
        p.ellipse(c.cx(), c.cy(), c.w * 0.12, c.h * 0.2, lighter(col, 0.85));
        return;
    }
    roundBullet(p, c, col);
}

// ---------------------------------------------------------------------------------------------------------
// Characters: a doll figure for bosses, the ship and portraits; enemies
// ---------------------------------------------------------------------------------------------------------

constexpr std::uint32_t kSkin = argb(255, 255, 226, 204);
constexpr std::uint32_t kEye = argb(255, 40, 30, 60);

// A figure filling the box: hair and dress in the colour; lean -1 (left) to 1 (right) tilts it; arms 0 down,
// 1 out, 2 raised; bob shifts it up and down by pixels.
void doll(Painter& p, const Rect& b, std::uint32_t col, double lean, int arms, double bob) {
    // s is the size of one unit in a box 86 wide, so the figure scales with the box's width; the
    // height is not looked at, and the drawing reaches about 73 units down from the top. bob is in
    // these units too: 2 moves the figure 2 pixels in an 86-pixel box and 1 in a box of 43.
    const double s = b.w / 86.0, x = b.cx() + lean * 6 * s, top = b.y + bob * s;
    const double headY = top + 22 * s, headR = 11 * s;
    const std::uint32_t dress = col, trim = lighter(col, 0.55), hair = darker(col, 0.35);
    // Dress: a bell from the shoulders to the hem, leaning with the figure.
    p.polygon({{x - 7 * s, top + 34 * s},
               {x + 7 * s, top + 34 * s},
               {x + 21 * s - lean * 6 * s, top + 72 * s},
               {x - 21 * s - lean * 6 * s, top + 72 * s}},
              dress);
    // The trim takes back lean * 6 just as the dress's hem does. x has already been moved by that
    // much, so the hem stays in the middle of the box while shoulders and head move sideways, and
    // the figure tilts and does not slide.
    p.rect(x - 20 * s - lean * 6 * s, top + 69 * s, x + 20 * s - lean * 6 * s, top + 73 * s, trim);
    // Arms.
    const double sy = top + 38 * s;
    for (int side : {-1, 1}) {
        // The hand's place decides the pose, measured from the shoulder line at 38 units: down it
        // hangs at 58, out it is widest at 44, and raised it is at 24, beside the head.
        // Multiplying by side mirrors the left arm.
        const double hx = x + side * (arms == 0 ? 15 : arms == 1 ? 24 : 18) * s;
        const double hy = arms == 0 ? top + 58 * s : arms == 1 ? top + 44 * s : top + 24 * s;
        p.line(x + side * 6 * s, sy, hx, hy, 4 * s, trim);
        p.disc(hx, hy, 2.5 * s, kSkin);
    }
    // Head, hair and eyes.
    p.ellipse(x, headY - 2 * s, headR * 1.25, headR * 1.1, hair);
    // The face covers the middle of the hair drawn before it, leaving a rim, and the flat ellipse
    // that follows lays the fringe over the forehead. In another order the face would be hidden or
    // bald.
    p.disc(x, headY + 1 * s, headR, kSkin);
    p.ellipse(x, headY - 6 * s, headR * 1.05, headR * 0.5, hair);
    for (int side : {-1, 1})
        p.ellipse(x + side * 4 * s + lean * 2 * s, headY + 2 * s, 1.4 * s, 2.2 * s, kEye);
}

// A machine for the mid-bosses without a figure: a hull, a window and a turning rotor.
void machine(Painter& p, const Rect& b, std::uint32_t col, int frame) {
    // Uses the same 86-unit scale as doll, so both fit the cells of a boss sheet, but it hangs
    // from the middle of the box, 4 units up, instead of from its top.
    const double s = b.w / 86.0, x = b.cx(), y = b.cy() - 4 * s;
    p.polygon({{x - 30 * s, y - 8 * s},
               {x + 30 * s, y - 8 * s},
               {x + 22 * s, y + 22 * s},
               {x - 22 * s, y + 22 * s}},
              col);
    p.ellipse(x, y + 2 * s, 10 * s, 8 * s, argb(255, 160, 230, 255));
    // The rotor is seen from the side, so turning shortens it by the cosine: frame 0 shows its
    // full 34 units to each side, frame 4 is edge on with a length of 0, and frame 8 is full
    // again.
    const double a = frame * kPi / 8;
    p.line(x - 34 * s * std::cos(a), y - 16 * s, x + 34 * s * std::cos(a), y - 16 * s, 4 * s,
           darker(col, 0.4));
    p.rect(x - 2 * s, y - 16 * s, x + 2 * s, y - 8 * s, darker(col, 0.4));
}

// A small fairy enemy in a cell: wings that beat with the frame, a dress in the colour.
void fairy(Painter& p, const Rect& c, std::uint32_t col, double lean, int frame) {
    // The scale is for a cell 32 wide, so the larger cells of 64 get the same fairy at twice the
    // size. The lean works as in doll: the body moves by 2 units and the dress's hem takes the
    // shift back.
    const double s = c.w / 32.0, x = c.cx() + lean * 2 * s, y = c.y;
    // The wings' half height over four frames is 6, 9, 6 and 3 units, after which the beat
    // repeats.
    const double beat = 6 + 3 * std::sin(frame * kPi / 2);
    for (int side : {-1, 1})
        p.ellipse(x + side * 9 * s, y + 14 * s, 6 * s, beat * s, argb(150, 230, 240, 255));
    p.polygon({{x - 3 * s, y + 15 * s},
               {x + 3 * s, y + 15 * s},
               {x + 9 * s - lean * 2 * s, y + 29 * s},
               {x - 9 * s - lean * 2 * s, y + 29 * s}},
              col);
    p.disc(x, y + 10 * s, 5 * s, kSkin);
    p.ellipse(x, y + 7 * s, 5.5 * s, 3 * s, darker(col, 0.3));
    for (int side : {-1, 1})
        p.rect(x + side * 2 * s - 0.5 * s, y + 10 * s, x + side * 2 * s + 0.5 * s, y + 12 * s, kEye);
}

// face is 1 for right and -1 for left and mirrors the head and the beak. The body and wings are
// symmetric, so they need no turning. The crow is dark whatever its key, which is why no colour is
// passed in.
void crow(Painter& p, const Rect& c, double face, int frame) {
    const double s = c.w / 32.0, x = c.cx(), y = c.cy();
    const std::uint32_t k = argb(255, 40, 36, 52);
    // y grows downwards, so the odd frames lift the wing tips by 6 units and the even ones drop
    // them by 5.
    const double up = (frame % 2 ? -6 : 5) * s;
    p.polygon({{x - 2 * s, y}, {x - 15 * s, y + up}, {x - 6 * s, y + 4 * s}}, k);
    p.polygon({{x + 2 * s, y}, {x + 15 * s, y + up}, {x + 6 * s, y + 4 * s}}, k);
    p.ellipse(x, y + 2 * s, 6 * s, 4 * s, k);
    p.disc(x + face * 6 * s, y - 2 * s, 3.5 * s, k);
    p.polygon({{x + face * 9 * s, y - 3 * s}, {x + face * 13 * s, y - 1 * s}, {x + face * 9 * s, y}},
              argb(255, 240, 190, 40));
}

void ghost(Painter& p, const Rect& c, std::uint32_t col, int frame) {
    const double s = c.w / 64.0, x = c.cx(), y = c.cy() - 6 * s;
    // The outline starts with the two upper corners from left to right; the loop then adds the hem
    // from right to left, so the edge never crosses itself. The hem's seven points lie 6 units
    // apart and alternate between 26 and 31 units down. Adding the frame to k swaps high and low
    // each time, so the hem ripples.
    std::vector<Point> tail{{x - 18 * s, y}, {x + 18 * s, y}};
    for (int k = 0; k <= 6; ++k)
        tail.push_back({x + 18 * s - k * 6 * s, y + (26 + ((k + frame) % 2 ? 5 : 0)) * s});
    p.polygon(tail, withAlpha(col, 200));
    p.disc(x, y, 18 * s, withAlpha(lighter(col, 0.3), 210));
    for (int side : {-1, 1}) p.ellipse(x + side * 6 * s, y - 2 * s, 2.5 * s, 4 * s, kEye);
}

// Odd frames lift the whole rabbit by 2 units and even ones set it down by 1, which makes the hop.
// upright picks the standing body with the head higher above it; otherwise the body is wide and
// low.
void rabbit(Painter& p, const Rect& c, std::uint32_t col, int frame, bool upright) {
    const double s = c.w / 32.0, x = c.cx(), y = c.cy() + (frame % 2 ? -2 : 1) * s;
    if (upright) {
        p.ellipse(x, y + 7 * s, 8 * s, 8 * s, col);
        p.disc(x, y - 4 * s, 6 * s, col);
        for (int side : {-1, 1}) p.ellipse(x + side * 3 * s, y - 13 * s, 2 * s, 6 * s, col);
        for (int side : {-1, 1}) p.disc(x + side * 2.5 * s, y - 4 * s, 1.2 * s, argb(255, 220, 30, 60));
        return;
    }
    p.ellipse(x, y + 3 * s, 10 * s, 7 * s, col);
    p.disc(x, y - 6 * s, 6 * s, col);
    for (int side : {-1, 1}) p.ellipse(x + side * 3 * s, y - 14 * s, 2 * s, 6 * s, col);
    for (int side : {-1, 1}) p.disc(x + side * 2.5 * s, y - 6 * s, 1.2 * s, argb(255, 220, 30, 60));
}

void robot(Painter& p, const Rect& c, std::uint32_t col, int frame) {
    const double s = c.w / 32.0, x = c.cx(), y = c.cy();
    p.rect(x - 10 * s, y - 8 * s, x + 10 * s, y + 10 * s, col);
    p.rect(x - 7 * s, y - 4 * s, x + 7 * s, y + 1 * s, argb(255, 30, 30, 40));
    // The red eye slides by 2 units a frame and starts over after four. Its left edge goes from -5
    // to 1 and its right edge from -2 to 4, so it stays within the dark slit, which runs from -7
    // to 7.
    p.rect(x - 5 * s + (frame % 4) * 2 * s, y - 3 * s, x - 2 * s + (frame % 4) * 2 * s, y,
           argb(255, 255, 60, 60));
    p.line(x, y - 8 * s, x, y - 14 * s, 1.5 * s, darker(col, 0.4));
    p.disc(x, y - 14 * s, 2 * s, argb(255, 255, 220, 60));
    for (int side : {-1, 1})
        p.rect(x + side * 6 * s - 2 * s, y + 10 * s, x + side * 6 * s + 2 * s, y + 14 * s, darker(col, 0.4));
}

void fuzzball(Painter& p, const Rect& c, std::uint32_t col) {
    const double r = c.shorter() / 2.0 - 1;
    // The spiky edge comes first and the disc has the star's inner radius, so it fills the body up
    // to the roots of the twelve points and leaves just the tips in the darker shade.
    p.star(c.cx(), c.cy(), r, r * 0.7, 12, 0, darker(col, 0.2));
    p.disc(c.cx(), c.cy(), r * 0.7, col);
    for (int side : {-1, 1}) p.disc(c.cx() + side * r * 0.25, c.cy() - r * 0.1, r * 0.12, kEye);
}

void yinYang(Painter& p, const Rect& c, std::uint32_t col) {
    // The cell is taken as a column of squares as wide as the cell, and each whole square that
    // fits gets one orb. A cell 32 by 64 holds two; a cell lower than it is wide gets none.
    for (int y = c.y; y + c.w <= c.y + c.h; y += c.w) {
        const Rect cell{c.x, y, c.w, c.w};
        const double r = c.w / 2.0 - 1, x0 = cell.cx(), y0 = cell.cy();
        p.disc(x0, y0, r, kWhite);
        // The right half of the orb as a polygon: 17 points from the top (k = 0) by the right side
        // (k = 8) to the bottom (k = 16); the closing edge is the straight line down the middle.
        std::vector<Point> half;
        for (int k = 0; k <= 16; ++k)
            half.push_back({x0 + r * std::sin(k * kPi / 16), y0 - r * std::cos(k * kPi / 16)});
        p.polygon(half, col);
        // The two half-size discs turn that straight line into the S curve: the upper one carries
        // the colour into the white half, the lower one white into the coloured half. They must
        // come after the halves and before the small dots, which would otherwise be covered.
        p.disc(x0, y0 - r / 2, r / 2, col);
        p.disc(x0, y0 + r / 2, r / 2, kWhite);
        p.disc(x0, y0 - r / 2, r / 6, kWhite);
        p.disc(x0, y0 + r / 2, r / 6, col);
        p.ring(x0, y0, r, 1.0, darker(col, 0.4));
    }
}

void burst(Painter& p, const Rect& c, std::uint32_t col) {
    const double r = c.shorter() / 2.0;
    p.glow(c.cx(), c.cy(), r, r, withAlpha(col, 200));
    p.ring(c.cx(), c.cy(), r * 0.8, r * 0.12, col);
    // Eight rays, 45 degrees apart, from 0.35 to 0.95 of the radius, so the middle stays open.
    // Their width grows with the cell but never falls below a pixel, which keeps them visible in
    // small ones.
    for (int k = 0; k < 8; ++k) {
        const double a = k * kPi / 4;
        p.line(c.cx() + r * 0.35 * std::cos(a), c.cy() + r * 0.35 * std::sin(a),
               c.cx() + r * 0.95 * std::cos(a), c.cy() + r * 0.95 * std::sin(a), std::max(1.0, r * 0.06),
               lighter(col, 0.6));
    }
}

void magicCircle(Painter& p, const Rect& c, std::uint32_t col) {
    const double r = c.shorter() / 2.0 - 1, x = c.cx(), y = c.cy();
    const std::uint32_t k = withAlpha(lighter(col, 0.5), 220);
    // The unit for all line widths: 1 pixel for radii up to 40, then a fortieth of the radius, so
    // a circle drawn large does not look thin.
    const double w = std::max(1.0, r / 40);
    p.ring(x, y, r, 2 * w, k);
    p.ring(x, y, r * 0.85, w, k);
    for (int t = 0; t < 2; ++t)
        for (int i = 0; i < 3; ++i) {
            // Each triangle has its corners 120 degrees apart on the inner ring. The first starts
            // at -90 degrees, which is the top because y grows downwards; the second is turned by
            // 60 degrees, and together they make a six-pointed star.
            const double a0 = t * kPi / 3 + i * 2 * kPi / 3 - kPi / 2, a1 = a0 + 2 * kPi / 3;
            p.line(x + r * 0.85 * std::cos(a0), y + r * 0.85 * std::sin(a0), x + r * 0.85 * std::cos(a1),
                   y + r * 0.85 * std::sin(a1), w, k);
        }
    for (int i = 0; i < 12; ++i) {
        // The twelve dots sit at 0.925 of the radius, halfway between the rings at 0.85 and 1.
        const double a = i * kPi / 6;
        p.disc(x + r * 0.925 * std::cos(a), y + r * 0.925 * std::sin(a), 1.5 * w, k);
    }
}

void gear(Painter& p, double x, double y, double r, double turn, std::uint32_t col) {
    const int teeth = 10;
    std::vector<Point> pts;
    // Each tooth takes four points, two on the outer radius and two at 0.8 of it, so ten teeth
    // make 40 points at steps of 9 degrees. The points follow the angle all the way round, which
    // keeps the outline simple.
    for (int i = 0; i < teeth * 4; ++i) {
        const double a = turn + i * kPi / (2 * teeth);
        const double rr = (i % 4 < 2) ? r : r * 0.8;
        pts.push_back({x + rr * std::cos(a), y + rr * std::sin(a)});
    }
    p.polygon(pts, col);
    p.disc(x, y, r * 0.3, darker(col, 0.5));
}

void person(Painter& p, const Rect& c, std::uint32_t col, int frame) {
    // Scaled by the cell's height, not its width as the other small figures are, because these
    // cells are 22 by 32.
    const double s = c.h / 32.0, x = c.cx(), y = c.y;
    p.disc(x, y + 6 * s, 4 * s, kSkin);
    p.polygon(
        {{x - 3 * s, y + 11 * s}, {x + 3 * s, y + 11 * s}, {x + 6 * s, y + 22 * s}, {x - 6 * s, y + 22 * s}},
        col);
    // The stride is -3, 0 and 3 units for frames 0, 1 and 2, and the feet get it with opposite
    // signs, so the legs cross over, meet at rest and cross the other way.
    const double step = (frame - 1) * 3 * s;
    p.line(x - 2 * s, y + 22 * s, x - 2 * s - step, y + 31 * s, 2 * s, darker(col, 0.4));
    p.line(x + 2 * s, y + 22 * s, x + 2 * s + step, y + 31 * s, 2 * s, darker(col, 0.4));
}

void bird(Painter& p, const Rect& c, std::uint32_t col, int frame) {
    const double s = c.w / 32.0, x = c.cx(), y = c.cy();
    // Frame 0 has the wing tips 7 units up, frame 1 level with the body, and later frames 6 units
    // down.
    const double up = (frame == 1 ? 0 : frame == 0 ? -7 : 6) * s;
    p.polygon({{x - 2 * s, y}, {x - 14 * s, y + up}, {x - 5 * s, y + 5 * s}}, col);
    p.polygon({{x + 2 * s, y}, {x + 14 * s, y + up}, {x + 5 * s, y + 5 * s}}, col);
    p.ellipse(x, y + 1 * s, 4 * s, 8 * s, darker(col, 0.2));
    p.disc(x, y - 7 * s, 3 * s, darker(col, 0.2));
    p.polygon({{x - 1.5 * s, y - 9 * s}, {x + 1.5 * s, y - 9 * s}, {x, y - 13 * s}}, argb(255, 250, 200, 40));
}

void skull(Painter& p, const Rect& c, std::uint32_t col) {
    const double r = c.shorter() / 2.0 - 1, x = c.cx(), y = c.cy();
    // Mostly white with 30 percent of the key's colour, so skulls of different keys can be told
    // apart and still look like bone.
    const std::uint32_t bone = mix(kWhite, col, 0.3);
    p.disc(x, y - r * 0.15, r * 0.8, bone);
    p.rect(x - r * 0.45, y + r * 0.3, x + r * 0.45, y + r * 0.85, bone);
    for (int side : {-1, 1}) p.disc(x + side * r * 0.32, y - r * 0.15, r * 0.2, darker(col, 0.6));
    p.polygon({{x, y + r * 0.1}, {x + r * 0.1, y + r * 0.3}, {x - r * 0.1, y + r * 0.3}}, darker(col, 0.6));
}

// ---------------------------------------------------------------------------------------------------------
// Cells of the other sheets
// ---------------------------------------------------------------------------------------------------------

// Frames a sheet region holds: its square cells (or the cell sizes the drawing code uses).
struct Frames {
    int w, h;
};

// A key without a rule of its own gives the whole cell as one frame. These sizes must agree with
// the ones the cells are cut by when drawn, or a figure would be split between two frames.
Frames framesOf(const std::string& key, const Rect& c) {
    if (key == "HITOO" || key == "HITOW") return {22, 32};
    if (key == "KARASU" || key == "SROBO" || startsWith(key, "ZAKO") || startsWith(key, "USA"))
        return {32, 32};
    if (key == "HitemManagerAWARI" || startsWith(key, "GHOST") || key == "MROBO") return {64, 64};
    return {c.w, c.h};
}

// Calls draw with each frame's rectangle, its running number and its row, from left to right and
// then down. A region of 160 by 96 with frames of 32 gives 15 calls, number 5 being the first of
// row 1. A rest too small for a whole frame is left untouched. Both frame sizes must be above 0,
// or the loops would not advance.
void forEachFrame(const Rect& c, Frames f, auto&& draw) {
    int index = 0;
    for (int y = c.y; y + f.h <= c.y + c.h; y += f.h)
        for (int x = c.x; x + f.w <= c.x + c.w; x += f.w)
            draw(Rect{x, y, f.w, f.h}, index++, (y - c.y) / f.h);
}

// The frame's number drives the beat or step of the figure. A key with no branch here draws
// nothing, so its cell keeps the picture's background.
void drawEnemyCell(Painter& p, const Rect& c, const std::string& key) {
    const std::uint32_t col = keyColour(key);
    const Frames f = framesOf(key, c);
    if (startsWith(key, "ZAKO") || key == "HitemManagerAWARI") {
        const bool large = key == "HitemManagerAWARI";
        forEachFrame(c, f, [&](const Rect& r, int i, int row) {
            // Small: cells 0-4 front, 5-9 turning left, 10-14 right. Large: rows front, right, left.
            double lean = 0;
            // The large sheet takes its direction from the row and the small one from the running
            // number, so the small one works however many cells its rows have: number 7 leans left
            // and number 12 right.
            if (large)
                lean = row == 1 ? 1 : row == 2 ? -1 : 0;
            else
                lean = i >= 10 && i < 15 ? 1 : i >= 5 && i < 10 ? -1 : 0;
            // The large fairy has a fixed orange, as its key does not name a colour the way the
            // small ones' keys can.
            fairy(p, r, large ? argb(255, 240, 170, 40) : col, lean, i);
        });
    } else if (key == "KARASU") {
        // Row 1 faces right; the other rows face left.
        forEachFrame(c, f, [&](const Rect& r, int i, int row) { crow(p, r, row == 1 ? 1 : -1, i); });
    } else if (startsWith(key, "GHOST")) {
        forEachFrame(c, f, [&](const Rect& r, int i, int) { ghost(p, r, col, i); });
    } else if (startsWith(key, "USA")) {
        forEachFrame(c, f, [&](const Rect& r, int i, int) { rabbit(p, r, lighter(col, 0.3), i, true); });
    } else if (key == "SROBO" || key == "MROBO") {
        forEachFrame(c, f, [&](const Rect& r, int i, int) { robot(p, r, argb(255, 150, 160, 175), i); });
    }
}

// Draws the cells that are neither bullets nor enemies, by the key's beginning or the whole key.
// The last branch gives a key with no drawing a round bullet with its name at the foot, so it can
// still be recognised on the screen.
void drawOtherCell(Painter& p, const Rect& c, const std::string& key) {
    const std::uint32_t col = keyColour(key);
    if (startsWith(key, "ORUSETAVISHOT")) {  // the player's needles
        // Tall and narrow, standing upright in the cell like the pointed bullets, with a white
        // core over the colour.
        p.ellipse(c.cx(), c.cy(), c.w * 0.16, c.h * 0.46, withAlpha(col, 230));
        p.ellipse(c.cx(), c.cy(), c.w * 0.07, c.h * 0.32, kWhite);
    } else if (startsWith(key, "BRABBLE") || key == "AURAY" || key == "AURALB") {
        p.glow(c.cx(), c.cy(), c.w / 2.0, c.h / 2.0, col);
        p.disc(c.cx(), c.cy(), c.w / 4.0, withAlpha(col, 230));
        p.disc(c.cx(), c.cy(), c.w / 8.0, kWhite);
    } else if (key == "VALKAS") {  // flies along its width
        p.glow(c.cx(), c.cy(), c.w / 2.0, c.h / 2.0, suffixColour("LB"));
        p.ellipse(c.cx(), c.cy(), c.w * 0.4, c.h * 0.18, kWhite);
    } else if (key == "LEFFECT") {
        p.glow(c.cx(), c.cy(), c.w / 2.0, c.h / 2.0, argb(255, 200, 230, 255));
    } else if (key == "VALKAOA" || key == "VALKAOU") {
        const double r = c.shorter() / 2.0 - 0.5;
        p.disc(c.cx(), c.cy(), r, argb(255, 150, 90, 230));
        // The rim is a quarter of the radius but at least one pixel, so the orb keeps an outline
        // in a tiny cell as well.
        p.ring(c.cx(), c.cy(), r, std::max(1.0, r / 4), argb(255, 230, 210, 255));
        p.disc(c.cx(), c.cy(), r * 0.35, kWhite);
    } else if (key == "VALKABOMB") {
        p.glow(c.cx(), c.cy(), c.w / 2.0, c.h / 2.0, argb(255, 160, 110, 255));
        p.label(c, key, kWhite, inkEdge(), 3);
    } else if (startsWith(key, "KEDAMA")) {
        fuzzball(p, c, col);
    } else if (startsWith(key, "ONMYOU")) {
        yinYang(p, c, col);
    } else if (startsWith(key, "ICE")) {
        p.rect(c.x + 1, c.y + 1, c.x + c.w - 1, c.y + c.h - 1, argb(150, 170, 225, 255));
        p.outline(c.x + 1, c.y + 1, c.x + c.w - 1, c.y + c.h - 1, 2, argb(230, 235, 250, 255));
        p.line(c.x + 6, c.y + c.h - 10, c.x + c.w - 10, c.y + 6, 2, argb(200, 255, 255, 255));
        footKey(p, c, key);
    } else if (startsWith(key, "ZAKOBREAK")) {
        burst(p, c, col);
        footKey(p, c, key);
    } else if (key == "MAGICCIRCLE") {
        magicCircle(p, c, argb(255, 120, 160, 255));
    } else if (key == "HITOO" || key == "HITOW") {
        forEachFrame(c, framesOf(key, c), [&](const Rect& r, int i, int) { person(p, r, col, i); });
    } else if (startsWith(key, "USAGI")) {
        forEachFrame(c, Frames{32, 32}, [&](const Rect& r, int i, int) { rabbit(p, r, col, i, false); });
    } else if (startsWith(key, "KAKU")) {
        p.rect(c.x + 8, c.y + 8, c.x + c.w - 8, c.y + c.h - 8, withAlpha(col, 70));
        p.outline(c.x + 8, c.y + 8, c.x + c.w - 8, c.y + c.h - 8, 12, withAlpha(col, 230));
        p.outline(c.x + 20, c.y + 20, c.x + c.w - 20, c.y + c.h - 20, 3, withAlpha(kWhite, 200));
        p.label(c, key, kWhite, inkEdge(), 4);
    } else if (startsWith(key, "SKULL")) {
        skull(p, c, col);
    } else if (startsWith(key, "GEAR")) {
        forEachFrame(c, Frames{128, 128}, [&](const Rect& r, int i, int) {
            // Each frame turns the gear by 6 degrees. Its ten teeth are 36 degrees apart, so after
            // six frames it looks as it did at the start and the turning can loop without a jump.
            // A radius of 56 ends 120 pixels down the 128-pixel frame, where the key's letters
            // begin.
            gear(p, r.cx(), r.cy(), 56, i * kPi / 30, col);
            footKey(p, r, key);
        });
    } else if (startsWith(key, "BIRD")) {
        forEachFrame(c, Frames{32, 32}, [&](const Rect& r, int i, int) { bird(p, r, col, i); });
    } else if (startsWith(key, "NAME")) {
        p.rect(c.x + 4, c.y + 4, c.x + c.w - 4, c.y + c.h - 4, argb(120, 20, 30, 60));
        p.label(c, key, kWhite, inkEdge(), 5);
    } else {
        roundBullet(p, c, col);
        footKey(p, c, key);
    }
}

// ---------------------------------------------------------------------------------------------------------
// Whole pictures
// ---------------------------------------------------------------------------------------------------------

enum class Look {
    Frame,         // the play screen's frame: opaque, with a hole over the field
    Pattern,       // an opaque backdrop
    Ending,        // an ending's full-screen picture: a backdrop with a light band under the talk's text
    Door,          // one leaf of the title's door
    Portrait,      // a character, for talks, cut-ins and the team select
    BossSheet,     // 4 x 5 cells of a boss (86 pixels, 170 for the large one)
    MachineSheet,  // the same for the mid-boss machines
    Emblem,        // the extra boss's large form: drawn whole, turning
    Craft,         // a small spinning craft
    ShipSheet,     // 5 x 3 cells of 30 x 51: the player's characters
    Options,       // two 16 x 16 option orbs
    Familiars,     // two 75 x 75 bomb familiars
    Summon,        // a small figure
    Glow,          // a soft light in the colour
    Halo,          // a soft ring of light with a clear middle, so what it surrounds stays in sight
    Charge,        // a bright ring closing in on a boss, over her magic circle
    Streak,        // a vertical light
    Ring,          // a circle outline
    Magic,         // a magic circle
    Burst,         // an explosion ring
    Energy,        // four 128 cells of an energy ring
    Item,          // a 16 x 16 item with its letter
    ItemMarks,     // the arrows above the field
    Hearts,        // the HUD's life marks
    Stars,         // the HUD's bomb marks
    Line,          // a separator line
    GaugeFill,     // the bomb gauge
    GaugeFrame,    // the bomb gauge's frame
    Labels,        // strips of words
    Plate,         // a translucent panel with its key
    Highlight,     // the menu's cursor bar
    Cursor,        // a small triangle pointing right
    GearPicture,   // one gear
    Gears,         // four 64 x 64 gears
    NameRows,      // rows of 192 x 24 name plates
    Spiky,         // a mine
    Hole,          // a dark hole with a rim
    Anchor,        // an anchor
    Token,         // anything else: a translucent round token with its key
};

// One line of the table: a piece of a path, the size in pixels of the picture made for it, and the
// drawing that fills it.
struct WholeRule {
    std::string_view pathPart;  // matched case-insensitively
    int w, h;
    Look look;
};

// First match wins; sizes follow how the pictures are drawn (positions, cells and source rectangles).
constexpr WholeRule kWholeRules[] = {
    {"stgframe/frameimg", 640, 480, Look::Frame},
    {"stgframe/frame_star", 160, 15, Look::Stars},
    {"stgframe/frame_heart", 150, 15, Look::Hearts},
    {"stgframe/STGLine", 224, 2, Look::Line},
    {"stgframe/ItemLine", 384, 16, Look::Line},
    {"stgframe/bombgage1", 200, 20, Look::GaugeFill},
    {"stgframe/bombgage2", 200, 20, Look::GaugeFrame},
    {"stgframe/bosschstr", 164, 60, Look::Labels},
    {"system/item/itemup", 36, 12, Look::ItemMarks},
    {"system/item/", 16, 16, Look::Item},
    {"back/title/back", 640, 480, Look::Pattern},
    {"back/title/door", 640, 480, Look::Door},
    {"back/spell/", 512, 512, Look::Pattern},
    {"img/gallery/", 640, 480, Look::Pattern},
    {"movie/Stage05", 384, 448, Look::Pattern},
    {"movie/", 448, 576, Look::Pattern},
    {"others/zvl", 640, 480, Look::Ending},
    {"others/edback", 640, 1200, Look::Pattern},  // the staff roll scrolls it up 720 pixels
    {"player/char/", 280, 360, Look::Portrait},
    {"boss/char/", 280, 360, Look::Portrait},
    {"boss/dots/glowmaw", 680, 680, Look::BossSheet},
    {"boss/dots/devazuzu", 344, 430, Look::MachineSheet},
    {"boss/dots/intercepter", 344, 430, Look::MachineSheet},
    {"boss/dots/vexley2", 256, 256, Look::Emblem},
    {"boss/dots/kogataki_32", 32, 32, Look::Craft},
    {"boss/dots/kogataki_64", 64, 64, Look::Craft},
    {"boss/dots/", 344, 430, Look::BossSheet},
    {"player/dots/", 150, 153, Look::ShipSheet},
    {"player/others/Option.png", 32, 16, Look::Options},
    {"player/others/DotOT", 150, 75, Look::Familiars},
    {"player/others/mbomb", 128, 128, Look::Plate},
    {"player/others/prunia", 86, 86, Look::Summon},
    {"player/others/ShotE", 16, 32, Look::Streak},
    {"player/others/Grazefire", 16, 16, Look::Glow},
    {"player/others/ConnectCircle", 96, 96, Look::Ring},
    {"player/others/shadow", 64, 64, Look::Glow},
    {"system/others/light", 32, 32, Look::Glow},
    {"system/others/white", 96, 96, Look::Glow},
    {"system/others/WLine", 384, 8, Look::Line},
    {"system/others/gear", 128, 128, Look::GearPicture},
    {"system/others/edgear", 128, 128, Look::GearPicture},
    {"zako/others/explode", 128, 128, Look::Burst},
    {"zako/others/energy", 512, 128, Look::Energy},
    {"zako/others/cannonlaser", 32, 256, Look::Streak},
    {"boss/others/LifeCircle", 128, 128, Look::Ring},
    {"boss/others/Charge", 128, 128, Look::Charge},
    {"boss/others/emarker", 48, 16, Look::Labels},
    {"boss/others/spellframe", 256, 32, Look::Plate},
    {"boss/others/spellstring", 128, 16, Look::Labels},
    {"boss/others/BreakE", 256, 256, Look::Burst},
    {"boss/others/Aura", 64, 64, Look::Halo},
    {"boss/others/RippleAura", 128, 128, Look::Halo},
    {"boss/others/magic", 128, 128, Look::Magic},
    {"boss/others/firering", 128, 128, Look::Ring},
    {"boss/others/search", 64, 64, Look::Ring},
    {"boss/others/target", 64, 64, Look::Ring},
    {"boss/others/Babble", 32, 32, Look::Ring},
    {"boss/others/Line", 16, 256, Look::Streak},
    {"system/bullets/BulletD", 32, 32, Look::Glow},
    {"system/bullets/AuraWaku", 64, 64, Look::Ring},
    {"system/bullets/AuraSpark", 32, 32, Look::Glow},
    {"system/bullets/anceffect", 64, 64, Look::Ring},
    {"system/bullets/anchor", 64, 64, Look::Anchor},
    {"system/bullets/saw", 64, 64, Look::GearPicture},
    {"system/bullets/nokogiri", 64, 64, Look::GearPicture},
    {"system/bullets/mine", 32, 32, Look::Spiky},
    {"system/bullets/holl", 64, 64, Look::Hole},
    {"talk/talkframe", 384, 112, Look::Plate},
    {"talk/gear", 64, 64, Look::GearPicture},
    {"talk/name", 192, 384, Look::NameRows},
    {"talk/bc", 256, 64, Look::Plate},
    {"system/title/titlelogo", 384, 184, Look::Labels},
    {"system/title/triicon", 24, 24, Look::Cursor},
    {"system/title/IronPlate", 600, 330, Look::Plate},  // the size of its largest use
    {"system/title/MetalDerec", 560, 26, Look::Highlight},
    {"system/title/Clear", 96, 24, Look::Labels},
    {"system/title/Challenge", 96, 24, Look::Labels},
    {"system/title/clogoa", 256, 256, Look::Magic},
    {"system/title/clogob", 320, 48, Look::Labels},
    {"system/title/Player", 256, 48, Look::Labels},
    {"system/title/gears", 128, 128, Look::Gears},
    {"system/title/kemuri", 64, 64, Look::Glow},
};

const WholeRule& ruleFor(const std::string& path) {
    static constexpr WholeRule kToken{"", 64, 64, Look::Token};
    // The special parts must stand above the general ones that contain them. "movie/Stage05" comes
    // before "movie/", or that movie would be 448 by 576 instead of 384 by 448, and "boss/dots/"
    // comes after the bosses with a size or look of their own.
    for (const WholeRule& r : kWholeRules)
        if (has(path, r.pathPart)) return r;
    // The rules and the token live as long as the program, so the reference stays valid for the
    // caller.
    return kToken;
}

// Backdrops: one of six patterns in two shades of the colour, a little lighter towards the bottom.
void pattern(Picture& pic, std::uint32_t col, std::uint32_t seed) {
    // Both shades are far darker than the colour, so texts and sprites stand out from a backdrop.
    // The seed picks the pattern by its remainder, so a key gets the same one on each run.
    const std::uint32_t base = darker(col, 0.7), accent = darker(col, 0.45);
    const int kind = static_cast<int>(seed % 6);
    const double cx = pic.w / 2.0, cy = pic.h / 2.0;
    for (int y = 0; y < pic.h; ++y) {
        // How much darker the row is made: 0.15 at the top, falling to nearly 0 at the bottom. It
        // depends on y alone, so the two shades are mixed once per row and not once per pixel.
        const double shade = 0.15 * (1 - static_cast<double>(y) / std::max(1, pic.h));
        const std::uint32_t off = darker(base, shade), on = darker(accent, shade);
        // Pixels are written directly and not blended, so the backdrop replaces whatever was there
        // and has to be drawn first. The cast makes the product a size_t before it is used as an
        // index.
        std::uint32_t* row = &pic.px[static_cast<std::size_t>(y) * pic.w];
        for (int x = 0; x < pic.w; ++x) {
            bool lit = false;
            switch (kind) {
                case 0:
                    // Diagonal stripes, 24 pixels wide along the row, since x + y is constant on a
                    // diagonal.
                    lit = ((x + y) / 24) % 2 == 0;
                    break;
                case 1:
                    lit = ((x / 32) + (y / 32)) % 2 == 0;
                    break;
                case 2:
                    // Rings around the picture's middle, each 20 pixels wide.
                    lit = static_cast<int>(std::hypot(x - cx, y - cy) / 20) % 2 == 0;
                    break;
                case 3:
                    // Small diamonds: the sum of the distances from the middle of a 48-pixel tile
                    // stays below 14.
                    lit = (std::abs((x % 48) - 24) + std::abs((y % 48) - 24)) < 14;
                    break;
                case 4:
                    // Bands 20 pixels high whose edges follow a sine wave, 12 pixels up and down.
                    lit = static_cast<int>((y + 12 * std::sin(x / 30.0)) / 20) % 2 == 0;
                    break;
                default:
                    // Dots of radius 8 in the middle of 40-pixel tiles.
                    lit = std::hypot((x % 40) - 20, (y % 40) - 20) < 8;
                    break;
            }
            row[x] = lit ? on : off;
        }
    }
}

std::uint32_t seedOf(const std::string& key) {
    // Each step multiplies by 31, so the order of the letters counts, and the unsigned sum wraps
    // around without harm on long keys. "AB" gives 65 * 31 + 66 = 2081, and 2081 % 6 = 5 picks the
    // dots.
    std::uint32_t seed = 0;
    for (unsigned char ch : key) seed = seed * 31 + ch;
    return seed;
}

// The ending talk writes the speaker and the line in black from (50, 400) and (50, 440), straight over the
// picture: the band under them is light, and the key sits small above it.
void drawEnding(Picture& pic, const std::string& key, std::uint32_t col) {
    // 16 pixels above the talk's first line. Moving the talk's text means moving this too, as its
    // black letters need the light band behind them.
    constexpr int kBandTop = 384;
    pattern(pic, col, seedOf(key));
    Painter p(pic, {0, 0, pic.w, pic.h});
    p.rect(0, kBandTop, pic.w, pic.h, lighter(col, 0.85));
    p.rect(0, kBandTop, pic.w, kBandTop + 3, lighter(col, 0.4));
    // The key may take half the width at most and is left out when even scale 1 is too wide. At
    // scale 2 it starts at y = 362 and ends 8 pixels above the band.
    const int scale = Painter::fitScale(key, pic.w / 2, 20, 2);
    if (scale)
        p.text(8, kBandTop - 7 * scale - 8, scale, key, withAlpha(kWhite, 110), withAlpha(kBlack, 110));
}

void drawFrame(Picture& pic) {
    Painter p(pic, {0, 0, pic.w, pic.h});
    // The field's edges in the frame, 384 by 448 pixels. They are fixed numbers for a 640 by 480
    // picture, and the loops below index pixels by them, so a smaller picture would be written
    // past its end.
    constexpr int kLeft = 32, kTop = 16, kRight = 416, kBottom = 464;
    for (int y = 0; y < pic.h; ++y)
        for (int x = 0; x < pic.w; ++x) {
            const bool stripe = ((x + y) / 6) % 8 == 0;
            pic.px[static_cast<std::size_t>(y) * pic.w + x] =
                stripe ? argb(255, 38, 46, 68) : argb(255, 28, 34, 52);
        }
    // The HUD's panel and the bevel around the field.
    p.rect(424, 8, 632, 472, argb(255, 22, 26, 42));
    p.outline(424, 8, 632, 472, 1, argb(255, 90, 104, 140));
    // The bevel's lines begin 3 and 1 pixels outside the field. Clearing the field comes after
    // them and sets the pixels to 0 directly, because blending a transparent colour would leave
    // what is there.
    p.outline(kLeft - 3, kTop - 3, kRight + 3, kBottom + 3, 2, argb(255, 120, 136, 176));
    p.outline(kLeft - 1, kTop - 1, kRight + 1, kBottom + 1, 1, argb(255, 10, 12, 20));
    // The field itself is left clear.
    for (int y = kTop; y < kBottom; ++y)
        for (int x = kLeft; x < kRight; ++x) pic.px[static_cast<std::size_t>(y) * pic.w + x] = 0;
    // Written after the clearing, in the strip below the field: it starts at y = 469 and its 7
    // rows end well inside the 480.
    p.text(kLeft, kBottom + 5, 1, "FRAMEIMG", argb(255, 120, 136, 176), argb(255, 10, 12, 20));
}

void drawDoor(Picture& pic, const std::string& path, std::uint32_t col) {
    // Whole screens with one leaf: the left door's on the left half, the right door's on the right, so the
    // opened door slides its leaf off the screen.
    const bool right = has(path, "doorR");
    const int x0 = right ? pic.w / 2 : 0;
    Painter p(pic, {0, 0, pic.w, pic.h});
    p.rect(x0, 0, x0 + pic.w / 2, pic.h, darker(col, 0.5));
    for (int k = 0; k < 6; ++k) p.rect(x0, 40 + k * 76, x0 + pic.w / 2, 46 + k * 76, darker(col, 0.3));
    p.outline(x0, 0, x0 + pic.w / 2, pic.h, 4, darker(col, 0.2));
    // The key small, one letter under the other along the leaf's outer edge: the menus shown between the
    // closed doors write their titles, rows and hints over every other part of the screen.
    const std::string key = fileKey(path);
    // Letters are 9 pixels apart, 7 rows and room for the dark edges, and the column is centred on
    // the height: 4 letters start at 240 - 18 = 222. On the right leaf the 5-pixel letter ends 6
    // pixels from the screen's edge, as far as it starts from it on the left.
    const int x = right ? pic.w - 6 - 5 : 6, top = pic.h / 2 - static_cast<int>(key.size()) * 9 / 2;
    for (std::size_t k = 0; k < key.size(); ++k)
        p.text(x, top + static_cast<int>(k) * 9, 1, std::string(1, key[k]), withAlpha(kWhite, 150),
               withAlpha(kBlack, 150));
}

// A character's portraits (tavi01 to tavi09-2 and so on) share one figure in the character's colour, drawn
// once; each carries its own key.
void drawPortrait(Picture& pic, const std::string& key, const std::string& path) {
    // The function may run on several threads at once, so the shared map is touched only under
    // this mutex. Any new use of figures must take it as well.
    static std::mutex cacheMutex;
    static std::map<std::uint32_t, Picture> figures;
    const std::uint32_t col = characterColour(path);
    bool drawn = false;
    {
        std::lock_guard<std::mutex> lock(cacheMutex);
        auto it = figures.find(col);
        // The size is compared too, because copying the pixels of a figure of another size would
        // leave px out of step with w and h.
        if (it != figures.end() && it->second.w == pic.w && it->second.h == pic.h) {
            pic.px = it->second.px;
            drawn = true;
        }
    }
    Painter p(pic, {0, 0, pic.w, pic.h});
    if (!drawn) {
        // The drawing is done without the lock, so a slow figure does not hold up the other
        // threads. Two threads may then draw the same figure, but the result is the same and
        // emplace keeps the one that came first.
        p.glow(pic.w / 2.0, pic.h / 2.0, pic.w / 2.0, pic.h / 2.0, withAlpha(col, 90));
        doll(p, {0, 0, pic.w, pic.w}, col, 0, 1, 8);
        std::lock_guard<std::mutex> lock(cacheMutex);
        // The figure is stored as a copy before the key is written on it. Moving this below the
        // label would put the first portrait's key on all the others of that colour.
        figures.emplace(col, pic);
    }
    // The key small on the dress: the talks show a portrait half out of the field, the menus write beside
    // and below it.
    const double s = pic.w / 86.0, hemY = 8 * s + 72 * s;
    p.label({0, static_cast<int>(hemY - 22 * s), pic.w, static_cast<int>(12 * s)}, key, kWhite, inkEdge(), 1);
}

// Cells of a boss sheet: row 0 front (four steps of a bob), 1 moving right, 2 moving left, 3 and 4 poses.
void drawBossSheet(Picture& pic, const std::string& key, std::uint32_t col, bool machineLook) {
    // Sheets have four square cells across, and the height decides the rows: 344 by 430 gives
    // cells of 86 in five rows, 680 by 680 cells of 170 in four, so the large boss has no row 4.
    const int cell = pic.w / 4;
    Painter all(pic, {0, 0, pic.w, pic.h});
    for (int row = 0; row < pic.h / cell; ++row)
        for (int c = 0; c < 4; ++c) {
            const Rect r{c * cell, row * cell, cell, cell};
            // Each cell has its own clip, so a raised arm or a strong lean cannot leave stray
            // pixels in the neighbouring frame.
            Painter p(pic, r);
            if (machineLook) {
                machine(p, r, col, c + row * 4);
            } else {
                // The tilt grows by 0.3 a cell, from 0.4 to 1.3, so the rows that move show the
                // figure leaning in step by step.
                const double lean = row == 1 ? 0.4 + 0.3 * c : row == 2 ? -0.4 - 0.3 * c : 0;
                // Row 3 holds the arms out for two cells and raises them for two; row 4 switches
                // between raised and out from cell to cell. The other rows keep them down.
                const int arms = row == 3 ? 1 + (c > 1) : row == 4 ? 2 - (c % 2) : 0;
                doll(p, r, col, lean, arms, row == 0 ? (c % 2) * 2.0 : 0.0);
            }
            footKey(p, r, key);
        }
}

void drawShipSheet(Picture& pic, std::uint32_t col) {
    for (int row = 0; row < 3; ++row)
        for (int c = 0; c < 5; ++c) {
            const Rect r{c * 30, row * 51, 30, 51};
            Painter p(pic, r);
            // Row 1 tilts left, row 2 right; the figure stands in a 30-pixel square a little below the top.
            const double lean = row == 1 ? -0.6 : row == 2 ? 0.6 : 0;
            // The box is 30 wide, so a unit is about 0.35 pixels and the figure about 25 pixels
            // high, leaving room for the light at 44. Here row 1 leans left and row 2 right, the
            // other way round from the boss sheets.
            doll(p, {r.x, r.y + 8, 30, 30}, col, lean, 0, (c % 2) * 1.0);
            p.glow(r.cx(), r.y + 44, 6, 6, argb(255, 255, 200, 120));  // the engine's light under the feet
        }
}

void drawWholeLook(Picture& pic, const std::string& path, const WholeRule& rule) {
    const std::string key = fileKey(path);
    // The colour belongs to this picture's key. The boss and ship sheets and the portraits take
    // characterColour instead, so that one character looks the same in all of them.
    const std::uint32_t col = colourOf(key);
    const Rect all{0, 0, pic.w, pic.h};
    Painter p(pic, all);
    const double cx = pic.w / 2.0, cy = pic.h / 2.0, r = std::min(pic.w, pic.h) / 2.0;
    // There is no default, so a Look added to the enum needs its own case; without one the picture
    // is returned as it was created.
    switch (rule.look) {
        case Look::Frame:
            drawFrame(pic);
            break;
        case Look::Pattern: {
            pattern(pic, col, seedOf(key));
            // As on the endings, the key is small and faint and is left out when it would take
            // more than half the width; here it sits 8 pixels above the bottom.
            const int scale = Painter::fitScale(key, pic.w / 2, 20, 2);
            if (scale)
                p.text(8, pic.h - 7 * scale - 8, scale, key, withAlpha(kWhite, 110), withAlpha(kBlack, 110));
            break;
        }
        case Look::Ending:
            drawEnding(pic, key, col);
            break;
        case Look::Door:
            drawDoor(pic, path, col);
            break;
        case Look::Portrait:
            drawPortrait(pic, key, path);
            break;
        case Look::BossSheet:
            drawBossSheet(pic, key, characterColour(path), false);
            break;
        case Look::MachineSheet:
            drawBossSheet(pic, key, characterColour(path), true);
            break;
        case Look::Emblem:
            // The circle and the star are the turning form; the key goes on last in a band 40
            // pixels high across the middle.
            magicCircle(p, all, col);
            p.star(cx, cy, r * 0.6, r * 0.3, 8, 0, withAlpha(col, 200));
            p.label({0, pic.h / 2 - 20, pic.w, 40}, key, kWhite, inkEdge(), 3);
            break;
        case Look::Craft:
            // Three arms 120 degrees apart, so the craft shows its spin. The two discs cover the
            // place where the see-through arms overlap.
            for (int k = 0; k < 3; ++k) {
                const double a = k * 2 * kPi / 3;
                p.line(cx, cy, cx + r * 0.95 * std::cos(a), cy + r * 0.95 * std::sin(a), r * 0.3,
                       withAlpha(col, 220));
            }
            p.disc(cx, cy, r * 0.45, lighter(col, 0.3));
            p.disc(cx, cy, r * 0.2, kWhite);
            break;
        case Look::ShipSheet:
            drawShipSheet(pic, characterColour(path));
            break;
        case Look::Options:
            for (int k = 0; k < 2; ++k) {
                const Rect c{k * 16, 0, 16, 16};
                // Red on the left and blue on the right. The familiars below have blue first.
                const std::uint32_t oc = k == 0 ? argb(255, 255, 80, 80) : argb(255, 80, 140, 255);
                p.disc(c.cx(), c.cy(), 7, oc);
                p.ring(c.cx(), c.cy(), 7.5, 1.5, kWhite);
                p.disc(c.cx(), c.cy(), 2.5, kWhite);
            }
            break;
        case Look::Familiars:
            for (int k = 0; k < 2; ++k) {
                const Rect c{k * 75, 0, 75, 75};
                // A painter for each half, so one familiar's glow cannot spill over the border
                // into the other's cell.
                Painter q(pic, c);
                const std::uint32_t fc = k == 0 ? argb(255, 90, 160, 255) : argb(255, 255, 90, 90);
                q.glow(c.cx(), c.cy(), 37, 37, fc);
                q.star(c.cx(), c.cy(), 26, 12, 6, 0, withAlpha(fc, 230));
                q.disc(c.cx(), c.cy(), 9, kWhite);
            }
            break;
        case Look::Summon:
            doll(p, all, argb(255, 255, 90, 220), 0, 2, 0);
            break;
        case Look::Glow:
            // The shadow is the same soft shape in black; the other glows are a light tint of
            // their own colour.
            p.glow(cx, cy, pic.w / 2.0, pic.h / 2.0,
                   has(path, "shadow") ? argb(255, 0, 0, 0) : lighter(col, 0.4));
            break;
        case Look::Halo:
            // Six thin rings side by side, from 0.55 to 0.95 of the radius, with alpha going down
            // from 90 to 20, so the light fades outwards while everything inside the first ring
            // stays clear.
            for (int k = 0; k < 6; ++k)
                p.ring(cx, cy, r * (0.55 + 0.08 * k), r * 0.08, withAlpha(lighter(col, 0.3), 90 - 14 * k));
            break;
        case Look::Charge:
            // Drawn added over the boss's purple magic circle: light and thick enough to stand out from it,
            // the middle clear so the boss stays in sight.
            p.ring(cx, cy, r - 1, r * 0.34, argb(80, 255, 235, 170));
            // Three bright rings over the broad faint one, at 0.92, 0.75 and 0.58 of the radius.
            // Width and alpha (255, 200, 145) shrink inwards.
            for (int k = 0; k < 3; ++k)
                p.ring(cx, cy, r * (0.92 - 0.17 * k), r * (0.12 - 0.03 * k),
                       withAlpha(argb(255, 255, 250, 215), 255 - 55 * k));
            break;
        case Look::Streak:
            // Only the shot fades at its ends; the other streaks must keep full strength from top
            // to bottom.
            beamStrip(p, all, col, has(path, "ShotE"));
            break;
        case Look::Ring:
            p.ring(cx, cy, r - 1, std::max(2.0, r / 10), withAlpha(lighter(col, 0.3), 230));
            // The target mark also gets four lines at right angles, from 0.3 of the radius out to
            // the ring, which leaves its middle open.
            if (has(path, "target"))
                for (int k = 0; k < 4; ++k) {
                    const double a = k * kPi / 2;
                    p.line(cx + r * 0.3 * std::cos(a), cy + r * 0.3 * std::sin(a), cx + r * std::cos(a),
                           cy + r * std::sin(a), 2, withAlpha(col, 230));
                }
            break;
        case Look::Magic:
            magicCircle(p, all, col);
            break;
        case Look::Burst:
            burst(p, all, col);
            break;
        case Look::Energy:
            for (int k = 0; k < 4; ++k) {
                const Rect c{k * 128, 0, 128, 128};
                Painter q(pic, c);
                q.glow(c.cx(), c.cy(), 60, 60, argb(255, 120, 200, 255));
                // The radius goes 40, 45, 50, 55 over the four cells, so playing them in order
                // makes the ring swell.
                q.ring(c.cx(), c.cy(), 40 + k * 5, 6, argb(220, 200, 240, 255));
            }
            break;
        case Look::Item: {
            static constexpr struct {
                std::string_view file;
                char letter;
                std::uint32_t colour;
            } kItems[] = {{"item03", 'P', argb(255, 60, 110, 255)},
                          {"item04", 'B', argb(255, 40, 190, 70)},
                          {"item05", 'E', argb(255, 240, 70, 150)},
                          {"item07", 'S', argb(255, 230, 200, 40)},
                          {"item08", 'C', argb(255, 255, 140, 30)}};
            // A file not in the table still gets a readable item: a question mark on the colour of
            // its own key.
            char letter = '?';
            std::uint32_t ic = col;
            for (const auto& it : kItems)
                if (has(path, it.file)) {
                    letter = it.letter;
                    ic = it.colour;
                }
            p.rect(1, 1, 15, 15, ic);
            p.outline(1, 1, 15, 15, 1, kWhite);
            p.text(6, 4, 1, std::string(1, letter), kWhite, darker(ic, 0.6));
            break;
        }
        case Look::ItemMarks:
            for (int k = 0; k < 3; ++k) {
                // The middle arrow is blue and the outer two orange, each centred in a 12-pixel
                // cell.
                const std::uint32_t mc = k == 1 ? argb(255, 60, 110, 255) : argb(255, 255, 140, 30);
                p.polygon({{k * 12 + 6.0, 1}, {k * 12 + 11.0, 10}, {k * 12 + 1.0, 10}}, mc);
            }
            break;
        case Look::Hearts:
            // One heart every 15 pixels, ten in a picture 150 wide. Each is two discs with a
            // triangle below, all opaque and of one colour, so the overlaps do not show.
            for (int k = 0; k * 15 < pic.w; ++k) {
                const double x = k * 15 + 7.5;
                p.disc(x - 3, 5, 3.6, argb(255, 255, 90, 160));
                p.disc(x + 3, 5, 3.6, argb(255, 255, 90, 160));
                p.polygon({{x - 6.6, 6}, {x + 6.6, 6}, {x, 13.5}}, argb(255, 255, 90, 160));
            }
            break;
        case Look::Stars:
            // One star every 16 pixels after a first column left free: the 160-pixel picture holds
            // ten, the last centred at 153.
            for (int k = 0; k * 16 + 1 < pic.w; ++k)
                p.star(k * 16 + 1 + 8, 7.5, 7, 3, 5, 0, argb(255, 120, 255, 140));
            break;
        case Look::Line: {
            const bool hud = has(path, "STGLine");
            for (int x = 0; x < pic.w; ++x) {
                // The HUD's line fades from 255 on the left to 56 at its last column; the product
                // comes before the division, as x / pic.w alone would be 0 in whole numbers. The
                // other lines have an even alpha and enough height for a key.
                const int alpha = hud ? 255 - 200 * x / pic.w : 160;
                p.rect(x, 0, x + 1, pic.h, withAlpha(kWhite, alpha));
            }
            if (!hud) p.label(all, key, kWhite, inkEdge(), 1);
            break;
        }
        case Look::GaugeFill:
            // Green on the left turning to yellow on the right, so a gauge cut off at its value
            // also shows by colour how full it is. The 2 pixels left free above and below are
            // where the frame's border lies.
            for (int x = 0; x < pic.w; ++x)
                p.rect(x, 2, x + 1, pic.h - 2,
                       mix(argb(255, 40, 200, 80), argb(255, 250, 230, 40), x / double(pic.w)));
            break;
        case Look::GaugeFrame:
            p.outline(0, 0, pic.w, pic.h, 2, argb(255, 200, 210, 230));
            // Marks at 40, 80, 120 and 160 divide the 200-pixel gauge into five parts.
            for (int x = 40; x < pic.w; x += 40)
                p.rect(x, pic.h - 6, x + 1, pic.h - 2, argb(255, 200, 210, 230));
            break;
        case Look::Labels: {
            if (has(path, "bosschstr")) {
                // Each word gets a row of 20 pixels and its own best scale: the ten letters of
                // MULTIPLIER take 118 pixels at scale 2, while the fifteen of CHALLENGE SCORE
                // would take 178 of the 164 and drop to 1.
                const char* words[] = {"MULTIPLIER", "CHALLENGE SCORE", "BOMB GAUGE"};
                for (int k = 0; k < 3; ++k)
                    p.label({0, k * 20, pic.w, 20}, words[k], argb(255, 160, 255, 255), inkEdge(), 2);
            } else if (has(path, "emarker")) {
                p.polygon({{cx, 1}, {cx + 7, 9}, {cx - 7, 9}}, argb(255, 255, 80, 80));
                p.rect(cx - 12, 10, cx + 12, 15, argb(255, 255, 80, 80));
            } else if (has(path, "title/PlayerH") || has(path, "title/PlayerE")) {
                // The team select's title picture: the team it stands for, by its two names in the game
                // (the short one of the result archive, the full one of the team distribution), both teams'
                // at one size: the full name takes two lines where one would not hold it. Lines 16 pixels
                // apart, the block in the middle of the picture.
                const bool teamA = has(path, "title/PlayerH");
                const std::uint32_t ink = teamA ? argb(255, 255, 230, 120) : argb(255, 140, 255, 160);
                constexpr int kScale = 2, kPitch = 16;
                std::vector<std::pair<std::string, std::uint32_t>> lines = {
                    {teamA ? "ORUSE & TAVI" : "VALKA & MIREL", ink}};
                // At scale 2 the first full name needs about 240 of the 256 pixels and stays on
                // one line. The second, with 28 letters, breaks into two.
                for (const std::string& line : Painter::wrap(
                         teamA ? "HAVEREL ORUSE & TAVI" : "HOLLIN VALKA & ECHOWAY MIREL", pic.w, kScale))
                    lines.emplace_back(line, kWhite);
                // Two lines make a block of 32 in the 48-pixel picture and start at y = 8; three
                // lines fill it from 0.
                const int top = (pic.h - kPitch * static_cast<int>(lines.size())) / 2;
                for (std::size_t i = 0; i < lines.size(); ++i)
                    p.label({0, top + kPitch * static_cast<int>(i), pic.w, kPitch}, lines[i].first,
                            lines[i].second, inkEdge(), kScale);
            } else if (has(path, "titlelogo")) {
                // The limit of 10 is not reached here: seven letters are 41 columns wide, and 9 is
                // the largest scale that fits them into 384 pixels.
                p.label({0, 20, pic.w, 90}, "VELMORA", argb(255, 240, 230, 255), argb(255, 60, 40, 120), 10);
                p.label({0, 120, pic.w, 40}, key, argb(255, 200, 190, 240), inkEdge(), 3);
            } else {
                p.label(all, key, lighter(col, 0.5), inkEdge(), 5);
            }
            break;
        }
        case Look::Plate:  // its key small in a corner: texts are written over plates
            p.rect(0, 0, pic.w, pic.h, argb(170, 30, 36, 56));
            p.outline(0, 0, pic.w, pic.h, 2, argb(230, 150, 165, 200));
            // The key is left out when it would not have 4 pixels free on both sides or when the
            // plate is lower than 16.
            if (pic.h >= 16 && static_cast<int>(key.size()) * 6 + 8 <= pic.w)
                p.text(pic.w - static_cast<int>(key.size()) * 6 - 4, pic.h - 11, 1, key,
                       withAlpha(kWhite, 90), withAlpha(kBlack, 90));
            break;
        case Look::Highlight:  // no key: a menu row is written over its whole length
            // Alpha falls from 120 on the left to 21 at the right end, so the bar fades out along
            // the row.
            for (int x = 0; x < pic.w; ++x)
                p.rect(x, 0, x + 1, pic.h, argb(120 - 100 * x / pic.w, 120, 170, 255));
            break;
        case Look::Cursor:
            p.polygon({{3, 3}, {21, 12}, {3, 21}}, argb(255, 255, 230, 120));
            p.polygon({{6, 8}, {14, 12}, {6, 16}}, kWhite);
            break;
        case Look::GearPicture:
            if (has(path, "saw") || has(path, "nokogiri"))  // bullets
                gear(p, cx, cy, r - 1, 0, argb(255, 200, 200, 210));
            else  // decorations the screens draw over texts: see-through, no key
                gear(p, cx, cy, r - 1, 0, withAlpha(col, 90));
            break;
        case Look::Gears:  // the menus' turning gears, over their rows: see-through
            for (int k = 0; k < 4; ++k) {
                // k % 2 gives the column and k / 2 the row, so the four frames run from left to
                // right and then down. Each is turned 0.2 radians further than the one before.
                const Rect c{(k % 2) * 64, (k / 2) * 64, 64, 64};
                Painter q(pic, c);
                gear(q, c.cx(), c.cy(), 30, k * 0.2, argb(90, 170, 150, 110));
            }
            break;
        case Look::NameRows:
            for (int row = 0; row * 24 < pic.h; ++row) {
                const Rect c{0, row * 24, pic.w, 24};
                Painter q(pic, c);
                q.rect(0, c.y + 2, pic.w, c.y + 22, argb(200, 30, 40, 70));
                // Each plate carries the key and its row number, so a name taken from the wrong
                // row is easy to see: a picture 384 high has rows 0 to 15.
                q.label(c, key + " " + std::to_string(row), kWhite, inkEdge(), 2);
            }
            break;
        case Look::Spiky:
            p.star(cx, cy, r - 0.5, r * 0.6, 8, 0, argb(255, 90, 90, 100));
            p.disc(cx, cy, r * 0.3, argb(255, 255, 60, 60));
            break;
        case Look::Hole:
            p.disc(cx, cy, r - 1, argb(230, 10, 0, 20));
            // A red rim for the files with "hollr" in their path, a blue one for the rest.
            p.ring(cx, cy, r - 1, 4, has(path, "hollr") ? suffixColour("R") : suffixColour("B"));
            break;
        case Look::Anchor:
            p.rect(cx - 3, cy - r * 0.8, cx + 3, cy + r * 0.7, argb(255, 150, 160, 180));
            p.ring(cx, cy - r * 0.8, r * 0.15, 3, argb(255, 150, 160, 180));
            p.rect(cx - r * 0.4, cy - r * 0.45, cx + r * 0.4, cy - r * 0.35, argb(255, 150, 160, 180));
            // The arms are a crescent: the outline goes from the left tip down to the foot, up to
            // the right tip and back through a point above the foot, so the shape stays simple and
            // hollow on top.
            p.polygon({{cx - r * 0.8, cy + r * 0.2},
                       {cx, cy + r * 0.8},
                       {cx + r * 0.8, cy + r * 0.2},
                       {cx, cy + r * 0.55}},
                      argb(255, 150, 160, 180));
            break;
        case Look::Token:
            p.disc(cx, cy, r - 1, withAlpha(col, 150));
            p.ring(cx, cy, r - 1, 2, lighter(col, 0.5));
            // A key too long for the token even at scale 1 is replaced by a white dot, so the
            // token still has a visible middle.
            if (!p.label({2, 2, pic.w - 4, pic.h - 4}, key, kWhite, inkEdge(), 2))
                p.disc(cx, cy, r * 0.3, kWhite);
            break;
    }
}

}  // namespace

// Any path gives a picture, as a path without a rule becomes a token of 64 by 64. The rule is used
// twice, for the size here and for the look in drawWholeLook.
Picture drawWholePicture(const std::string& path) {
    const WholeRule& rule = ruleFor(path);
    Picture pic(rule.w, rule.h);
    drawWholeLook(pic, path, rule);
    return pic;
}

Picture drawSheet(const std::vector<ManifestCell>& cells) {
    // The sheet is just large enough for its cells, reaching from (0, 0) to the farthest right and
    // bottom edges. Cells at (0, 0) of 32 by 32 and at (32, 16) of 16 by 48 give 48 by 64; an
    // empty list gives 0 by 0.
    int w = 0, h = 0;
    for (const ManifestCell& c : cells) {
        w = std::max(w, c.x + c.w);
        h = std::max(h, c.y + c.h);
    }
    Picture pic(w, h);
    std::vector<std::array<int, 4>> drawn;
    for (const ManifestCell& c : cells) {
        const std::array<int, 4> rect{c.x, c.y, c.w, c.h};
        // The first key listed for a cell decides its drawing. Drawing it twice would also blend
        // the soft edges over themselves and harden them. Only equal rectangles are skipped; cells
        // that merely overlap are both drawn.
        if (std::find(drawn.begin(), drawn.end(), rect) != drawn.end()) continue;  // a second key on one cell
        drawn.push_back(rect);
        const Rect r{c.x, c.y, c.w, c.h};
        Painter p(pic, r);
        // The break below leaves only the inner loop, so this flag carries the news that the cell
        // is done out to the outer one.
        bool bullet = false;
        for (const ColourSheet& s : kColourSheets)
            if (c.sheet == s.sheet && startsWith(c.key, s.stem)) {
                // The table's stem picks the shape and the cell's own key the colour. Both the
                // sheet and the beginning of the key have to match, so a key that happens to start
                // like a bullet on another sheet is not drawn as one.
                drawBulletCell(p, r, s.stem, keyColour(c.key));
                // Only the large single pictures have room for a key beside the drawing.
                if (r.shorter() >= 48 && std::string_view(s.stem) != "FIRE" &&
                    std::string_view(s.stem) != "ONP")
                    footKey(p, r, c.key);
                bullet = true;
                break;
            }
        if (bullet) continue;
        // Enemies are told by their sheet before the key is looked at, because beginnings overlap:
        // ZAKOBREAK also starts with ZAKO and USAGI with USA, and on the other sheets these mean a
        // burst and a different rabbit.
        if (has(c.sheet, "zako/dots/enemy")) {
            drawEnemyCell(p, r, c.key);
        } else if (c.key == "ATARI0" || c.key == "ATARI1") {
            // The hit-box marks turning over the slow ship: a ring with ticks, and a white dot.
            p.ring(r.cx(), r.cy(), 20, 2, argb(220, 255, 80, 80));
            for (int k = 0; k < 4; ++k) {
                // ATARI1's ticks are turned by 45 degrees, so they fall between those of ATARI0
                // when both marks lie over each other. The ticks cross the ring, from 14 to 22
                // pixels out, and show which way it turns.
                const double a = k * kPi / 2 + (c.key == "ATARI1" ? kPi / 4 : 0);
                p.line(r.cx() + 14 * std::cos(a), r.cy() + 14 * std::sin(a), r.cx() + 22 * std::cos(a),
                       r.cy() + 22 * std::sin(a), 2, argb(220, 255, 200, 200));
            }
            if (c.key == "ATARI0") p.disc(r.cx(), r.cy(), 3, kWhite);
        } else {
            drawOtherCell(p, r, c.key);
        }
    }
    return pic;
}

// The frame number alone decides where everything is, with no state from earlier calls, so frames
// can be asked for in any order or more than once. w and fps must not be 0, as both are divided
// by.
Picture drawMovieFrame(const std::string& name, int w, int h, int frame, int fps) {
    Picture pic(w, h);
    const std::uint32_t col = colourOf(name);
    const std::uint32_t base = darker(col, 0.75), accent = darker(col, 0.55);
    const int scroll = frame * 6;  // the backdrop drifts down
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const int yy = y - scroll;
            // yy is negative once the backdrop has moved, and % keeps the sign in C++, so 96 is
            // added and the remainder taken again. For y = 0 in frame 1, yy = -6 becomes 90 and
            // falls in square 1; a plain -6 / 48 would round to 0 and make the squares around zero
            // too tall. The 96 is two squares, after which the pattern repeats.
            const bool on = ((x / 48) + ((yy % 96 + 96) % 96) / 48) % 2 == 0;
            pic.px[static_cast<std::size_t>(y) * w + x] = on ? accent : base;
        }
    // Faint beside the sprites drawn over it: lights drifting down, the movie's name and time.
    Painter p(pic, {0, 0, w, h});
    for (int k = 0; k < 24; ++k) {
        // Multiplying by 97 and 61 scatters the lights without random numbers, so they keep their
        // places between frames. Each falls by 3 to 6 pixels a frame. The path is 20 pixels longer
        // than the picture and starts 10 above it, so a light, at most 3.5 in radius, leaves and
        // returns out of sight.
        const double x = (k * 97) % w, y = ((k * 61 + frame * (3 + k % 4)) % (h + 20)) - 10.0;
        p.disc(x, y, 1.5 + k % 3, withAlpha(lighter(col, 0.7), 100));
    }
    // Small in the middle: the stages draw their movie from different corners, so only the middle is sure
    // to show, and the field's texts sit at its top and bottom.
    const std::string time = std::to_string(frame * 1000 / fps) + " MS";
    p.label({0, h / 2 - 40, w, 12}, name + " " + time, withAlpha(kWhite, 90), withAlpha(kBlack, 90), 1);
    return pic;
}

}  // namespace standin
