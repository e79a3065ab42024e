#include "core/item.h"

ItemManager itemManager;
