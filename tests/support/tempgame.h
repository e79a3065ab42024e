// A temporary game folder for tests: made empty under the system's temporary folder, made the kit's game
// folder while it lives (with a fresh headless backend), and removed with everything in it afterwards.
//
//   TempGame game;                                   // also installs a fresh headless backend
//   game.writeFile("Config.cfg", "1.0\n1.0\n1\n0\n");
//   game.writePng("GAMEDATA/img/a.png", 32, 16);
//   game.makeFolder("SAVEDATA");
#pragma once

#include <chrono>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

class HeadlessBackend;

class TempGame {
  public:
    // useHeadless: install a fresh headless backend as the kit's backend.
    explicit TempGame(bool useHeadless = true);
    ~TempGame();
    TempGame(const TempGame&) = delete;
    TempGame& operator=(const TempGame&) = delete;

    const std::string& root() const { return root_; }
    // The host path of a path relative to the folder ("/" separators, written exactly as given).
    std::string path(const std::string& rel) const;
    void makeFolder(const std::string& rel);  // with its parents
    void writeFile(const std::string& rel, const std::string& bytes);
    void writeFile(const std::string& rel, const std::vector<std::uint8_t>& bytes);
    std::string readFile(const std::string& rel) const;  // "" when missing
    bool exists(const std::string& rel) const;
    // A w x h RGBA picture filled with one colour (0xRRGGBBAA).
    void writePng(const std::string& rel, int w, int h, std::uint32_t rgba = 0xFFFFFFFFu);
    // A short silent 16-bit mono WAV of the given length.
    void writeWav(const std::string& rel, int ms, int rate = 22050);

    HeadlessBackend& headless();  // the backend installed by the constructor

  private:
    std::string root_;
    std::string previousFolder_;
    HeadlessBackend* headless_ = nullptr;
};

// Dates a file or folder back (its modification time), as the data of a game installed earlier is: the kit
// takes a file's size and times to tell it unchanged only once they are further from now than a change made
// now could leave them. A file's change time cannot be set back, so for a file this waits until it is
// (AwaitSettledStamp).
void DateBack(const std::string& hostPath, std::chrono::minutes age = std::chrono::hours(1));

// Waits until the kit takes the stamp of the file (its size and times) to tell any change made from now on:
// a twentieth of a second after its last change on a file system that keeps fractions of a second.
void AwaitSettledStamp(const std::string& hostPath);

// Dates the folder and every folder in it an hour back, as a game folder installed earlier is: the path
// resolver lists a folder only once its time stamps are older than a change just made could still carry.
void DateFoldersBack(const std::string& root);

// Little-endian int32 values as the bytes of a save file.
std::string Le32Bytes(std::initializer_list<std::int32_t> values);

// Encodes a w x h RGBA picture as PNG bytes.
std::vector<std::uint8_t> MakePngBytes(int w, int h, std::uint32_t rgba = 0xFFFFFFFFu);
