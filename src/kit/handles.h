// Kit handle table: kind tag plus a serial that is never reused in a run. The front (kit.cpp) checks every
// handle here before a backend sees it, so backends only ever receive live handles of the right kind.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "kit/kit.h"

enum class KitKind : int { None = 0, Image = 1, Font = 2, Sound = 3, Shader = 4, Model = 5 };

// Where a backend keeps an image's pixels: its texture and the place of the image's root in it. Kept in the
// handle table so a draw finds everything with the one lookup of its handle; carved images inherit it.
struct KitBackendImage {
    const void* texture = nullptr;
    int x = 0, y = 0;         // the root's top-left in the texture
    std::uint32_t owner = 0;  // which backend's pixels these are: handles outlive a backend that is replaced
};

// What the kit knows of an image, whichever backend draws it. A carved image is a view into its root.
struct KitImageInfo {
    int width = 0;
    int height = 0;
    KitHandle root = 0;  // the handle that owns the pixels (itself for a loaded or blank image)
    int rootX = 0;       // this image's rectangle inside the root
    int rootY = 0;
    // File path, or null for blank images; carved images keep their root's. The kit keeps each path once for
    // the whole run, so an image (and each of a laser's strips) copies a pointer, not a string.
    const std::string* path = nullptr;
    bool movie = false;
    bool blank = false;
    KitBackendImage backend;
};

namespace kit {

KitHandle newHandle(KitKind kind);
KitKind kindOf(KitHandle h);  // None for 0, -1, unknown or released handles
bool isLive(KitHandle h, KitKind kind);
void forget(KitHandle h);                 // marks released; the serial is never handed out again
std::string describeHandle(KitHandle h);  // "img:GAMEDATA/x.png", "snd:...", "font:...", "-1", "0" ...
void setHandleLabel(KitHandle h, const std::string& label);

// Images. findImage gives nullptr for anything but a live image.
const KitImageInfo* findImage(KitHandle h);
// The one kept copy of a file path.
const std::string* internPath(std::string_view path);
void setImage(KitHandle h, const KitImageInfo& info);
// Sets where the backend keeps a live image's pixels (see KitBackendImage).
void setBackendImage(KitHandle h, const KitBackendImage& b);

// The live images that use a root's pixels, the root itself included (the front counts them; the pixels go
// with the last). A count outlives the root's own handle while carved images still use it.
int addRootUser(KitHandle root);   // the count after the add
int dropRootUser(KitHandle root);  // the count after the drop, never below 0
void clearRootUsers(KitHandle root);

// Drops every handle (ShutDownKit, tests). Serials keep counting up.
void clearHandles();

}  // namespace kit
