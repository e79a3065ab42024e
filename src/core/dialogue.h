// The dialogue display of the talk system (TalkManager::draw, declared with the talk record).
#pragma once

// The registry key of the full-screen picture an ending shows at a talk step: stage type 15 changes picture at
// step 7, the other ending (type 16) at step 8.
const char* endingPictureKey(int stageType, int talkStep);
