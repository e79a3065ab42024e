/*
 * Defines the shared game and picture managers; gameManager is constructed first.
 */
#include "frame/game_manager.h"

#include "frame/picture_manager.h"

GameManager gameManager;
PictureManager pictureManager;
