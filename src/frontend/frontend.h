#pragma once
// Puts the front end's scene update and draw into the program-state machine, and the practice stage script
// into the gameplay update.
void installFrontEnd();
