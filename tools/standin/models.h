// The stand-in 3-D models: one for every model file the game opens, written through the project's own model
// writer, each recognisable in a picture (distinct colours and an obvious front):
//   - "GameData/movie/1-8.mv1", the final area's tower: one storey of an eight-sided blue-grey tower, 0.6
//   units
//     tall so that copies stacked 0.6 apart (60 apart at the game's scale of 100) join without a seam; a pale
//     ledge at its foot, a lit yellow window on every face but the front one (-Z), which carries a red
//     banner.
//   - "GameData/movie/2-8.mv1", the ending's stage (drawn at scale 100): a round stone floor with a white
//   ring,
//     a ring of ivory pillars and a red carpet running to its front (-Z).
//   - "GameData/movie/obj1.mv1", the ending's monument: a gate of two stone posts and a lintel on a pedestal,
//     a glowing cyan panel between the posts on its front (-Z) and a gold orb on top.
//   - "GAMEDATA/img/model/wineglass.mv1": a glass 360 units tall with a see-through bowl, red wine in it and
//   a gold mark on
//     its front (+Z, toward the thrown-object camera).
//   - "GAMEDATA/img/model/tire3.mv1": a tyre turning about X: black tread, silver rim, red hub and a yellow
//     ring on its front sidewall (-X).
//   - "GAMEDATA/img/model/ase.mv1": a lorry 450 units long along X with its red cab at the front (-X),
//     windscreen and headlights there, a white box whose sides carry the texture "ase_side.png" (a blue band
//     and a red arrow pointing forward), and six black wheels.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "kitdata/model_writer.h"

namespace standin {

struct StandInFile {
    std::string path;  // game path, "/" separators
    std::vector<std::uint8_t> bytes;
};

// Every model file with the textures beside it.
std::vector<StandInFile> standInModelFiles();

// The shapes themselves (the tests build variations of them).
kitdata::ModelSpec towerModel();
kitdata::ModelSpec endingStageModel();
kitdata::ModelSpec endingMonumentModel();
kitdata::ModelSpec wineGlassModel();
kitdata::ModelSpec tyreModel();
kitdata::ModelSpec lorryModel();
// The lorry's side picture.
std::vector<std::uint8_t> lorrySidePng();

}  // namespace standin
