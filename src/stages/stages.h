#pragma once
// Start-up registration of the stage types. The table of stage types (stage_types.cpp) holds the traits and
// practice slots of all 22 from the start, and the registration of each type's package (its role functions,
// kinds, scripted objects and phase table). A new stage type is its folder src/stages/stageNN/ and its row in
// that table.

// Registers the package of every stage type (called at start-up, by the tools and by tests).
void registerStageTypes();
