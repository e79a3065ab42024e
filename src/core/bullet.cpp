#include "core/bullet.h"

ShotManager shotManager;
