// A stand-in front end until the real one exists: the opening hands over to a title screen that shows the
// title pictures, the frame rate and how to quit; the pause row (Escape) or the bomb row quits.
#pragma once

void installFrontEndStub();
