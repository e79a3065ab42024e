// A movie of the game's data that the kit cannot open, an entry of GAMEDATA.dat overwritten after it was
// packed (a player's copy had a mebibyte overwritten, sixteen movies with it), is said in the game's notes,
// on the screen and on the terminal, once, under its name in the data; the stage plays on over a black
// backdrop as before. It was said nowhere: the boot checks movies by their size alone, and the load failed
// silently.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "frame/replay_files.h"
#include "kit/headless.h"
#include "kitdata/archive_format.h"
#include "kitdata/archive_reader.h"
#include "kitdata/archive_writer.h"
#include "play/headless_program.h"
#include "play/play_cases.h"
#include "play/round_trip.h"
#include "support/replay_tool.h"
#include "support/standin_folder.h"
#include "support/tempgame.h"

namespace {
namespace fs = std::filesystem;

// The stand-in data packed into GAMEDATA.dat (its files coded as `mode` codes them) beside the GAMEDATA
// folder of fonts and text tables, as a player's copy lies, with "Config.cfg"; then the stored bytes of the
// entry `inside` (its path in the archive) overwritten, where one is named. "" when done, else why not.
std::string packDamaged(TempGame& folder, kitdata::ArchiveFileMode mode, const std::string& inside) {
    const std::string data = StandInFolder::sharedData();
    kitdata::ArchiveNode root;
    std::vector<std::uint8_t> bytes;
    std::string error;
    kitdata::ArchiveWriteOptions options;
    options.mode = mode;
    if (!kitdata::ReadFolderTree(data + "/GAMEDATA", root, &error) ||
        !kitdata::BuildArchive(root, options, bytes, &error))
        return "cannot pack the stand-in data: " + error;
    if (!inside.empty()) {
        kitdata::Archive archive;
        if (kitdata::OpenArchiveImage(archive, bytes.data(), bytes.size(), true, false) != 0)
            return "cannot open the packed archive";
        const std::optional<kitdata::ArchiveLookup> entry = kitdata::FindArchiveEntry(archive, inside);
        if (!entry) return "no " + inside + " in the packed archive";
        const kitdata::ArchiveFileEntry& e = entry->entry;
        const bool lz = e.lzSize != kitdata::kAllOnes;
        if (lz != (mode == kitdata::ArchiveFileMode::Lz) || e.huffmanSize != kitdata::kAllOnes)
            return "the entry " + inside + " is not coded as this test damages it";
        const std::uint64_t stored = lz ? e.lzSize : e.dataSize;
        const std::uint64_t at = archive.header.dataStart + e.dataAddress;
        if (at + stored > bytes.size()) return "the entry " + inside + " lies past the archive's end";
        // Junk where the movie was, its header first.
        std::uint32_t x = 2024;
        for (std::uint64_t i = 0; i < stored; ++i)
            bytes[at + i] = static_cast<std::uint8_t>((x = x * 1103515245u + 12345u) >> 24);
    }
    folder.writeFile("GAMEDATA.dat", bytes);
    std::error_code ec;
    fs::copy_file(fs::path(data) / "Config.cfg", folder.path("Config.cfg"), ec);
    if (ec) return "cannot copy Config.cfg: " + ec.message();
    return StandInFolder::linkLooseFiles(folder.root());
}

std::vector<std::string> linesNaming(const std::vector<std::string>& lines, const std::string& name) {
    std::vector<std::string> out;
    for (const std::string& line : lines)
        if (line.find(name) != std::string::npos) out.push_back(line);
    return out;
}

}  // namespace

// Stage type 1's movie damaged: its play is recorded and played back, the stage loading the movie at each,
// and ends as its pinned play ends; the movie is said once, in one line naming it. An entry coded by the
// archive's LZ stage (as the stand-in movies pack) cannot be decoded, and the load gives -1, which the play's
// state holds where it held the movie; one stored as it was reads, but as no movie, which loads as a black
// picture: then the play ends on the pinned hash itself, as it does from the same archive undamaged, which
// says nothing.
TEST(DamagedMovie, IsSaidOnceInTheGamesNotesAndThePlayGoesOn) {
    const PlayCase* c = findPlayCase(1, false);
    ASSERT_NE(c, nullptr);
    const struct {
        const char* what;
        kitdata::ArchiveFileMode mode;
        bool damaged;
        bool picture;  // the load gives a picture (black where damaged)
    } cases[] = {
        {"an LZ-coded entry", kitdata::ArchiveFileMode::Lz, true, false},
        {"an entry stored as it was", kitdata::ArchiveFileMode::Raw, true, true},
        {"no entry damaged", kitdata::ArchiveFileMode::Lz, false, true},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.what);
        TempGame folder(false);
        ASSERT_EQ(packDamaged(folder, row.mode, row.damaged ? "movie/stage01.wmv" : ""), "");
        HeadlessProgram program(folder.root());
        ASSERT_TRUE(program.started());
        // The boot has nothing to say of a movie it does not load.
        EXPECT_TRUE(program.kit().messages().empty()) << program.kit().messages().front();
        EXPECT_TRUE(linesNaming(program.kit().screenLog(), "stage01").empty());

        RecordOptions record;
        record.hashing = HeadlessProgram::Hashing::Last;
        const PlayRun recording = recordPlay(program, *c, record);
        EXPECT_EQ(recording.end, PlayEnd::Clear) << playEndName(recording.end);
        EXPECT_EQ(recording.updates, c->pinned.updates);
        EXPECT_EQ(recording.score, c->pinned.score);
        if (row.picture) {
            EXPECT_EQ(recording.finalHash.combined(), c->pinned.finalHash)
                << "ends on 0x" << hex64(recording.finalHash.combined());
        }
        ASSERT_TRUE(copyReplayToSlot(1));
        PlaybackOptions o;
        o.hashing = HeadlessProgram::Hashing::Last;
        o.tough = c->tough;
        const std::optional<PlayRun> played = playBack(program, replaySlotPath(1), o);
        ASSERT_TRUE(played);
        EXPECT_EQ(played->end, PlayEnd::Clear) << playEndName(played->end);
        EXPECT_EQ(played->updates, recording.updates);
        EXPECT_EQ(played->score, recording.score);
        EXPECT_EQ(played->finalHash.combined(), recording.finalHash.combined());

        // Named as it lies in the data, the one line on the screen and on the terminal.
        std::vector<std::string> said;
        if (row.damaged)
            said.push_back(
                "ムービー読込失敗: GAMEDATA/movie/stage01.wmv (missing or damaged; the game goes on without "
                "it)\n");
        EXPECT_EQ(program.kit().screenLog(), said);
        EXPECT_EQ(program.kit().terminal(), said);
    }
}
