#include "kitdata/model_reader.h"

namespace kitdata {

int ReadModelFile(const std::uint8_t*, std::size_t, const char*, KitModelData&) { return -1; }

}  // namespace kitdata
