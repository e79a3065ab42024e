// libFuzzer target: the model-file reader on arbitrary bytes. Inputs that do not start with the magic are
// also tried as a body image behind it, so the fuzzer reaches the tables without having to find LZ streams.
#include <cstdint>
#include <cstring>
#include <vector>

#include "kitdata/archive_writer.h"
#include "kitdata/model_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  KitModelData out;
  kitdata::ReadModelFile(data, size, "GAMEDATA/img/model/x.mv1", out);
  if (size >= 4 && std::memcmp(data, "MV11", 4) != 0 && size < (1u << 20)) {
    std::vector<uint8_t> lz = kitdata::EncodeArchiveLz(data, size);
    std::vector<uint8_t> file(4 + lz.size());
    std::memcpy(file.data(), "MV11", 4);
    std::memcpy(file.data() + 4, lz.data(), lz.size());
    kitdata::ReadModelFile(file.data(), file.size(), "GAMEDATA/img/model/x.mv1", out);
  }
  return 0;
}
