// The image registry: every picture of the game is drawn by key ("TSUBUDANR", "MAGICCIRCLE", ...).
#pragma once

#include <string_view>

#include "frame/registry.h"

class PictureManager {
  public:
    // The handle registered under key; a missing key yields 0 (and is inserted with 0).
    int getHandle(std::string_view key) { return pictures.get(key); }
    // The same handles, looked up again only after the registry changed: for the per-frame and per-hit paths.
    int getHandle(CachedName& name) { return name.in(pictures); }
    template <FixedName Key>
    int handle() {
        return nameSlot<PictureManager, Key>().in(pictures);
    }
    // Stores (key, handle) unless key is already present.
    void addHandle(int handle, std::string_view key) { pictures.add(handle, key); }

    NameRegistry pictures;
};

extern PictureManager pictureManager;
