#pragma once
// Start-up registration of the story stage types: each fills its row of the core's role table and adds its
// scripted objects to the effect key table. Tests call the one they play.

void registerStage01();
void registerStage02();
void registerStage03();
void registerStage04();

// Every story stage type the game has.
void registerStoryStages();
