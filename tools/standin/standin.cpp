#include "standin.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

#include "frame/asset_manifest.h"
#include "frame/asset_tables.h"
#include "kit/kit.h"
#include "looks.h"
#include "media.h"
#include "models.h"

namespace standin {
namespace {

// Bump when the generated data changes, so existing folders are rewritten. Every stamp this generator writes
// starts with kStampPrefix: a folder whose data carries it is stand-in data, any other data is a player's.
constexpr const char* kStampPrefix = "velmora stand-in data";
constexpr const char* kVersion = "velmora stand-in data 7";
constexpr const char* kUnfinished = "velmora stand-in data (being written)";
constexpr const char* kStampPath = "GAMEDATA/standin.stamp";
constexpr const char* kMissingPath = "GAMEDATA/standin-missing.txt";

namespace fs = std::filesystem;

using Bytes = std::vector<std::uint8_t>;

// One file of the stand-in data: its game path, the count it adds to, and how its bytes are made. The host
// path is resolved, one file after the other, before the files are made in parallel: "GameData/..." and
// "GAMEDATA/..." then land in one folder, as the game's resolver finds them.
struct FileJob {
    std::string gamePath;
    int Report::*count;
    std::function<Bytes()> make;  // nothing made: the file is not written (and noted as missing)
    std::string host;
    int folderError = 0;   // its folder could not be made: the system's reason
    bool made = false;     // its bytes were made
    bool written = false;  // and are whole in its file
    int error = 0;         // else the system's reason, where it gave one
};

// Writes the bytes into the file at host, made or emptied first (`exclusive`: made only where nothing is).
// 0 when every byte is there as far as the system tells, at the sync and the close too: a small file meets a
// full disk only there, and a disk that loses written bytes says so only at the sync. Else the system's
// reason, and the file is removed: none stays empty or cut under its name.
int writeHostFile(const std::string& host, const std::vector<std::uint8_t>& bytes, bool exclusive = false) {
    const int fd =
        ::open(host.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | (exclusive ? O_EXCL : O_TRUNC), 0666);
    if (fd < 0) return errno;
    int error = 0;
    for (std::size_t at = 0; at < bytes.size() && error == 0;) {
        const ssize_t n = ::write(fd, bytes.data() + at, bytes.size() - at);
        if (n > 0)
            at += static_cast<std::size_t>(n);
        else if (n < 0 && errno != EINTR)
            error = errno;
    }
    if (error == 0 && ::fsync(fd) != 0) error = errno;
    // EINTR leaves the file closed and says nothing of its bytes: the sync before it has judged them.
    if (::close(fd) != 0 && error == 0 && errno != EINTR) error = errno;
    if (error != 0) ::unlink(host.c_str());
    return error;
}

// The same under a new name first, then renamed over the file: the file is either as it was or whole (the
// stamp, which says what the folder holds, is never left cut).
int replaceHostFile(const std::string& host, const std::vector<std::uint8_t>& bytes) {
    const std::string fresh = host + ".new";
    int error = writeHostFile(fresh, bytes);
    if (error == 0 && ::rename(fresh.c_str(), host.c_str()) != 0) {
        error = errno;
        ::unlink(fresh.c_str());
    }
    return error;
}

// What follows the name of a file that could not be written whole: the system's reason.
std::string notMade(int error) {
    return std::string(" (not made: ") + std::strerror(error) + ")";
}

Bytes textBytes(const std::string& text) {
    return Bytes(text.begin(), text.end());
}

std::string toCp932(const std::string& utf8) {
    std::string out;
    if (!ConvertCharCode(utf8, KitCodeUtf8, KitCodeCp932, out)) return utf8;
    return out;
}

bool contains(const std::string& s, const char* part) {
    std::string a = s, b = part;
    std::transform(a.begin(), a.end(), a.begin(), [](unsigned char c) { return std::tolower(c); });
    std::transform(b.begin(), b.end(), b.begin(), [](unsigned char c) { return std::tolower(c); });
    return a.find(b) != std::string::npos;
}

// The game data that a folder holds, in any letter case: "GAMEDATA.dat" and the "GAMEDATA" folder.
std::vector<std::string> gameDataIn(const std::string& folder) {
    std::vector<std::string> found;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (contains(name, "gamedata") && (name.size() == 8 || (name.size() == 12 && contains(name, ".dat"))))
            found.push_back(name);
    }
    return found;
}

// Other pictures the stage types, talks, gallery and front end load by path.
std::vector<std::string> extraPictures() {
    std::vector<std::string> out;
    for (int area = 1; area <= 16; ++area)
        for (int k = 1; k <= 6; ++k)
            out.push_back("GAMEDATA/img/back/spell/back" + std::to_string(area) + "-" + std::to_string(k) +
                          ".png");
    for (int a = 1; a <= 2; ++a)
        for (int k = 1; k <= 4; ++k)
            out.push_back("GAMEDATA/img/back/spell/back14-" + std::to_string(a) + "-" + std::to_string(k) +
                          ".png");
    for (const char* b : {"BN", "BS", "BP", "BKI", "BKU", "EX"})
        for (int k = 1; k <= 3; ++k)
            out.push_back(std::string("GAMEDATA/img/back/spell/back") + b + "-" + std::to_string(k) + ".png");
    for (const char* p : {"doorL", "doorR"})
        out.push_back(std::string("GAMEDATA/img/back/title/") + p + ".png");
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
    for (const char* n : {"lumbri",  "sarvo",    "hesk",    "quillet",  "nubbi",    "kalvo",  "lunessa",
                          "pyrrel",  "tigrane",  "vossa",   "dunmara",  "revette",  "arakel", "cravvet",
                          "solvine", "glacette", "lotessa", "brisquel", "umbrette", "pellam", "vexley"})
        for (int k = 1; k <= 9; ++k) {
            out.push_back(std::string("GAMEDATA/img/enemy/boss/char/") + n + "0" + std::to_string(k) +
                          ".png");
            out.push_back(std::string("GAMEDATA/img/enemy/boss/char/") + n + "0" + std::to_string(k) +
                          "-2.png");
        }
    for (int id = 1; id <= 24; ++id)
        for (int k = 1; k <= 1 + id % 3; ++k)
            out.push_back("GAMEDATA/img/gallery/gallery" + std::to_string(id) + "-" + std::to_string(k) +
                          ".png");
    return out;
}

constexpr const char* kMusic[] = {
    "title",   "Stage01",   "Boss01",   "Stage02", "Boss02", "Stage03", "Boss03",   "Stage04", "Boss04",
    "Stage05", "Boss05",    "Boss05-2", "Stage06", "Boss06", "Stage07", "Boss07",   "Stage08", "Boss08",
    "Boss09",  "Boss10",    "Boss11",   "Boss12",  "Boss13", "Boss14",  "Boss14-2", "Boss15",  "Boss16",
    "ending",  "staffroll", "BossBN",   "BossBS",  "BossBP", "BossBKI", "BossBKU",  "BossBEX", "BossBEX2",
};

// The stage movies, each large enough to cover the play field from where its stage draws it.
struct Movie {
    const char* name;
    int w, h, frames;
};
constexpr Movie kMovies[] = {
    {"stage01", 448, 480, 80}, {"stage02", 448, 480, 80},  {"stage03", 384, 448, 80},
    {"stage04", 448, 480, 80}, {"stage06", 528, 480, 80},  {"stage07", 624, 624, 80},
    {"stage12", 528, 480, 80}, {"Stage16", 528, 480, 160},
};

std::string quoted(const std::string& s) {
    return "\"" + s + "\"";
}

void addTables(std::vector<FileJob>& jobs) {
    auto table = [&](const std::string& path, const std::string& text) {
        const Bytes bytes = textBytes(toCp932(text));
        jobs.push_back({path, &Report::tables, [bytes] { return bytes; }, {}});
    };
    const char* leftOf[2] = {"GAMEDATA/img/player/char/tavi01.png", "GAMEDATA/img/player/char/mirel01.png"};
    const char* bosses[] = {"lumbri",  "sarvo",   "hesk",    "quillet", "nubbi",   "kalvo",
                            "lunessa", "pyrrel",  "tigrane", "vossa",   "dunmara", "revette",
                            "arakel",  "cravvet", "solvine", "vexley"};
    const char* speakers[2][2] = {{"タヴィ", "オルセ"}, {"ミレル", "ヴァルカ"}};
    std::vector<std::string> talks;
    for (int team = 1; team <= 2; ++team) {
        for (int area = 1; area <= 8; ++area)
            talks.push_back("Talk" + std::to_string(team) + "-" + std::to_string(area));
        talks.push_back("Talk" + std::to_string(team) + "-ED");
    }
    talks.push_back("TalkEX");
    for (std::size_t t = 0; t < talks.size(); ++t) {
        const int team = talks[t][4] == '2' ? 1 : 0;
        const std::string boss =
            std::string("GAMEDATA/img/enemy/boss/char/") + bosses[(t * 2) % 16] + "01.png";
        std::string text = "名前,台詞,画像,位置\r\n";
        for (int row = 1; row <= 300; ++row) {
            const bool left = row % 2 == 1;
            const std::string speaker = left ? speakers[team][row % 4 == 1 ? 0 : 1] : "ボス";
            const std::string line =
                row % 7 == 0 ? "NOTHING"
                             : talks[t] + " の台詞 " + std::to_string(row) + "（仮のテキストです）";
            const std::string picture = row % 3 == 0 ? "SAME" : (left ? leftOf[team] : boss);
            text += quoted(speaker) + "," + quoted(line) + "," + quoted(picture) + "," +
                    quoted(left ? "LEFT" : "RIGHT") + "\r\n";
        }
        table("GAMEDATA\\texts\\Talks\\" + talks[t] + ".csv", text);
    }

    std::string music = "番号,曲名,原曲,コメント1,コメント2,コメント3,その他,ファイル,ループ\r\n";
    int id = 1;
    for (const char* m : kMusic) {
        if (id > 39) break;
        music += std::to_string(id) + "," + quoted(std::string("仮の曲 ") + m) + "," +
                 quoted(std::string("原曲 ") + m) + "," + quoted("一行目のコメント") + "," +
                 quoted("二行目のコメント") + "," + quoted("三行目のコメント") + "," + quoted("") + "," +
                 quoted(std::string("GameData/music/") + m + ".ogg") + ",1000\r\n";
        ++id;
    }
    music += "9999,\"LAST\",\"\",\"\",\"\",\"\",\"\",\"\",0\r\n";
    table("GAMEDATA\\texts\\Music.csv", music);

    std::string gallery = "番号,画像\r\n";
    for (int g = 1; g <= 24; ++g)
        for (int k = 1; k <= 1 + g % 3; ++k)
            gallery += std::to_string(g) + "," +
                       quoted("GAMEDATA/img/gallery/gallery" + std::to_string(g) + "-" + std::to_string(k) +
                              ".png") +
                       "\r\n";
    table("GAMEDATA\\texts\\Gallery.csv", gallery);
}

Bytes readHostFile(const char* path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return {};
    return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Debian's IPA and DejaVu fonts under the game's five font files.
void addFonts(std::vector<FileJob>& jobs) {
    struct Font {
        const char* game;
        const char* candidates[2];
    };
    static constexpr Font kFonts[] = {
        {"GAMEDATA\\font\\ipagp.ttf", {"/usr/share/fonts/opentype/ipafont-gothic/ipagp.ttf", nullptr}},
        {"GAMEDATA\\font\\ipamp.ttf", {"/usr/share/fonts/opentype/ipafont-mincho/ipamp.ttf", nullptr}},
        {"GAMEDATA\\font\\entsans.ttf", {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", nullptr}},
        {"GAMEDATA\\font\\CP Font.ttf",
         {"/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf",
          "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf"}},
        {"GAMEDATA\\font\\Brabble-Luminescence.ttf",
         {"/usr/share/fonts/truetype/dejavu/DejaVuSerif.ttf", nullptr}},
    };
    for (const Font& f : kFonts)
        jobs.push_back({f.game,
                        &Report::fonts,
                        [&f] {
                            for (const char* c : f.candidates)
                                if (c) {
                                    Bytes b = readHostFile(c);
                                    if (!b.empty()) return b;
                                }
                            return Bytes{};
                        },
                        {}});
}

// Every file of the data, in a fixed order: the slowest to make (movies, music) first, so that the threads
// finish together.
std::vector<FileJob> plan() {
    std::vector<FileJob> jobs;
    for (const Movie& m : kMovies)
        jobs.push_back({std::string("GameData/movie/") + m.name + ".wmv",
                        &Report::movies,
                        [m] { return encodeWmv(m.name, m.w, m.h, 10, m.frames); },
                        {}});
    std::uint32_t seed = 1;
    for (const char* m : kMusic) {
        const std::uint32_t tune = seed++ * 2654435761u;
        jobs.push_back({std::string("GameData/music/") + m + ".ogg",
                        &Report::music,
                        [tune] { return encodeOggTune(tune, 4, 22050, 66150); },
                        {}});
    }
    auto picture = [&](const std::string& path, std::function<Picture()> draw) {
        jobs.push_back({path, &Report::pictures, [draw] { return encodePng(draw()); }, {}});
    };
    std::map<std::string, std::vector<ManifestCell>> sheets;
    for (ManifestCell& c : manifestCells()) sheets[c.sheet].push_back(std::move(c));
    sheets["GameData/img/player/others/atari.png"] = {{"ATARI0", "", 0, 0, 48, 48},
                                                      {"ATARI1", "", 48, 0, 48, 48}};
    for (const std::string& p : manifestImagePaths())
        if (!sheets.count(p)) picture(p, [p] { return drawWholePicture(p); });
    for (const auto& [path, cells] : sheets) picture(path, [cells] { return drawSheet(cells); });
    for (const std::string& p : extraPictures()) picture(p, [p] { return drawWholePicture(p); });

    std::set<std::string> tones;
    for (const SoundEntry& s : kManifestSounds) {
        if (!tones.insert(s.path).second) continue;
        const double freq = 220.0 * (1.0 + (colourOf(s.path) & 0xFF) / 64.0);
        jobs.push_back({s.path, &Report::sounds, [freq] { return encodeWavTone(freq, 150); }, {}});
    }
    for (StandInFile& f : standInModelFiles()) {
        const bool model = contains(f.path, ".mv1");
        jobs.push_back({f.path,
                        model ? &Report::models : &Report::pictures,
                        [bytes = std::move(f.bytes)] { return bytes; },
                        {}});
    }
    addTables(jobs);
    addFonts(jobs);
    const Bytes shader = textBytes("// Stand-in: the kit draws this effect with its own built-in shader.\n");
    for (const char* path : {"GAMEDATA//shader//Ripple.pso", "GAMEDATA//shader//Mosaic.pso"})
        jobs.push_back({path, &Report::other, [shader] { return shader; }, {}});
    return jobs;
}

// Makes and writes the files on a few threads; reports each file done.
void run(std::vector<FileJob>& jobs, const std::function<void(int, int)>& progress) {
    std::atomic<std::size_t> next{0};
    std::mutex doneMutex;
    int done = 0;
    const int total = static_cast<int>(jobs.size());
    auto worker = [&] {
        for (std::size_t i; (i = next++) < jobs.size();) {
            FileJob& job = jobs[i];
            const Bytes bytes = job.make();
            job.made = !bytes.empty();
            if (job.made) job.error = job.folderError != 0 ? job.folderError : writeHostFile(job.host, bytes);
            job.written = job.made && job.error == 0;
            std::lock_guard<std::mutex> lock(doneMutex);
            ++done;
            if (progress) progress(done, total);
        }
    };
    if (progress) progress(0, total);
    const unsigned threads = std::clamp(std::thread::hardware_concurrency(), 1u, 4u);
    std::vector<std::thread> pool;
    for (unsigned t = 1; t < threads; ++t) pool.emplace_back(worker);
    worker();
    for (std::thread& t : pool) t.join();
}

}  // namespace

Report writeStandInData(const std::string& gameFolder, const Options& options) {
    Report r;
    std::error_code ec;
    fs::create_directories(gameFolder, ec);
    if (ec) {
        r.cannotWrite = true;
        r.reason = "cannot make " + gameFolder + ": " + ec.message();
        return r;
    }
    const std::string previous = GameFolder();
    SetGameFolder(gameFolder);
    struct Restore {
        std::string folder;
        ~Restore() { SetGameFolder(folder); }
    } restore{previous};

    std::string stamp;
    const bool ours = ReadWholePlainFile(kStampPath, stamp) && stamp.rfind(kStampPrefix, 0) == 0;
    const std::vector<std::string> data = gameDataIn(gameFolder);
    if (!data.empty() && !ours) {
        r.refused = true;
        r.reason = gameFolder + " holds game data that is not stand-in data (" + data.front() +
                   "); it is left as it is";
        return r;
    }
    if (!options.force && ours && stamp == kVersion) {
        r.skipped = true;
        return r;
    }

    // Marked as stand-in data before anything else is written, so that a run cut short is finished later. A
    // folder that cannot take the mark (one the user may not write in, a full disk) would refuse every file
    // after it: that is said once, with the system's reason, and nothing is made.
    const std::string stampHost = ResolveGamePath(kStampPath);
    const fs::path dataFolder = fs::path(stampHost).parent_path();
    fs::create_directories(dataFolder, ec);
    const int stampError = ec ? ec.value() : replaceHostFile(stampHost, textBytes(kUnfinished));
    if (stampError != 0) {
        r.cannotWrite = true;
        r.reason = "cannot write in " + (ec ? dataFolder.parent_path() : dataFolder).string() + ": " +
                   std::strerror(stampError);
        return r;
    }
    std::vector<FileJob> planned = plan();
    for (FileJob& job : planned) {
        job.host = ResolveGamePath(job.gamePath);
        fs::create_directories(fs::path(job.host).parent_path(), ec);
        job.folderError = ec.value();
    }
    // A file that two paths name (a portrait the manifest loads and a talk loads by path) is made once, as
    // the later of them draws it, which is the one its file ended with: a copy that could not be written
    // whole would remove the file the other made.
    std::vector<FileJob> jobs;
    std::set<std::string> later;
    for (auto job = planned.rbegin(); job != planned.rend(); ++job)
        if (later.insert(job->host).second) jobs.push_back(std::move(*job));
    std::reverse(jobs.begin(), jobs.end());
    run(jobs, options.progress);

    for (const FileJob& job : jobs) {
        if (job.written)
            ++(r.*job.count);
        else if (job.made)
            r.missing.push_back(GamePathAsFound(job.gamePath) + notMade(job.error));
        else
            r.missing.push_back(GamePathAsFound(job.gamePath) +
                                (contains(job.gamePath, ".wmv") ? " (no WMV encoder)" : " (not made)"));
    }
    // The player's settings: made only where none is, and never left empty, so that a run that could not
    // write them makes them the next time.
    if (!PlainFileExists("Config.cfg")) {
        const int error = writeHostFile(ResolveGamePath("Config.cfg"), textBytes("1.0\n1.0\n1\n0\n"), true);
        if (error == 0)
            ++r.other;
        else
            r.missing.push_back("Config.cfg" + notMade(error));
    }
    // Data with a file missing keeps the stamp of a run cut short: the next run makes it again, where the
    // finished stamp called it up to date and it stayed missing.
    if (r.missing.empty()) {
        const int error = replaceHostFile(stampHost, textBytes(kVersion));
        if (error != 0) r.missing.push_back(GamePathAsFound(kStampPath) + notMade(error));
    }
    // The list is there only while something is missing: finished data holds no list of a run before it.
    const std::string missingHost = ResolveGamePath(kMissingPath);
    if (r.missing.empty()) {
        ::unlink(missingHost.c_str());
    } else {
        std::string missing = "Files the stand-in generator could not make:\n";
        for (const std::string& m : r.missing) missing += m + "\n";
        r.listed = writeHostFile(missingHost, textBytes(missing)) == 0;
    }
    return r;
}

}  // namespace standin
