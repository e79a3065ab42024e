#pragma once
// Start-up registration of the stage types. The table of stage types (stage_types.cpp) holds the traits and
// practice slots of all 22 from the start; each built type's package adds its functions (its role functions,
// kinds, scripted objects and phase table) through its own registerPackage(). A new stage type is a folder
// src/stages/stageNN/ and one line in registerStageTypes().

namespace stage01 {
void registerPackage();
}
namespace stage02 {
void registerPackage();
}
namespace stage03 {
void registerPackage();
}
namespace stage04 {
void registerPackage();
}
namespace stage05 {
void registerPackage();
}
namespace stage06 {
void registerPackage();
}
namespace stage07 {
void registerPackage();
}
namespace stage08 {
void registerPackage();
}
namespace stage09 {
void registerPackage();
}
namespace stage10 {
void registerPackage();
}
namespace stage11 {
void registerPackage();
}
namespace stage12 {
void registerPackage();
}
namespace stage13 {
void registerPackage();
}

// Every stage type the game has built (called at start-up, by the tools and by tests).
void registerStageTypes();
