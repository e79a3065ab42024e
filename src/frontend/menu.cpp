// The front-end scene machine: the per-frame dispatch through the table of scenes, the common draw and the
// opening.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>

#include "core/transition.h"
#include "frame/data_files.h"
#include "frontend/menu_common.h"
#include "frontend/scenes.h"

namespace menu {

void drawSceneTitle(const char* title, const char* subtitle) {
    DrawTextWithFont(0, 0, title, PackScreenColour(155, 155, 155), font("TITLELLOGO"), colorWhite);
    DrawTextWithFont(10, 50, subtitle, colorWhite, font("TITLELLOGOJ"), PackScreenColour(155, 155, 155));
}

// The right-hand limit is applied last and so wins over the widest label. With valueX 150, left
// 40, right 300, valueWidth 40 and gap 10, a widest label of 130 gives 180, while one of 240 would
// need 290 and is held at 250. Labels that no longer fit are left to placeLabelBefore.
int valueColumn(std::span<const char* const> labels, int font, int valueX, int left, int right,
                int valueWidth, int gap) {
    int widest = 0;
    for (const char* label : labels) widest = std::max(widest, MeasureTextWithFont(label, -1, font));
    return std::min(std::max(valueX, left + widest + gap), right - gap - valueWidth);
}

// With valueX 150, left 20 and gap 10 the room is 120. A label 100 wide starts at 40 unscaled; one
// 160 wide starts at 20 with scale 0.75. Without room the scale is 0, which drawLabel takes as
// nothing to draw.
LabelPlace placeLabelBefore(const char* label, int font, int valueX, int left, int gap) {
    const int width = MeasureTextWithFont(label, -1, font);
    const int room = valueX - gap - left;
    if (width <= room) return {valueX - gap - width, 1.0};
    return {left, room > 0 ? static_cast<double>(room) / width : 0.0};
}

void drawLabel(const LabelPlace& at, int y, const char* label, std::uint32_t colour, int font,
               std::uint32_t edge) {
    // The exact comparison works because an unscaled place carries the literal 1.0, and a narrowed
    // one is always below it.
    if (at.scaleX == 1.0) {
        DrawTextWithFont(at.x, y, label, colour, font, edge);
    } else if (at.scaleX > 0.0) {
        DrawTextWithFontScaled(at.x, y, at.scaleX, 1.0, label, colour, font, edge);
    }
}

void startTitleMusic() {
    soundManager.bgmHandle[0] = OpenSoundFile(kTitleMusicPath, 3, -1);
    // Volume and loop point are set on the handle before startMusic, so playback begins with both
    // in force.
    ScaleSoundVolume(static_cast<int>(soundManager.bgmVolume), soundManager.bgmHandle[0]);
    SetSoundLoopBackTime(29432, soundManager.bgmHandle[0]);
    soundManager.startMusic(soundManager.bgmHandle[0]);
}

}  // namespace menu

namespace {

// Scene 0: 210 frames of logo, then the title.
void runOpening(MenuManager& m) {
    // The steps test the count from before the increment, so the scene must be entered with
    // frameCounter at 0 for the first transitions to be added.
    const int c = m.frameCounter;
    if (c == 0) {
        transitionManager.addTransition(0, 0, 0, 0, 30, "FADEOUT");
        transitionManager.addTransition(0, 0, m.circleLogoImage, 1, m.circleTextImage, "CIRCLELOGO");
    }
    // Leaves 30 frames, the figure passed to the transition, until the change of scene at 210.
    if (c == 180) transitionManager.addTransition(0, 0, 0, 0, 30, "FADEIN");
    m.frameCounter = c + 1;
    if (m.frameCounter == 210) {
        m.scene = TitleMenu;
        m.frameCounter = 0;
    }
}

// The update and draw of each scene, in FrontEndScene order. The opening has no update: it runs inside the
// draw.
struct Scene {
    // Read only by the compile-time order check; sceneRow finds a row by its position.
    FrontEndScene scene;
    // May be null, and menu::update tests for it.
    void (*update)(MenuManager&);
    // Must be set in every row, because menu::draw calls it untested.
    void (*draw)(MenuManager&);
};
// A new scene goes in at the index equal to its enum value.
constexpr Scene kScenes[] = {
    {Opening, nullptr, runOpening},
    {TitleMenu, menu::updateTitleMenu, menu::drawTitleMenu},
    {PlayerSelect, menu::updatePlayerSelect, menu::drawPlayerSelect},
    {StageSelect, menu::updateStageSelect, menu::drawStageSelect},
    {LapSelect, menu::updateLapSelect, menu::drawLapSelect},
    {ResultArchive, menu::updateResultArchive, menu::drawResultArchive},
    {ReplayList, menu::updateReplayList, menu::drawReplayList},
    {MusicRoom, menu::updateMusicRoom, menu::drawMusicRoom},
    {Option, menu::updateOption, menu::drawOption},
    {ReplaySavePrompt, menu::updateReplaySavePrompt, menu::drawReplaySavePrompt},
    {ReplaySave, menu::updateReplaySave, menu::drawReplaySave},
    {SpellPractice, menu::updateSpellPractice, menu::drawSpellPractice},
    {Gallery, menu::updateGallery, menu::drawGallery},
    {GalleryView, menu::updateGalleryView, menu::drawGalleryView},
    {BossChallengeSelect, menu::updateBossChallengeSelect, menu::drawBossChallengeSelect},
    {BossChallengeLapSelect, menu::updateBossChallengeLapSelect, menu::drawBossChallengeLapSelect},
    {TeamDistribution, menu::updateTeamDistribution, menu::drawTeamDistribution},
};

constexpr bool rowsInSceneOrder() {
    for (std::size_t i = 0; i < std::size(kScenes); ++i)
        if (kScenes[i].scene != i) return false;
    return true;
}
// Only the order is checked here: a sanitizer build cannot compare a function's address at compile time.
static_assert(rowsInSceneOrder(), "row k of kScenes is scene k");

// The row of a scene value; null for a value no scene has (such a scene runs nothing).
const Scene* sceneRow(std::uint32_t scene) {
    // The parameter is unsigned, so a negative value converted to it becomes huge and fails this
    // one test too.
    return scene < std::size(kScenes) ? &kScenes[scene] : nullptr;
}

}  // namespace

// The row is looked up once, so when a scene changes m.scene here, the new scene first runs in the
// next draw or update.
void menu::update(MenuManager& m) {
    const Scene* s = sceneRow(m.scene);
    if (s && s->update) s->update(m);
}

// Layer 1 is updated between the backdrop and the scene, layer 0 after the scene, so anything
// layer 0 draws lands on top. The backdrop is chosen before the scene runs: when runOpening
// switches to the title, that frame keeps the white one and the next draw uses backgroundImage.
void menu::draw(MenuManager& m) {
    if (m.scene == Opening) {
        DrawRectangleShape(0, 0, 640, 480, colorWhite, 1);
        DrawTextWithFont(45, 390, "※本作品はSorevanProjectの二次創作作品です", PackScreenColour(96, 96, 96),
                         menu::font("LOADLOGO"), PackScreenColour(192, 192, 192));
    } else {
        DrawImageAt(0, 0, m.backgroundImage, 1);
    }
    transitionManager.updateLayer(1);
    if (const Scene* s = sceneRow(m.scene)) s->draw(m);
    transitionManager.updateLayer(0);
}
