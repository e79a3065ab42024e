// The image registry: every picture of the game is drawn by key ("TSUBUDANR", "MAGICCIRCLE", ...).
#pragma once

#include <string_view>

#include "frame/registry.h"

class PictureManager {
public:
    // The handle registered under key; a missing key yields 0 (and is inserted with 0).
    int getHandle(std::string_view key) { return pictures.get(key); }
    // Stores (key, handle) unless key is already present.
    void addHandle(int handle, std::string_view key) { pictures.add(handle, key); }

    NameRegistry pictures;
};

extern PictureManager pictureManager;
