#include "core/zako.h"

ZakoManager zakoManager;
