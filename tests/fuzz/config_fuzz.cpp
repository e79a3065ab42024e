// libFuzzer target: "Config.cfg", the four start-up lines. Whatever the text, the settings come out as
// numbers the kit can take.
#include <cmath>
#include <cstdint>
#include <string_view>

#include "asan_options.h"
#include "frame/startup.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const StartupConfig c = parseStartupConfig(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!std::isfinite(c.scaleX) || !std::isfinite(c.scaleY)) __builtin_trap();
    return 0;
}
