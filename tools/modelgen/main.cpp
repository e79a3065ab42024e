// velmora-modelgen: writes small models in the kit's binary model format.
//
//   velmora-modelgen cube OUT.mv1 [SIZE]
//   velmora-modelgen quad OUT.mv1 TEXTURE [SIZE]     (TEXTURE: picture file name beside the model)
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "kitdata/model_writer.h"

int main(int argc, char** argv) {
    const std::string kind = argc > 1 ? argv[1] : "";
    kitdata::ModelSpec spec;
    if (kind == "cube" && argc >= 3) {
        spec = kitdata::CubeModel(argc > 3 ? std::strtof(argv[3], nullptr) : 1.0f);
    } else if (kind == "quad" && argc >= 4) {
        spec = kitdata::TexturedQuadModel(argv[3], argc > 4 ? std::strtof(argv[4], nullptr) : 1.0f);
    } else {
        std::fprintf(stderr,
                     "usage: velmora-modelgen cube OUT.mv1 [SIZE]\n"
                     "       velmora-modelgen quad OUT.mv1 TEXTURE [SIZE]\n");
        return 2;
    }
    const std::vector<std::uint8_t> bytes = kitdata::WriteModelFile(spec);
    std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    if (!out) {
        std::fprintf(stderr, "velmora-modelgen: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
