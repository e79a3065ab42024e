// velmora-modelgen: writes small models in the kit's binary model format.
//
//   velmora-modelgen cube OUT.mv1 [SIZE]
//   velmora-modelgen quad OUT.mv1 TEXTURE [SIZE]     (TEXTURE: picture file name beside the model)
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "kitdata/model_writer.h"

namespace {
int usage(std::FILE* to) {
    std::fprintf(to,
                 "usage: velmora-modelgen cube OUT.mv1 [SIZE]\n"
                 "       velmora-modelgen quad OUT.mv1 TEXTURE [SIZE]\n");
    return to == stderr ? 2 : 0;
}
}  // namespace

int main(int argc, char** argv) {
    const std::string kind = argc > 1 ? argv[1] : "";
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--help" || a == "-h") return usage(stdout);
        // No option is known; a negative size is not one either.
        if (a.size() > 1 && a[0] == '-' && !(i >= 3 && std::isdigit(static_cast<unsigned char>(a[1]))))
            return usage(stderr);
    }
    kitdata::ModelSpec spec;
    if (kind == "cube" && argc >= 3 && argc <= 4) {
        spec = kitdata::CubeModel(argc > 3 ? std::strtof(argv[3], nullptr) : 1.0f);
    } else if (kind == "quad" && argc >= 4 && argc <= 5) {
        spec = kitdata::TexturedQuadModel(argv[3], argc > 4 ? std::strtof(argv[4], nullptr) : 1.0f);
    } else {
        return usage(stderr);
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
