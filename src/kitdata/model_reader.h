// The kit's binary model files ("MV11"): the container, the body's tables and their encodings, turned into
// the triangle meshes the kit's renderer draws. Every offset, count, chain and index in the file is checked
// before it is used; a damaged model gives -1 and a log line.
#pragma once

#include <cstddef>
#include <cstdint>

#include "kit/kit.h"

namespace kitdata {

// 0 and the meshes, or -1. `path` is the model file's path; texture names are taken relative to its folder.
int ReadModelFile(const std::uint8_t* bytes, std::size_t size, const char* path, KitModelData& out);

}  // namespace kitdata
