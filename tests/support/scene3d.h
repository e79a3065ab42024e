// The game's 3-D scenes as kit calls, for the tests and benchmarks that draw them: the stand-in models in a
// game folder, the model reader plugged into the kit (as start-up does), and the camera, light and fog each
// scene sets.
#pragma once

class TempGame;

// Writes every stand-in model file (tools/standin) into the folder.
void writeStandInModels(TempGame& game);
// The kit reads model files with the game's model reader; off again with the argument false.
void useModelReader(bool on = true);

// The 3-D state the kit starts with (it lasts for the whole run, as in the game).
void kitDefaults3d();
// The final area's tower climb: the camera at height h beside the tower, the dim light and the dark blue fog.
void towerCameraLightAndFog(float h);
// The ending: the camera in front of the stage, full white light and black fog.
void endingCameraLightAndFog();
// The third boss challenge's card: 60 degrees, the view axis on the field's centre, the camera 500 in front.
void thrownObjectCamera();
