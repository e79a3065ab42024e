// Scene 5: RESULT, the team totals and the spell-card records, loaded by the title's RESULT item.
#include "core/anglemath.h"
#include "core/status.h"
#include "frontend/menu_common.h"
#include "frontend/menu_tables.h"
#include "frontend/scenes.h"
#include "frontend/spellcard_table.h"

// Shows the score totals on page 0 and the spell-card records on pages 1 to 8, ten to a page. The
// update turns pages with decide, and on the record pages picks the lap with cursor and the team
// with subCursor. The draw uses these two to fetch one of four lists, then looks up each entry's
// counts by its record index. Play count and play time appear under every page.
void menu::updateResultArchive(MenuManager& m) {
    if ((menu::pressed(1) || menu::pressed(3)) && !m.moveLock) {
        // The totals page has no lap or team to choose, so the press is ignored without a sound.
        if (m.page == 0) return;
        menu::se("SELECT");
        m.cursor = m.cursor == 0 ? 1 : 0;
        m.moveLock = true;
    } else if ((menu::pressed(0) || menu::pressed(2)) && !m.moveLock) {
        if (m.page == 0) return;
        menu::se("SELECT");
        m.subCursor = m.subCursor == 0 ? 1 : 0;
        m.moveLock = true;
    } else if (menu::pressed(4) && !m.moveLock) {
        menu::se("DECIDE");
        if (++m.page >= 9) m.page = 0;
    } else if (menu::pressed(5) && !m.decideLock) {
        menu::se("CANCEL");
        m.frameCounter = 1;
        // Puts the title cursor on item 3, then clears the shared subCursor and page for the next
        // scene.
        m.cursor = 3;
        m.subCursor = 0;
        m.decideLock = true;
        m.scene = TitleMenu;
        m.page = 0;
    }
}

void menu::drawResultArchive(MenuManager& m) {
    menu::drawSceneTitle("RESULT", "アーカイブ");
    if (m.page == 0) {
        const int f2 = menu::font("TITLEFONT2");
        DrawTextWithFont(50, 100, "Oruse＆Taviチームのトータルスコア", colorWhite, f2, colorBlack);
        DrawTextWithFont(50, 180, "Valka＆Mirelチームのトータルスコア", colorWhite, f2, colorBlack);
        DrawTextWithFont(50, 270, "両チームのトータルスコア", colorWhite, f2, colorBlack);
        statusManager.drawNumber64(400, 140, colorWhite, f2, 10, m.teamTotal[0], 4, true, false, 0);
        statusManager.drawNumber64(400, 230, colorWhite, f2, 10, m.teamTotal[1], 4, true, false, 0);
        statusManager.drawNumber64(400, 310, colorWhite, f2, 10, m.grandTotal, 4, true, false, 0);
    } else {
        const int rf = menu::font("RESULTFONT");
        const int lap = m.cursor == 0 ? 0 : 1;
        const int team = m.subCursor == 0 ? 0 : 1;
        DrawTextWithFont(283, 100, lap == 0 ? "LAP　1" : "LAP　2", colorWhite, rf, 0);
        DrawTextWithFont(50, 100, team == 0 ? "Oruse＆Tavi" : "Valka＆Mirel", colorWhite, rf, 0);
        const menu_tables::ArchiveList list = menu_tables::archiveList(lap, team);
        const int sf = menu::font("SPECAFONT");
        for (int i = 0; i < 10; ++i) {
            // Page 3, row 4 reads entry 24. A list that ends earlier leaves the rest of the page
            // empty.
            const int n = (m.page - 1) * 10 + i;
            if (n >= list.count) break;
            const int k = list.entries[n].record;
            const int attempts = m.spellAttempts[k];
            const int captures = m.spellCaptures[k];
            // A count of -1 skips the entry but keeps its place, since y follows i and later rows
            // do not move up.
            if (attempts == -1) continue;
            const int y = 150 + 20 * i;
            // Grey means never attempted, white attempted, and the light blue captured; captures
            // are tested first so they win over attempts.
            std::uint32_t colour = PackScreenColour(128, 128, 128);
            if (captures > 0)
                colour = PackScreenColour(128, 255, 255);
            else if (attempts > 0)
                colour = PackScreenColour(255, 255, 255);
            DrawFormattedText(50, y, colour, sf, "No.%d", list.entries[n].number);
            // The name stays hidden until the card has been attempted at least once.
            if (attempts > 0)
                DrawFormattedText(120, y, colour, sf, "%s", spellCardResultName(k));
            else
                DrawTextWithFont(120, y, menu_tables::kHiddenName, colour, sf, 0, 0);
            DrawFormattedText(500, y, colour, sf, "%d", captures);
            DrawTextWithFont(530, y, "/", colour, sf, 0);
            DrawFormattedText(545, y, colour, sf, "%d", attempts);
        }
        // With the sine between -1 and 1, the arrows swing between 0.875 and 1.125 of their size.
        const float s = 1.0f + 0.125f * menu::sineDegreesF(m.blinkFrames, 6);
        const float pi = kPiF;
        SetTextureSampling(1);
        // One image turned four ways: the first pair stands left and right of the team name, the
        // second above and below the lap label, matching the keys that change them.
        DrawImageAngled(30, 107, s, pi, m.cursorIconImage, 1, 0, 0);
        DrawImageAngled(165, 107, s, 0.0f, m.cursorIconImage, 1, 0, 0);
        DrawImageAngled(320, 80, s, 3.0f * pi / 2.0f, m.cursorIconImage, 1, 0, 0);
        DrawImageAngled(320, 135, s, pi / 2.0f, m.cursorIconImage, 1, 0, 0);
        SetTextureSampling(0);
    }
    const int rf = menu::font("RESULTFONT");
    DrawFormattedText(220, 380, colorWhite, rf, "総プレイ回数　%d", m.gamesStarted);
    // Counts 60 frames to a second and drops remainders: 222300 frames are 3705 seconds, or 61
    // whole minutes, shown as 1:1:45 without padding.
    const int s0 = m.totalPlayFrames / 60;
    const int m0 = s0 / 60;
    const int h = m0 / 60;
    DrawFormattedText(220, 400, colorWhite, rf, "プレイ時間　%d:%d:%d", h, m0 - 60 * h, s0 - 60 * m0);
    const int q = menu::pulse(m.blinkFrames, 8);
    DrawTextWithFont(140, 430, "決定ボタン:スコア/スペルカード切り替え", PackScreenColour(q, q, q), rf, 0);
    // Advanced on every page, as the hint's pulse uses it as well as the arrows.
    ++m.blinkFrames;
}
