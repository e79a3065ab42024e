// No damaged music comes out worse than it did: each music of the damaged corpus is decoded and held against
// its row in damaged_music_rows.tsv, measured when the row was written. A change that does better writes the
// rows again (VELMORA_WRITE_MUSIC_ROWS=1 and this test), in the same commit.
#include "audio/damaged_music.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>

#include "audio/ogg_edit.h"
#include "kit/audio/sources.h"

namespace {

const std::string kRowsPath = std::string(VELMORA_SOURCE_DIR) + "/tests/audio/damaged_music_rows.tsv";

// The long block of every stream the corpus' encoder makes, at every rate: frames in place may differ by as
// much from one way of counting a break to another.
constexpr std::int64_t kLongBlock = 2048;

// What a damaged music comes out as.
struct Outcome {
    std::uint64_t fingerprint = 0;
    bool opens = false;
    std::int64_t inPlace = 0;  // frames bit-equal to the intact music's frame at the same position
    std::int64_t length = 0;
    std::int64_t intactLength = 0;

    bool worseThan(const Outcome& row) const {
        if (row.opens && !opens) return true;
        if (!opens) return false;
        return inPlace + kLongBlock < row.inPlace ||
               std::abs(length - intactLength) > std::abs(row.length - row.intactLength);
    }
};

std::map<std::string, Outcome> readRows() {
    std::map<std::string, Outcome> rows;
    std::ifstream in(kRowsPath);
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        Outcome row;
        std::string fingerprint, name;
        int opens = 0;
        fields >> fingerprint >> opens >> row.inPlace >> row.length >> row.intactLength;
        std::getline(fields >> std::ws, name);
        row.fingerprint = std::stoull(fingerprint, nullptr, 16);
        row.opens = opens != 0;
        rows[name] = row;
    }
    return rows;
}

void writeRows(const std::vector<std::pair<std::string, Outcome>>& outcomes) {
    std::ofstream out(kRowsPath);
    out << "# Each damaged music of the corpus (tests/audio/damaged_music.cpp) as the reader decodes it:\n"
        << "# the file's fingerprint, whether it opens, its frames in place (bit-equal to the intact "
           "music's\n"
        << "# frame at the same position), its length and the intact music's length, and its name.\n";
    for (const auto& [name, o] : outcomes) {
        char fingerprint[17];
        std::snprintf(fingerprint, sizeof fingerprint, "%016llx",
                      static_cast<unsigned long long>(o.fingerprint));
        out << fingerprint << '\t' << (o.opens ? 1 : 0) << '\t' << o.inPlace << '\t' << o.length << '\t'
            << o.intactLength << '\t' << name << '\n';
    }
}

// Seeks as the mixer makes them: its loop's turn back to LOOPSTART, and a few places along the music. Each
// gives from its frame on the frames decoding in order gives there. The first seek off is named.
std::string seekOff(const std::shared_ptr<const kit::audio::SoundFile>& file,
                    const std::vector<float>& inOrder) {
    const std::int64_t length = std::int64_t(inOrder.size() / 2);
    std::vector<std::int64_t> targets = {length / 3, length * 2 / 3 + 17, length - 1200};
    if (file->tagLoopStart >= 0) targets.push_back(file->tagLoopStart);
    for (const std::int64_t target : targets) {
        if (target < 0 || target >= length) continue;
        // The loop's turn comes once its stream has played to the end; the others start afresh.
        kit::audio::Stream stream(file);
        if (target == file->tagLoopStart) {
            stream.seek(std::max<std::int64_t>(0, length - 500));
            oggedit::framesFrom(stream, length);
        }
        stream.seek(target);
        const std::vector<float> after = oggedit::framesFrom(stream, 1000);
        const std::size_t from = std::size_t(target) * 2;
        if (after.size() != std::min<std::size_t>(2000, inOrder.size() - from) ||
            !std::equal(after.begin(), after.end(), inOrder.begin() + long(from)))
            return "a seek to frame " + std::to_string(target);
    }
    return "";
}

TEST(DamagedMusic, NoneComesOutWorseThanItsRow) {
    const damagedmusic::Corpus& corpus = damagedmusic::corpus();
    ASSERT_GT(corpus.damaged.size(), 200u);
    std::set<std::string> names;
    for (const damagedmusic::Damaged& d : corpus.damaged)
        ASSERT_TRUE(names.insert(d.name).second) << d.name << ": two musics of one name";
    std::vector<std::vector<float>> intact;
    for (const damagedmusic::Music& music : corpus.musics) {
        intact.push_back(oggedit::decodeAll(kit::audio::readSoundFile(music.bytes)));
        ASSERT_FALSE(intact.back().empty()) << music.name;
    }
    std::vector<std::pair<std::string, Outcome>> outcomes;
    for (const damagedmusic::Damaged& d : corpus.damaged) {
        const std::vector<float>& whole = intact[d.music];
        Outcome o;
        o.fingerprint = damagedmusic::fingerprint(d.bytes);
        o.intactLength = std::int64_t(whole.size() / 2);
        const auto file = kit::audio::readSoundFile(d.bytes);
        o.opens = file != nullptr;
        if (file) {
            const std::vector<float> frames = oggedit::decodeAll(file);
            o.length = std::int64_t(frames.size() / 2);
            EXPECT_EQ(o.length, file->frames)
                << d.name << ": decoding in order ends elsewhere than its length";
            for (std::size_t k = 0; k + 1 < std::min(frames.size(), whole.size()); k += 2)
                o.inPlace += frames[k] == whole[k] && frames[k + 1] == whole[k + 1];
            const std::string off = seekOff(file, frames);
            EXPECT_EQ(off, "") << d.name << ": " << off << " lands off the frames decoding in order gives";
        }
        outcomes.emplace_back(d.name, o);
    }
    if (const char* write = std::getenv("VELMORA_WRITE_MUSIC_ROWS"); write && std::string(write) == "1")
        writeRows(outcomes);

    const std::map<std::string, Outcome> rows = readRows();
    for (const auto& [name, o] : outcomes) {
        const auto row = rows.find(name);
        if (row == rows.end()) {
            ADD_FAILURE() << name << ": no row";
            continue;
        }
        EXPECT_EQ(row->second.fingerprint, o.fingerprint) << name << ": not the file its row was measured on";
        EXPECT_FALSE(o.worseThan(row->second))
            << name << ": " << (o.opens ? "opens" : "refused") << ", " << o.inPlace << " frames in place, "
            << o.length << " long (intact " << o.intactLength << "), where its row says "
            << (row->second.opens ? "opens" : "refused") << ", " << row->second.inPlace << " in place, "
            << row->second.length << " long";
    }
    EXPECT_EQ(rows.size(), outcomes.size()) << "rows of musics the corpus no longer has";
}

}  // namespace
