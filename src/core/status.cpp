/*
 * Defines the one shared play status object that status.h declares extern.
 */
#include "core/status.h"

StatusManager statusManager;
