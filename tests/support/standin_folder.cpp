/*
 * Gives each run a temporary game folder whose GAMEDATA is a symbolic link to one generated copy
 * in the build folder. sharedData runs the generator under a file lock when that copy is out of
 * date, and the constructor links to the result. Failures are kept as text, so callers check
 * ready() before using the folder.
 */
#include "support/standin_folder.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "support/tempgame.h"

namespace fs = std::filesystem;

std::string StandInFolder::sharedData(std::string* error) {
    const std::string dir = std::string(VELMORA_BINARY_DIR) + "/standin-play-data";
    const std::string generator = std::string(VELMORA_BINARY_DIR) + "/tools/standin/velmora-standin";
    const fs::path stamp = fs::path(dir) / ".written";
    std::error_code ec;
    // The stamp's time stands for the whole data set. When the generator is absent its time reads
    // as the earliest possible, so data already stamped still counts as current.
    auto current = [&] {
        return fs::exists(stamp, ec) && fs::last_write_time(stamp, ec) >= fs::last_write_time(generator, ec);
    };
    if (current()) return dir;
    // Test programs run side by side: one writes the data, the others wait for it.
    const int lock = ::open((dir + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (lock >= 0) ::flock(lock, LOCK_EX);
    std::string why;
    // Checked again under the lock, because the process that held it before may have just written
    // the data.
    if (!current()) {
        // The stamp goes first, so a generator that fails half-way leaves no stamp and the next
        // call tries again.
        fs::remove(stamp, ec);
        const std::string cmd = "'" + generator + "' '" + dir + "' > /dev/null 2>&1";
        if (!fs::exists(generator, ec))
            why = "the stand-in data generator is not built: " + generator;
        else if (std::system(cmd.c_str()) != 0)
            why = "the stand-in data generator failed: " + cmd;
        else if (std::FILE* f = std::fopen(stamp.c_str(), "w"))
            std::fclose(f);
    }
    // Closing the descriptor also releases the lock.
    if (lock >= 0) ::close(lock);
    if (error) *error = why;
    return dir;
}

StandInFolder::StandInFolder() {
    const std::string data = sharedData(&error_);
    // Made even when the data failed, so root() and path() still have a folder to answer for.
    game_ = new TempGame(false);
    if (!error_.empty()) return;
    std::error_code ec;
    fs::create_directory_symlink(fs::path(data) / "GAMEDATA", fs::path(game_->root()) / "GAMEDATA", ec);
    // Copied rather than linked, so a run that changes its settings leaves the shared file alone.
    if (!ec) fs::copy_file(fs::path(data) / "Config.cfg", fs::path(game_->root()) / "Config.cfg", ec);
    if (ec) error_ = "cannot prepare the game folder " + game_->root() + ": " + ec.message();
}

std::string StandInFolder::linkLooseFiles(const std::string& folder) {
    const fs::path data = fs::path(sharedData()) / "GAMEDATA";
    const fs::path to = fs::path(folder) / "GAMEDATA";
    std::error_code ec;
    fs::create_directories(to, ec);
    // After a failure the remaining links are skipped, so ec still holds the error to report. A
    // link that already exists is such a failure.
    for (const char* loose : {"font", "texts"})
        if (!ec) fs::create_directory_symlink(data / loose, to / loose, ec);
    return ec ? "cannot link the fonts and text tables into " + to.string() + ": " + ec.message() : "";
}

StandInFolder::~StandInFolder() {
    delete game_;
}

const std::string& StandInFolder::root() const {
    return game_->root();
}

std::string StandInFolder::path(const std::string& rel) const {
    return game_->path(rel);
}

void StandInFolder::writeFile(const std::string& rel, const std::string& bytes) {
    game_->writeFile(rel, bytes);
}
