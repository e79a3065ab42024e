// Joins the gameplay objects to the program-state machine of the frame (frame/program.h: programHooks).
#pragma once

void installGameplayHooks();
