/*
 * Defines the single stage state object that stage.h declares extern.
 */
#include "core/stage.h"

StageManager stageManager;
