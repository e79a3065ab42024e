/*
 * Defines the constant texts the menu scenes look up by index, the card lists of the result
 * archive and the link from practice cards to gallery entries. archiveList picks one of four lists
 * by lap and team and hands out a view of it, while galleryBitsForCard turns a card into a mask
 * whose bit positions are indexes into kGallery. Positions therefore carry meaning throughout:
 * moving a row in a table changes what the index, bit or picture number used elsewhere refers to.
 * Nothing here is modified at run time.
 */
#include "frontend/menu_tables.h"

namespace menu_tables {

// The first index is the team, the second the area from 0 to 7, so [1][2] is team B's Area03. The
// spacing between number and place name is part of each string. If a row is left out, the array
// still compiles and ends in a null pointer.
const std::array<std::array<const char*, kAreas>, 2> kAreaNames{{
    {"Area01　　 Grimtor付近の森", "Area02　　 Grimtor　麓", "Area03　　 河童の造船所",
     "Area04　　 人里北の平原", "Area05　　 Mazewood", "Area06　　 Everhall", "Area07　　 Veilhaven上空",
     "Final Area　空中要塞Skyhull　制御塔"},
    {"Area01　　 Brindlecote付近の森", "Area02　　 Mazewood", "Area03　　 Everhall",
     "Area04　　 人里北の平原", "Area05　　 Veilhaven上空", "Area06　　 謎の飛行物体　外観",
     "Area07　　 空中要塞Skyhull　連絡通路", "Final Area　空中要塞Skyhull　兵器庫"},
}};

// Each team needs a double pair of braces because its elements are braced lists themselves: the
// outer pair is the std::array, the inner one the array inside it. The plain strings of kAreaNames
// get by with one. The areas stand in the same order as there, so both tables take the same team
// and area.
const std::array<std::array<std::array<const char*, 2>, kAreas>, 2> kStoryLines{{
    {{
        {"Umbretteからの命を受け、Grimtorへと向かうOruseたち。",
         "暗い夜道を急ぐ二人の前に、懐かしの妖怪が現れる。"},
        {"Grimtorに着く頃には朝になっていた。", "一面の紅葉の中を二人は突き進んでいく。"},
        {"ようやく河童の工房に忍び込んだOruseたち。", "しかし恐ろしいトラップの数々が一行を待ち受ける。"},
        {"逃亡した河童を追っていたOruseたちだったが、", "ここでまさかのコンビに出くわしてしまう。"},
        {"Valkaの助言に従いEverhallに向かうOruseたち。",
         "Everhallに辿り着くには竹林を抜けなければならない。"},
        {"Everhallの主、LunessaにKalvoの場所を聞きに行く二人。", "そこで出くわしたのは思わぬ人物であった。"},
        {"謎の飛行物体Skyhullを目指し空を駆るOruseたち。", "道中、Skyhullに近づけまいと刺客が現れる。"},
        {"遂にSkyhullに到達した二人。", "果たして、Umbretteの命を果たすことは出来るのか？"},
    }},
    {{
        {"寺の妖怪達に気付かれる前に急いで逃げる二人。", "だが、そう簡単に逃げ果せる訳もなく……"},
        {"逃げた先はMazewood。追っ手は来ないが、", "自分達も抜け出せなくなってしまった。"},
        {"Mazewoodの外側に出してもらうために、", "館の主に会いに行く。ここで思わぬ進展が……"},
        {"謎の船を追い、急ぐValkaたちだったが、", "ここでまさかのコンビに出くわしてしまう。"},
        {"Lunessaの助言に従い謎の船に向かうValkaたち。", "その途中で、ある強力な妖怪が立ちはだかる。"},
        {"遂に謎の飛行物体に到達した一行。", "騒音や力の源のある内部への侵入口を探すが……"},
        {"空中要塞Skyhullの内部への潜入には成功したが、", "数々のトラップに加え船を守る妖怪が行く手を阻む。"},
        {"Skyhullを守る、更なる力を発見した二人。", "このまま力と船を手に入れられるのだろうか？"},
    }},
}};

namespace {

// The boss-challenge tail shared by both teams' lists of a lap. Record 188 shows 175 in the lap-1 lists, as
// record 174 does: kept as the game has always shown it.
#define VELMORA_BC_LAP1                                                                                 \
    {163, 162}, {165, 163}, {167, 164}, {169, 165}, {171, 166}, {173, 173}, {175, 174}, {177, 175},     \
        {179, 176}, {181, 177}, {183, 184}, {185, 185}, {187, 186}, {189, 187}, {175, 188}, {191, 195}, \
        {193, 196}, {195, 197}, {197, 198}, {199, 199}, {201, 206}, {203, 207}, {205, 208}, {207, 209}, \
        {209, 210}, {211, 217}, {213, 218}, {215, 219}, {217, 220}, {219, 221}, {221, 222}, {223, 223}, \
        {225, 224}, {227, 225}, {                                                                       \
        229, 226                                                                                        \
    }
// Has 35 entries, as the lap 1 tail does. An edit here reaches both teams' lap 2 lists. The
// expansion ends without a comma, so it fits as the last item of a list; anything placed after it
// needs a comma first.
#define VELMORA_BC_LAP2                                                                                 \
    {164, 167}, {166, 168}, {168, 169}, {170, 170}, {172, 171}, {174, 178}, {176, 179}, {178, 180},     \
        {180, 181}, {182, 182}, {184, 189}, {186, 190}, {188, 191}, {190, 192}, {192, 193}, {194, 200}, \
        {196, 201}, {198, 202}, {200, 203}, {202, 204}, {204, 211}, {206, 212}, {208, 213}, {210, 214}, \
        {212, 215}, {214, 227}, {216, 228}, {218, 229}, {220, 230}, {222, 231}, {224, 232}, {226, 233}, \
        {228, 234}, {230, 235}, {                                                                       \
        232, 236                                                                                        \
    }

// Each pair is the number shown, then the spell record. Neither can be computed from the other:
// {2, 0} shows 2 for record 0, while lap 2 has {1, 2}. Records come in blocks split between the
// laps: of team A's first block, 0 to 4, lap 1 takes 0 and 1 and lap 2 takes 2 to 4. With the
// shared tail this list has 36 + 35 = 71 entries, so at ten a page the eighth page holds one.
constexpr ArchiveEntry kLap1TeamA[] = {
    {2, 0},     {4, 1},     {11, 10},   {13, 11},   {15, 12},       {23, 22},   {25, 23},   {27, 24},
    {37, 36},   {39, 37},   {41, 38},   {43, 39},   {53, 52},       {55, 53},   {57, 54},   {59, 55},
    {61, 56},   {71, 70},   {73, 71},   {75, 72},   {77, 73},       {79, 74},   {81, 75},   {91, 90},
    {93, 91},   {95, 92},   {97, 93},   {111, 110}, {113, 111},     {115, 112}, {117, 113}, {119, 114},
    {121, 115}, {123, 116}, {125, 117}, {127, 118}, VELMORA_BC_LAP1};
// Team B's blocks lie between team A's: 5 to 9 come first, with 5 and 6 in lap 1 and 7 to 9 in lap
// 2. This list also has 71 entries.
constexpr ArchiveEntry kLap1TeamB[] = {
    {6, 5},     {8, 6},     {17, 16},   {19, 17},   {21, 18},       {29, 28},   {31, 29},   {33, 30},
    {35, 31},   {45, 44},   {47, 45},   {49, 46},   {51, 47},       {63, 62},   {65, 63},   {67, 64},
    {69, 65},   {83, 82},   {85, 83},   {87, 84},   {89, 85},       {99, 98},   {101, 99},  {103, 100},
    {105, 101}, {107, 102}, {109, 103}, {129, 128}, {131, 129},     {133, 130}, {135, 131}, {137, 132},
    {139, 133}, {141, 134}, {143, 135}, {145, 136}, VELMORA_BC_LAP1};
// The lap 2 lists are one entry longer than those of lap 1, 37 + 35 = 72 for either team, so the
// page count must come from ArchiveList::count and not from a fixed figure.
constexpr ArchiveEntry kLap2TeamA[] = {
    {1, 2},     {3, 3},     {5, 4},     {12, 13},   {14, 14},   {16, 15},       {24, 25},   {26, 26},
    {28, 27},   {38, 40},   {40, 41},   {42, 42},   {44, 43},   {54, 57},       {56, 58},   {58, 59},
    {60, 60},   {62, 61},   {72, 76},   {74, 77},   {76, 78},   {78, 79},       {80, 80},   {82, 81},
    {92, 94},   {94, 95},   {96, 96},   {98, 97},   {112, 119}, {114, 120},     {116, 121}, {118, 122},
    {120, 123}, {122, 124}, {124, 125}, {126, 126}, {128, 127}, VELMORA_BC_LAP2};
// The last record before the shared tail is 145 and the tails begin at 162. Records 146 to 161,
// the range galleryBitsForCard handles, are in none of the four lists, and neither are the values
// of kChallengeOverdriveCards.
constexpr ArchiveEntry kLap2TeamB[] = {
    {7, 7},     {9, 8},     {10, 9},    {18, 19},   {20, 20},   {22, 21},       {30, 32},   {32, 33},
    {34, 34},   {36, 35},   {46, 48},   {48, 49},   {50, 50},   {52, 51},       {64, 66},   {66, 67},
    {68, 68},   {70, 69},   {84, 86},   {86, 87},   {88, 88},   {90, 89},       {100, 104}, {102, 105},
    {104, 106}, {106, 107}, {108, 108}, {110, 109}, {130, 137}, {132, 138},     {134, 139}, {136, 140},
    {138, 141}, {140, 142}, {142, 143}, {144, 144}, {146, 145}, VELMORA_BC_LAP2};

#undef VELMORA_BC_LAP1
#undef VELMORA_BC_LAP2

}  // namespace

// Lap 0 and team 0 are tested for exactly; any other value selects the second lap or team, so no
// input gives an empty list. The pointers refer to static arrays that last as long as the program
// and must not be freed.
ArchiveList archiveList(int lap, int team) {
    if (lap == 0)
        return team == 0 ? ArchiveList{kLap1TeamA, std::size(kLap1TeamA)}
                         : ArchiveList{kLap1TeamB, std::size(kLap1TeamB)};
    return team == 0 ? ArchiveList{kLap2TeamA, std::size(kLap2TeamA)}
                     : ArchiveList{kLap2TeamB, std::size(kLap2TeamB)};
}

// The index of a row is also its bit in galleryUnlocks and, plus one, its picture number. Rows 0
// to 20 are unlocked one card at a time through galleryBitsForCard. Rows 21 to 23 ask for a number
// of captures, and that function never returns their bits.
const std::array<GalleryEntry, kGalleryEntries> kGallery{{
    {"Lumbri Glimmerfly", "Tavi＆OruseチームでArea01のOVERDRIVEを取得する。"},
    {"Sarvo Anchorie", "Mirel＆ValkaチームでArea01のOVERDRIVEを取得する。"},
    {"Harrowe Hesk", "Tavi＆OruseチームでArea02のOVERDRIVEを取得する。"},
    {"Harrowe Quillet", "Tavi＆OruseチームでArea02のOVERDRIVEを取得する。"},
    {"Hopsley Nubbi", "Mirel＆ValkaチームでArea02のOVERDRIVEを取得する。"},
    {"Ripplan Kalvo", "Tavi＆OruseチームでArea03のOVERDRIVEを取得する。"},
    {"Evermoor Lunessa", "Mirel＆ValkaチームでArea03のOVERDRIVEを取得する。"},
    {"Tavi", "Tavi＆OruseチームでArea01のOVERDRIVEを取得する。"},
    {"Haverel Oruse", "Tavi＆OruseチームでArea04のOVERDRIVEを取得する。"},
    {"Echoway Mirel", "Mirel＆ValkaチームでArea08のOVERDRIVEを取得する。"},
    {"Hollin Valka", "Mirel＆ValkaチームでArea04のOVERDRIVEを取得する。"},
    {"Graveson Prunia", "Mirel＆ValkaチームでArea01のOVERDRIVEを取得する。"},
    {"Ashgrove Pyrrel", "Tavi＆OruseチームでArea05のOVERDRIVEを取得する。"},
    {"Stripewell Tigrane", "Mirel＆ValkaチームでArea05のOVERDRIVEを取得する。"},
    {"Vossa", "Tavi＆OruseチームでArea06のOVERDRIVEを取得する。"},
    {"Drumlin Dunmara", "Mirel＆ValkaチームでArea06のOVERDRIVEを取得する。"},
    {"Tarrick Revette", "Tavi＆OruseチームでArea07のOVERDRIVEを取得する。"},
    {"Webbly Arakel", "Mirel＆ValkaチームでArea07のOVERDRIVEを取得する。"},
    {"Cravvet", "Mirel＆ValkaチームでArea07のOVERDRIVEを取得する。"},
    {"Delmarch Solvine", "Tavi＆OruseチームでFinal AreaのOVERDRIVEを取得する。"},
    {"GlowmawΩ", "Mirel＆ValkaチームでFinal AreaのOVERDRIVEを取得する。"},
    {"エンディング", "ストーリーモードのボスのOVERDRIVEを8種類取得する。"},
    {"Thank you for playing!!", "ストーリーモードのボスのOVERDRIVEを全て取得する。"},
    {"ボスチャレンジのボス達", "ボスチャレンジのボスのOVERDRIVEを全て取得する。"},
}};

// The story cards alternate between the teams: card = 146 + 2 * area + team, both counted from 0.
// Card 153 is area 3, team 1, which is Area04 for Mirel and Valka, and it unlocks row 10. Some
// cards give two rows, so the result is a mask to be combined with OR, not an index. The condition
// texts in kGallery have to agree with these cases.
std::uint32_t galleryBitsForCard(int card) {
    switch (card) {
        case 146:
            return (1u << 0) | (1u << 7);
        case 147:
            return (1u << 1) | (1u << 11);
        case 148:
            return (1u << 2) | (1u << 3);
        case 149:
            return 1u << 4;
        case 150:
            return 1u << 5;
        case 151:
            return 1u << 6;
        case 152:
            return 1u << 8;
        case 153:
            return 1u << 10;
        case 154:
            return 1u << 12;
        case 155:
            return 1u << 13;
        case 156:
            return 1u << 14;
        case 157:
            return 1u << 15;
        case 158:
            return 1u << 16;
        case 159:
            return (1u << 17) | (1u << 18);
        case 160:
            return 1u << 19;
        case 161:
            // Row 9 names this area Area08 and row 20 calls it Final Area; both mean the eighth
            // area, so one card gives both.
            return (1u << 9) | (1u << 20);
        default:
            // An empty mask, so combining it with the unlocks changes nothing.
            return 0;
    }
}

}  // namespace menu_tables
