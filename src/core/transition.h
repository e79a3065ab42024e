// Screen transitions: the front end's full-screen animations (fades, the opening logo, the title door with
// its gears and smoke, the player-select backdrop). Any part of the game may add one; only the front-end draw
// runs them, layer 1 under the scene's own drawing and layer 0 over it. The door's smoke draws random
// numbers, so the walk order below is part of what a play started from the title sees of the generator.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct ScreenTransition {
    int32_t x = 0;  // moved by the smoke puff only
    int32_t y = 0;
    std::string kind;       // "FADEIN", "FADEOUT", "CIRCLELOGO", "DOOR", "shotManagerOKE", "CharP"
    bool finished = false;  // set by the update; the walk then erases the record
    int32_t image = 0;      // first logo or smoke image; 0 otherwise
    int32_t layer = 0;      // 0 = over the scene, 1 = under it
    int32_t frame = 0;      // updates run so far
    double work[8] = {};    // per-kind work values (door: images, offset, count, gear angle)
    int32_t param = 0;      // fades: duration in frames; "CIRCLELOGO": the second logo

    // The behaviour of this record by its kind; records of any other kind are left untouched.
    void update();
};

inline constexpr int kTransitionCap = 10000;
inline constexpr int kTransitionLayers = 10;
inline constexpr int kTransitionReserve = 1000;

class TransitionManager {
  public:
    TransitionManager();

    // Appends a record; refused without a trace when the pool holds kTransitionCap records or the layer is
    // outside 0..9 (no caller passes one; the counts could not hold it).
    void addTransition(int x, int y, int image, int layer, int param, std::string_view kind);

    // Runs, draws and retires the records of one layer. Records added during the walk run in the same walk
    // when they belong to the layer being walked.
    void updateLayer(int layer);

    int count() const { return static_cast<int>(transitions.size()); }
    int getLayerCount(int layer) const {
        return (layer >= 0 && layer < kTransitionLayers) ? layerCount[layer] : 0;
    }

    std::vector<ScreenTransition> transitions;
    int cursor = 0;  // index of the record being run
    int32_t layerCount[kTransitionLayers] = {};
};

extern TransitionManager transitionManager;
