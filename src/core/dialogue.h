// The dialogue display of the talk system (TalkManager::draw, declared with the talk record).
#pragma once

// The registry key of the full-screen picture a stage type's ending shows at a talk step (its traits give the
// two pictures and the step of the change); "" for a type without an ending.
const char* endingPictureKey(int stageType, int talkStep);
