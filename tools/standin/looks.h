// What each stand-in picture shows: the frame with a hole over the play field, bullets of their sheet's
// colours with a bright core, the ship and its options, enemies, bosses, items, portraits for the cut-ins,
// patterned backgrounds, glows for the effects and plates for the menus; each sized from the cells the
// manifest and the drawing code use, and carrying its key where the key can be read.
#pragma once

#include <string>
#include <vector>

#include "frame/asset_manifest.h"
#include "media.h"

namespace standin {

// A picture loaded whole (not carved from a sheet), by its game path.
Picture drawWholePicture(const std::string& path);
// A sheet with every cell the manifest carves from it.
Picture drawSheet(const std::vector<ManifestCell>& cells);
// One frame of a stage movie: a scrolling backdrop with the movie's name and its time.
Picture drawMovieFrame(const std::string& name, int w, int h, int frame, int fps);

}  // namespace standin
