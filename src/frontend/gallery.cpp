// Scenes 12 and 13: the gallery list and the picture view of an unlocked entry.
#include "core/anglemath.h"
#include "frame/csv_tables.h"
#include "frontend/menu_common.h"
#include "frontend/menu_tables.h"

void MenuManager::updateGallery() {
    constexpr int last = menu_tables::kGalleryEntries - 1;
    if (menu::repeats(1) && !moveLock) {
        menu::se("SELECT");
        cursor = cursor == 0 ? last : cursor - 1;
        moveLock = true;
    } else if (menu::repeats(3) && !moveLock) {
        menu::se("SELECT");
        cursor = cursor >= last ? 0 : cursor + 1;
        moveLock = true;
    } else if (menu::pressed(4) && !decideLock) {
        if (cursor >= 0 && cursor <= last && (galleryUnlocks >> cursor) & 1u) {
            menu::se("DECIDE");
            scene = GalleryView;
            subCursor = 0;
            loadGalleryPicture(cursor + 1);
        } else {
            menu::se("CANCEL");
        }
        decideLock = true;
    } else if (menu::pressed(5) && !decideLock) {
        menu::se("CANCEL");
        scene = TitleMenu;
        cursor = 6;
        frameCounter = 1;
        page = 0;
        galleryStoryCount = 0;
        listScroll = 0;
        decideLock = true;
    }
}

void MenuManager::updateGalleryView() {
    const int n = static_cast<int>(galleryImages.size());
    // An entry without pictures has nothing to page through.
    if (n > 0 && menu::repeats(0) && !moveLock) {
        menu::se("SELECT");
        subCursor = subCursor <= 0 ? n - 1 : subCursor - 1;
        moveLock = true;
    } else if (n > 0 && menu::repeats(2) && !moveLock) {
        menu::se("SELECT");
        subCursor = subCursor >= n - 1 ? 0 : subCursor + 1;
        moveLock = true;
    } else if (menu::pressed(5) && !decideLock) {
        menu::se("CANCEL");
        decideLock = true;
        scene = Gallery;
        subCursor = 0;
        for (int handle : galleryImages) ReleaseImageHandle(handle);
        galleryImages.clear();
    }
}

void MenuManager::drawGallery() {
    menu::drawSceneTitle("GALLERY", "シークレットファイル");
    if (cursor >= listScroll + 15)
        ++listScroll;
    else if (cursor < listScroll)
        --listScroll;
    const int sf = menu::font("SPECAFONT");
    for (int n = 0; n < 15; ++n) {
        const int i = listScroll + n;
        if (i < 0 || i >= menu_tables::kGalleryEntries) continue;
        const bool here = i == cursor;
        const bool open = (galleryUnlocks >> i) & 1u;
        std::uint32_t colour;
        if (open)
            colour = here ? colorYellow : colorWhite;
        else
            colour = here ? PackScreenColour(192, 192, 192) : colorGray;
        DrawFormattedText(here ? 50 : 75, 95 + 20 * n, colour, sf, "%s",
                          open ? menu_tables::kGallery[i].name : menu_tables::kHiddenName);
    }
    if (cursor >= 0 && cursor < menu_tables::kGalleryEntries)
        DrawFormattedText(50, 430, colorWhite, sf, "解禁条件 : %s", menu_tables::kGallery[cursor].condition);
}

void MenuManager::drawGalleryView() {
    SetTextureSampling(1);
    const int n = static_cast<int>(galleryImages.size());
    // An entry without pictures shows nothing rather than reading past the list.
    const int picture = subCursor >= 0 && subCursor < n ? galleryImages[subCursor] : 0;
    const float s = 2.0f + 0.125f * menu::sineDegreesF(blinkFrames, 6);
    const float pi = kPiF;
    if (cursor == 21 || cursor == 22) {
        DrawImageStretched(0, 0, 640, 480, picture, 1);
        if (cursor == 21) {
            DrawImageAngled(30, 240, s, pi, cursorIconImage, 1, 0, 0);
            DrawImageAngled(610, 240, s, 0.0f, cursorIconImage, 1, 0, 0);
        }
    } else {
        DrawImageAngled(320, 240, 0.9, 0.0, picture, 1, 0, 0);
        DrawImageAngled(60, 240, s, pi, cursorIconImage, 1, 0, 0);
        DrawImageAngled(580, 240, s, 0.0f, cursorIconImage, 1, 0, 0);
    }
    ++blinkFrames;
    SetTextureSampling(0);
}
