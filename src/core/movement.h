#pragma once
// The small-enemy movement routines are members of Zako (moveTo, moveAtAngle, wander); see core/zako.h.
#include "core/zako.h"
