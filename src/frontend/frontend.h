#pragma once
// Puts the front end's scene update and draw into the program-state machine.
void installFrontEnd();
