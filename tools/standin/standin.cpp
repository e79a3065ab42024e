#include "standin.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <vector>

#include "frame/asset_manifest.h"
#include "frame/asset_tables.h"
#include "kit/kit.h"
#include "media.h"
#include "models.h"

namespace standin {
namespace {

// Bump when the generated data changes, so existing folders are rewritten.
constexpr const char* kVersion = "velmora stand-in data 2";
constexpr const char* kStampPath = "GAMEDATA/standin.stamp";

namespace fs = std::filesystem;

// Writes a game path (any separators and letter case) into the game folder: existing folders are matched
// case-insensitively, so "GameData/..." and "GAMEDATA/..." land in one folder as the game's resolver finds them.
bool writeGameFile(const std::string& gamePath, const std::vector<std::uint8_t>& bytes) {
    const std::string host = ResolveGamePath(gamePath);
    std::error_code ec;
    fs::create_directories(fs::path(host).parent_path(), ec);
    std::ofstream out(host, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

bool writeGameText(const std::string& gamePath, const std::string& text) {
    return writeGameFile(gamePath, std::vector<std::uint8_t>(text.begin(), text.end()));
}

std::string toCp932(const std::string& utf8) {
    std::string out;
    if (!ConvertCharCode(utf8, KitCodeUtf8, KitCodeCp932, out)) return utf8;
    return out;
}

std::string baseName(const std::string& path) {
    const std::size_t s = path.find_last_of("/\\");
    std::string b = s == std::string::npos ? path : path.substr(s + 1);
    const std::size_t dot = b.rfind('.');
    return dot == std::string::npos ? b : b.substr(0, dot);
}

bool contains(const std::string& s, const char* part) {
    std::string a = s, b = part;
    std::transform(a.begin(), a.end(), a.begin(), [](unsigned char c) { return std::tolower(c); });
    std::transform(b.begin(), b.end(), b.begin(), [](unsigned char c) { return std::tolower(c); });
    return a.find(b) != std::string::npos;
}

// Size of a whole picture by where it lives (the sheets take the extent of their cells).
std::pair<int, int> pictureSize(const std::string& path) {
    if (contains(path, "back/title/back.png") || contains(path, "stgframe/frameimg.png")) return {640, 480};
    if (contains(path, "back/title/door")) return {640, 480};
    if (contains(path, "img/back/spell/")) return {512, 512};
    if (contains(path, "img/gallery/")) return {640, 480};
    if (contains(path, "movie/")) return {512, 512};
    if (contains(path, "/char/")) return {256, 384};
    if (contains(path, "boss/dots/glowmaw")) return {680, 680};       // four columns of 170-pixel cells
    if (contains(path, "kogataki_32")) return {32, 32};
    if (contains(path, "kogataki_64")) return {64, 64};
    if (contains(path, "boss/dots/")) return {344, 430};              // four columns of 86-pixel cells, five rows
    if (contains(path, "player/dots/")) return {256, 256};
    if (contains(path, "talk/talkframe") || contains(path, "talk/name") || contains(path, "talk/bcname"))
        return {640, 160};
    if (contains(path, "stgframe/STGLine")) return {640, 8};
    if (contains(path, "system/title/titlelogo")) return {400, 160};
    if (contains(path, "system/title/IronPlate")) return {256, 64};
    if (contains(path, "others/names.png")) return {360, 1204};
    return {128, 128};
}

void writeWholePicture(const std::string& path, Report& r) {
    const auto [w, h] = pictureSize(path);
    Picture p(w, h);
    const std::string key = baseName(path);
    const std::uint32_t c = colourOf(path);
    // The title's doors are whole screens with one leaf: the left door's on the left half, the right door's on
    // the right, the rest clear, so the opened door slides its leaf off the screen.
    int x = 0, lw = w;
    if (contains(path, "back/title/door")) {
        lw = w / 2;
        x = contains(path, "doorR") ? w / 2 : 0;
    }
    p.fill(x, 0, lw, h, c);
    p.frame(x, 0, lw, h, inkOn(c));
    p.text(x, 0, lw, h, key, inkOn(c));
    if (writeGameFile(path, encodePng(p))) ++r.pictures;
}

// Other pictures the stage types, talks, gallery and front end load by path.
std::vector<std::string> extraPictures() {
    std::vector<std::string> out;
    for (int area = 1; area <= 16; ++area)
        for (int k = 1; k <= 6; ++k)
            out.push_back("GAMEDATA/img/back/spell/back" + std::to_string(area) + "-" + std::to_string(k) + ".png");
    for (int a = 1; a <= 2; ++a)
        for (int k = 1; k <= 4; ++k)
            out.push_back("GAMEDATA/img/back/spell/back14-" + std::to_string(a) + "-" + std::to_string(k) + ".png");
    for (const char* b : {"BN", "BS", "BP", "BKI", "BKU", "EX"})
        for (int k = 1; k <= 3; ++k)
            out.push_back(std::string("GAMEDATA/img/back/spell/back") + b + "-" + std::to_string(k) + ".png");
    for (const char* p : {"doorL", "doorR"}) out.push_back(std::string("GAMEDATA/img/back/title/") + p + ".png");
    for (const char* p : {"PlayerE", "PlayerH", "gears", "kemuri"})
        out.push_back(std::string("GAMEDATA/img/system/title/") + p + ".png");
    for (const char* p : {"Stage05", "Stage05-2", "Stage10", "Stage13", "Stage14", "Stage15", "StageB"})
        out.push_back(std::string("GameData/movie/") + p + ".png");
    // Portraits and cut-ins: every character's numbered pictures.
    for (const char* n : {"tavi", "oruse", "mirel", "valka", "prunia"})
        for (int k = 1; k <= 9; ++k) {
            out.push_back(std::string("GAMEDATA/img/player/char/") + n + "0" + std::to_string(k) + ".png");
            out.push_back(std::string("GAMEDATA/img/player/char/") + n + "0" + std::to_string(k) + "-2.png");
        }
    for (const char* n : {"lumbri", "sarvo", "hesk", "quillet", "nubbi", "kalvo", "lunessa", "pyrrel", "tigrane",
                          "vossa", "dunmara", "revette", "arakel", "cravvet", "solvine", "glacette", "lotessa",
                          "brisquel", "umbrette", "pellam", "vexley"})
        for (int k = 1; k <= 9; ++k) {
            out.push_back(std::string("GAMEDATA/img/enemy/boss/char/") + n + "0" + std::to_string(k) + ".png");
            out.push_back(std::string("GAMEDATA/img/enemy/boss/char/") + n + "0" + std::to_string(k) + "-2.png");
        }
    for (int id = 1; id <= 24; ++id)
        for (int k = 1; k <= 1 + id % 3; ++k)
            out.push_back("GAMEDATA/img/gallery/gallery" + std::to_string(id) + "-" + std::to_string(k) + ".png");
    return out;
}

constexpr const char* kMusic[] = {
    "title",  "Stage01", "Boss01", "Stage02", "Boss02", "Stage03", "Boss03",   "Stage04", "Boss04",
    "Stage05", "Boss05", "Boss05-2", "Stage06", "Boss06", "Stage07", "Boss07", "Stage08", "Boss08",
    "Boss09", "Boss10", "Boss11",   "Boss12",  "Boss13", "Boss14",  "Boss14-2", "Boss15", "Boss16",
    "ending", "staffroll", "BossBN", "BossBS", "BossBP", "BossBKI", "BossBKU", "BossBEX", "BossBEX2",
};

constexpr const char* kMovies[] = {"stage01", "stage02", "stage03", "stage04", "stage06", "stage07", "stage12",
                                   "Stage16"};

void writeSheets(Report& r) {
    std::map<std::string, std::vector<ManifestCell>> sheets;
    for (ManifestCell& c : manifestCells()) sheets[c.sheet].push_back(std::move(c));
    sheets["GameData/img/player/others/atari.png"] = {{"ATARI0", "", 0, 0, 48, 48}, {"ATARI1", "", 48, 0, 48, 48}};
    for (const auto& [path, cells] : sheets) {
        int w = 0, h = 0;
        for (const ManifestCell& c : cells) {
            w = std::max(w, c.x + c.w);
            h = std::max(h, c.y + c.h);
        }
        Picture p(w, h);
        std::vector<std::array<int, 4>> drawn;
        for (const ManifestCell& c : cells) {
            const std::array<int, 4> rect{c.x, c.y, c.w, c.h};
            if (std::find(drawn.begin(), drawn.end(), rect) != drawn.end()) continue;  // a second key on one cell
            drawn.push_back(rect);
            const std::uint32_t col = colourOf(c.key);
            p.fill(c.x, c.y, c.w, c.h, col);
            p.frame(c.x, c.y, c.w, c.h, inkOn(col));
            p.text(c.x, c.y, c.w, c.h, c.key, inkOn(col));
        }
        if (writeGameFile(path, encodePng(p))) ++r.pictures;
    }
}

std::string quoted(const std::string& s) { return "\"" + s + "\""; }

void writeTables(Report& r) {
    const char* leftOf[2] = {"GAMEDATA/img/player/char/tavi01.png", "GAMEDATA/img/player/char/mirel01.png"};
    const char* bosses[] = {"lumbri", "sarvo",  "hesk",    "quillet", "nubbi",   "kalvo",    "lunessa", "pyrrel",
                            "tigrane", "vossa", "dunmara", "revette", "arakel",  "cravvet",  "solvine", "vexley"};
    const char* speakers[2][2] = {{"タヴィ", "オルセ"}, {"ミレル", "ヴァルカ"}};
    std::vector<std::string> talks;
    for (int team = 1; team <= 2; ++team) {
        for (int area = 1; area <= 8; ++area) talks.push_back("Talk" + std::to_string(team) + "-" + std::to_string(area));
        talks.push_back("Talk" + std::to_string(team) + "-ED");
    }
    talks.push_back("TalkEX");
    for (std::size_t t = 0; t < talks.size(); ++t) {
        const int team = talks[t][4] == '2' ? 1 : 0;
        const std::string boss = std::string("GAMEDATA/img/enemy/boss/char/") + bosses[(t * 2) % 16] + "01.png";
        std::string text = "名前,台詞,画像,位置\r\n";
        for (int row = 1; row <= 300; ++row) {
            const bool left = row % 2 == 1;
            const std::string speaker = left ? speakers[team][row % 4 == 1 ? 0 : 1] : "ボス";
            const std::string line =
                row % 7 == 0 ? "NOTHING" : talks[t] + " の台詞 " + std::to_string(row) + "（仮のテキストです）";
            const std::string picture = row % 3 == 0 ? "SAME" : (left ? leftOf[team] : boss);
            text += quoted(speaker) + "," + quoted(line) + "," + quoted(picture) + "," + quoted(left ? "LEFT" : "RIGHT") +
                    "\r\n";
        }
        if (writeGameText("GAMEDATA\\texts\\Talks\\" + talks[t] + ".csv", toCp932(text))) ++r.tables;
    }

    std::string music = "番号,曲名,原曲,コメント1,コメント2,コメント3,その他,ファイル,ループ\r\n";
    int id = 1;
    for (const char* m : kMusic) {
        if (id > 39) break;
        music += std::to_string(id) + "," + quoted(std::string("仮の曲 ") + m) + "," + quoted(std::string("原曲 ") + m) +
                 "," + quoted("一行目のコメント") + "," + quoted("二行目のコメント") + "," + quoted("三行目のコメント") +
                 "," + quoted("") + "," + quoted(std::string("GameData/music/") + m + ".ogg") + ",1000\r\n";
        ++id;
    }
    music += "9999,\"LAST\",\"\",\"\",\"\",\"\",\"\",\"\",0\r\n";
    if (writeGameText("GAMEDATA\\texts\\Music.csv", toCp932(music))) ++r.tables;

    std::string gallery = "番号,画像\r\n";
    for (int g = 1; g <= 24; ++g)
        for (int k = 1; k <= 1 + g % 3; ++k)
            gallery += std::to_string(g) + "," +
                       quoted("GAMEDATA/img/gallery/gallery" + std::to_string(g) + "-" + std::to_string(k) + ".png") + "\r\n";
    if (writeGameText("GAMEDATA\\texts\\Gallery.csv", toCp932(gallery))) ++r.tables;
}

bool copyFile(const char* from, const std::string& to) {
    std::ifstream in(from, std::ios::binary);
    if (!in) return false;
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return writeGameFile(to, bytes);
}

void writeFonts(Report& r) {
    struct Font {
        const char* game;
        const char* candidates[3];
    };
    const Font fonts[] = {
        {"GAMEDATA\\font\\ipagp.ttf", {"/usr/share/fonts/opentype/ipafont-gothic/ipagp.ttf", nullptr, nullptr}},
        {"GAMEDATA\\font\\ipamp.ttf", {"/usr/share/fonts/opentype/ipafont-mincho/ipamp.ttf", nullptr, nullptr}},
        {"GAMEDATA\\font\\entsans.ttf", {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", nullptr, nullptr}},
        {"GAMEDATA\\font\\CP Font.ttf",
         {"/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf", "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf",
          nullptr}},
        {"GAMEDATA\\font\\Brabble-Luminescence.ttf", {"/usr/share/fonts/truetype/dejavu/DejaVuSerif.ttf", nullptr, nullptr}},
    };
    for (const Font& f : fonts)
        for (const char* c : f.candidates)
            if (c && copyFile(c, f.game)) {
                ++r.fonts;
                break;
            }
}

}  // namespace

Report writeStandInData(const std::string& gameFolder, bool force) {
    Report r;
    const std::string previous = GameFolder();
    SetGameFolder(gameFolder);
    std::error_code ec;
    fs::create_directories(gameFolder, ec);
    std::string stamp;
    if (!force && ReadWholePlainFile(kStampPath, stamp) && stamp == kVersion) {
        r.skipped = true;
        SetGameFolder(previous);
        return r;
    }

    for (const std::string& p : manifestImagePaths()) {
        bool sheet = false;
        for (const ManifestCell& c : manifestCells()) sheet = sheet || c.sheet == p;
        if (!sheet && !contains(p, "player/others/atari.png")) writeWholePicture(p, r);
    }
    writeSheets(r);
    for (const std::string& p : extraPictures()) writeWholePicture(p, r);

    std::map<std::string, int> tones;
    for (const SoundEntry& s : kManifestSounds) {
        if (tones.count(s.path)) continue;
        const double freq = 220.0 * (1.0 + (colourOf(s.path) & 0xFF) / 64.0);
        tones[s.path] = 1;
        if (writeGameFile(s.path, encodeWavTone(freq, 150))) ++r.sounds;
    }
    std::uint32_t seed = 1;
    for (const char* m : kMusic) {
        const std::vector<std::uint8_t> ogg = encodeOggTune(seed++ * 2654435761u, 4, 22050, 66150);
        if (!ogg.empty() && writeGameFile(std::string("GameData/music/") + m + ".ogg", ogg)) ++r.music;
    }
    std::string missing = "Files the stand-in generator does not make:\n";
    for (const char* m : kMovies) {
        const bool long16 = std::string(m) == "Stage16";
        const std::vector<std::uint8_t> wmv = encodeWmv(m, 192, 224, 10, long16 ? 160 : 80, seed++);
        if (!wmv.empty() && writeGameFile(std::string("GameData/movie/") + m + ".wmv", wmv))
            ++r.movies;
        else
            missing += std::string("GameData/movie/") + m + ".wmv (no WMV encoder)\n";
    }
    writeGameText("GAMEDATA/standin-missing.txt", missing);
    for (const StandInFile& f : standInModelFiles())
        if (writeGameFile(f.path, f.bytes)) ++(contains(f.path, ".mv1") ? r.models : r.pictures);

    writeTables(r);
    writeFonts(r);
    const std::string shader = "// Stand-in: the kit draws this effect with its own built-in shader.\n";
    if (writeGameText("GAMEDATA//shader//Ripple.pso", shader)) ++r.other;
    if (writeGameText("GAMEDATA//shader//Mosaic.pso", shader)) ++r.other;
    if (!PlainFileExists("Config.cfg") && writeGameText("Config.cfg", "1.0\n1.0\n1\n0\n")) ++r.other;
    writeGameText(kStampPath, kVersion);
    SetGameFolder(previous);
    return r;
}

}  // namespace standin
