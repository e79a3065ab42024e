// Scenes 12 and 13: the gallery list and the picture view of an unlocked entry.
#include "core/anglemath.h"
#include "frame/csv_tables.h"
#include "frontend/menu_common.h"
#include "frontend/menu_tables.h"
#include "frontend/scenes.h"

// The branches are tried in order, so one call does at most one thing, and a move wins over a
// decision in the same frame. Each action sets moveLock or decideLock, and a lock already set
// blocks the branches that test it.
void menu::updateGallery(MenuManager& m) {
    constexpr int last = menu_tables::kGalleryEntries - 1;
    if (menu::repeats(1) && !m.moveLock) {
        menu::se("SELECT");
        m.cursor = m.cursor == 0 ? last : m.cursor - 1;
        m.moveLock = true;
    } else if (menu::repeats(3) && !m.moveLock) {
        menu::se("SELECT");
        m.cursor = m.cursor >= last ? 0 : m.cursor + 1;
        m.moveLock = true;
    } else if (menu::pressed(4) && !m.decideLock) {
        // The range test must come first, since shifting by a negative or too large count is
        // undefined. Bit k belongs to entry k: cursor 5 tests bit 5.
        if (m.cursor >= 0 && m.cursor <= last && (m.galleryUnlocks >> m.cursor) & 1u) {
            menu::se("DECIDE");
            m.scene = GalleryView;
            m.subCursor = 0;
            // Pictures are numbered from 1, so entry 0 asks for number 1.
            loadGalleryPicture(m.cursor + 1);
        } else {
            menu::se("CANCEL");
        }
        m.decideLock = true;
    } else if (menu::pressed(5) && !m.decideLock) {
        menu::se("CANCEL");
        m.scene = TitleMenu;
        // Item 6 of kTitleItems, counted from 0, is GALLERY.
        m.cursor = 6;
        m.frameCounter = 1;
        m.page = 0;
        m.galleryStoryCount = 0;
        m.listScroll = 0;
        m.decideLock = true;
    }
}

void menu::updateGalleryView(MenuManager& m) {
    const int n = static_cast<int>(m.galleryImages.size());
    // An entry without pictures has nothing to page through.
    if (n > 0 && menu::repeats(0) && !m.moveLock) {
        menu::se("SELECT");
        // Wraps at both ends: with 3 pictures, back from 0 gives 2 and forward from 2 gives 0.
        m.subCursor = m.subCursor <= 0 ? n - 1 : m.subCursor - 1;
        m.moveLock = true;
    } else if (n > 0 && menu::repeats(2) && !m.moveLock) {
        menu::se("SELECT");
        m.subCursor = m.subCursor >= n - 1 ? 0 : m.subCursor + 1;
        m.moveLock = true;
    } else if (menu::pressed(5) && !m.decideLock) {
        menu::se("CANCEL");
        m.decideLock = true;
        m.scene = Gallery;
        m.subCursor = 0;
        // The handles must be released while the list still holds them; clearing it then keeps
        // them from being released twice. m.cursor stays as it was, so the gallery list returns to
        // the same entry.
        for (int handle : m.galleryImages) ReleaseImageHandle(handle);
        m.galleryImages.clear();
    }
}

void menu::drawGallery(MenuManager& m) {
    menu::drawSceneTitle("GALLERY", "シークレットファイル");
    // The window of 15 rows follows the cursor by one row per draw. After a wrap from entry 0 to
    // 23 it needs nine draws to reach scroll 9, and until then the selected row is outside it.
    if (m.cursor >= m.listScroll + 15)
        ++m.listScroll;
    else if (m.cursor < m.listScroll)
        --m.listScroll;
    const int sf = menu::font("SPECAFONT");
    for (int n = 0; n < 15; ++n) {
        const int i = m.listScroll + n;
        if (i < 0 || i >= menu_tables::kGalleryEntries) continue;
        const bool here = i == m.cursor;
        const bool open = (m.galleryUnlocks >> i) & 1u;
        std::uint32_t colour;
        if (open)
            colour = here ? colorYellow : colorWhite;
        else
            colour = here ? PackScreenColour(192, 192, 192) : colorGray;
        DrawFormattedText(here ? 50 : 75, 95 + 20 * n, colour, sf, "%s",
                          open ? menu_tables::kGallery[i].name : menu_tables::kHiddenName);
    }
    if (m.cursor >= 0 && m.cursor < menu_tables::kGalleryEntries)
        DrawFormattedText(50, 430, colorWhite, sf, "解禁条件 : %s",
                          menu_tables::kGallery[m.cursor].condition);
}

void menu::drawGalleryView(MenuManager& m) {
    SetTextureSampling(1);
    const int n = static_cast<int>(m.galleryImages.size());
    // An entry without pictures shows nothing rather than reading past the list.
    const int picture = m.subCursor >= 0 && m.subCursor < n ? m.galleryImages[m.subCursor] : 0;
    // Swings between 1.875 and 2.125, one cycle every 60 draws at 6 degrees each.
    const float s = 2.0f + 0.125f * menu::sineDegreesF(m.blinkFrames, 6);
    const float pi = kPiF;
    // Entries 21 and 22 fill the screen, and 22 is drawn without the side icons. These are fixed
    // positions in kGallery, so reordering that table means changing them here.
    if (m.cursor == 21 || m.cursor == 22) {
        DrawImageStretched(0, 0, 640, 480, picture, 1);
        if (m.cursor == 21) {
            DrawImageAngled(30, 240, s, pi, m.cursorIconImage, 1, 0, 0);
            DrawImageAngled(610, 240, s, 0.0f, m.cursorIconImage, 1, 0, 0);
        }
    } else {
        DrawImageAngled(320, 240, 0.9, 0.0, picture, 1, 0, 0);
        DrawImageAngled(60, 240, s, pi, m.cursorIconImage, 1, 0, 0);
        DrawImageAngled(580, 240, s, 0.0f, m.cursorIconImage, 1, 0, 0);
    }
    ++m.blinkFrames;
    // The sampling mode outlives this call, so it is set to 0 for whatever is drawn next.
    SetTextureSampling(0);
}
