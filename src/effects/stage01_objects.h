#pragma once
// The scripted objects of stage type 1's boss battle: the searching lights "LIGHT1", "LIGHT2" and "LIGHT3".
// Registered by the stage type's start-up registration; registering twice changes nothing.

void registerStage01Objects();
