// A game folder for running the whole program: the stand-in game data (written once into the build folder by
// tools/standin, shared by every test and benchmark that needs it) behind a temporary folder of its own, so
// each run has its own SAVEDATA and Replay folders.
//
//   StandInFolder game;                    // ASSERT_TRUE(game.ready()) << game.error();
//   HeadlessProgram program(game.root());
#pragma once

#include <string>

class TempGame;

class StandInFolder {
  public:
    StandInFolder();
    ~StandInFolder();
    StandInFolder(const StandInFolder&) = delete;
    StandInFolder& operator=(const StandInFolder&) = delete;

    // False when the stand-in data could not be written (error() says why).
    bool ready() const { return error_.empty(); }
    const std::string& error() const { return error_; }
    const std::string& root() const;
    std::string path(const std::string& rel) const;  // host path of a path relative to the folder
    void writeFile(const std::string& rel, const std::string& bytes);

    // The shared folder that holds the data (GAMEDATA and Config.cfg), written when missing or older than the
    // generator.
    static std::string sharedData(std::string* error = nullptr);
    // Links the shared data's fonts and text tables into `folder`/GAMEDATA (made when missing): the files the
    // game reads as plain files, as they lie beside a GAMEDATA.dat that holds the rest. "" when done, else
    // why not.
    static std::string linkLooseFiles(const std::string& folder);

  private:
    TempGame* game_ = nullptr;
    std::string error_;
};
