// Included once by each fuzz target. A smaller quarantine keeps AddressSanitizer reusing freed memory instead
// of faulting in fresh pages for every input (a use after free still shows within it), and new allocations
// are not filled (that only dirties fresh pages): several times more inputs a second on this kind of machine.
#pragma once

extern "C" const char* __asan_default_options() {
    return "quarantine_size_mb=16:max_malloc_fill_size=0";
}
