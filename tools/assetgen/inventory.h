// The asset inventory: every picture the game loads with every cell it cuts from it, every particle
// file with its texture, and every sound with its length. Pure data, no drawing library, so the test
// suite can include it and check the generated files against the same table the generator draws from.
//
// Cells are (x, y, w, h) in pixels from the image's top-left corner. A rotated cell is given upright
// (w x h) and is stored turned 90 degrees clockwise, occupying h x w pixels at the same origin.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

namespace assetinv {

/// What a cell holds; the generator picks its painter from this and the cell's key.
enum class Art {
    // separateCells marks the area of these cells as shared, so it clears nothing there and
    // spreads no neighbour's edge into it.
    Holder,  // fully transparent: a node that only carries digit sprites
    Scene,   // a picture with its own painter, chosen by key (backgrounds, panels, ducks, effects)
    Button,  // a rounded button: text is the wording, key an optional icon, param 1 = pressed state
    Strip,   // a line of wording on a transparent ground, drawn left-aligned
    Glyph,   // one cell of a digit set: param is the digit (10 = the set's extra symbol), key the style
    Icon,    // a small picture drawn by key
};

/// Colour schemes shared by buttons and panels.
enum Tone { Sunset = 0, Lake = 1, Coral = 2, Meadow = 3, Dusk = 4, Gold = 5 };

/// Duck colours in the game's colour order.
inline const char* const kDuckNames[5] = {"yellow", "red", "blue", "green", "white"};

/// Body and marking colours of the ducks (0xRRGGBB), in the same order. The bodies step down in
/// lightness (yellow between white and green, red between green and blue) so that no two colours merge
/// for a colour-blind player or in greyscale; each marking is dark on a light body and white on a dark
/// one, at a contrast of at least 3:1.
inline constexpr unsigned kDuckBody[5] = {0xf2a900, 0xd8303a, 0x1f4bb8, 0x2f9e4c, 0xf7f5f2};
// Indexed like kDuckBody and kDuckNames, so the three tables must change together. Index 1, red,
// pairs the body 0xd8303a with the dark 0x3c0610, while index 2, blue, pairs 0x1f4bb8 with white.
inline constexpr unsigned kDuckMark[5] = {0x7a3300, 0x3c0610, 0xffffff, 0xffffff, 0x4a3a8c};

// One rectangle of a sheet together with what its painter needs. The meaning of key, text, tone
// and param depends on art and key: param 1 is the pressed state of a button but the digit 1 of a
// glyph. Width and height are always those of the upright picture, so code that needs the stored
// area has to go through spanW and spanH.
struct Cell {
    int x = 0, y = 0, w = 0, h = 0;
    Art art = Art::Scene;
    std::string key;   // painter, icon or glyph style
    std::string text;  // wording shown in the cell (empty when it has none)
    // Often a Tone, but the duck cells keep a colour index from 0 to 4 in the same field. The
    // ranges overlap: 1 is Lake on a button and red on a duck sheet, so the key has to be known
    // before the number is read.
    int tone = Sunset;
    // A frame number, digit, state or level, depending on the cell. It can be negative: the
    // pressed home button uses -1, so it must not be used as an array index unchecked.
    int param = 0;
    // The builders in detail leave this false. A caller sets it on the finished cell, and must do
    // so before passing the cell to image(), which reads it to work out the picture's size.
    bool rotated = false;
    /// Pixels the cell occupies in the image (a rotated cell lies on its side).
    int spanW() const { return rotated ? h : w; }
    // The title ray is 54 x 640 and rotated, so spanW gives 640 and spanH gives 54.
    int spanH() const { return rotated ? w : h; }
};

// detail::image() fills this by position, so the order of the members is part of its contract.
// Images built there have w and h large enough for every cell.
struct Image {
    std::string path;
    int w = 0, h = 0;
    std::vector<Cell> cells;
    std::string about;  // one line for the contact sheet
};

// The rows of particles() fill the members by position. Each texture named there is also the path
// of an entry in images(), and a renamed picture has to be changed in both tables.
struct Particle {
    std::string path;     // "effect/….plist"
    std::string texture;  // asset path of the texture it names
    std::string kind;     // emitter preset
    int tone = 0;         // duck colour for the pop bursts
};

// Filled by position in sounds(); a row that stops after kind leaves param at 0. Adding a member
// anywhere but at the end would shift the values of the existing rows.
struct Sound {
    std::string path;
    // In milliseconds. The effects in the table run to 1400 at most, which keeps them under the
    // limit named below.
    int ms = 0;          // length of the decoded signal
    bool music = false;  // music tracks are stereo and longer than the 1.5 s effect limit
    std::string kind;    // synthesis recipe
    int param = 0;
};

// ---- building blocks ---------------------------------------------------------------------------------

namespace detail {

// The one place where the other builders meet. The strings are taken by value and moved into the
// cell, so a caller that still needs its string passes a copy, as button() does for its two cells.
inline Cell make(int x, int y, int w, int h, Art art, std::string key, std::string text = {},
                 int tone = Sunset, int param = 0) {
    Cell c;
    c.x = x, c.y = y, c.w = w, c.h = h;
    c.art = art;
    c.key = std::move(key);
    c.text = std::move(text);
    c.tone = tone;
    c.param = param;
    return c;
}

// Has no tone argument and always stores Sunset. Pictures that depend on a colour set the tone on
// the returned cell, as the feathers and the level strips do.
inline Cell scene(int x, int y, int w, int h, std::string key, std::string text = {}, int param = 0) {
    return make(x, y, w, h, Art::Scene, std::move(key), std::move(text), Sunset, param);
}

// Placed at the origin, so several holders in one image lie on top of each other. They are empty,
// so the overlap does no harm, and the picture only has to be as large as the largest width and
// the largest height among them.
inline Cell holder(int w, int h) {
    return make(0, 0, w, h, Art::Holder, "holder");
}

// The wording comes before the key here, the reverse of scene(). Both are strings, so swapped
// arguments would still compile.
inline Cell strip(int x, int y, int w, int h, std::string text, std::string key = "strip") {
    return make(x, y, w, h, Art::Strip, std::move(key), std::move(text));
}

// Leaves text empty; an icon is told apart by its key, tone and param alone.
inline Cell icon(int x, int y, int w, int h, std::string key, int tone = Sunset, int param = 0) {
    return make(x, y, w, h, Art::Icon, std::move(key), {}, tone, param);
}

/// A button's normal and pressed cells.
inline void button(std::vector<Cell>& out, int nx, int ny, int px, int py, int w, int h, std::string text,
                   int tone, std::string iconKey = {}) {
    // The normal cell is pushed first and the pressed one second. They share size, wording, tone
    // and icon, and differ only in position and param, so each button adds exactly two cells to
    // the list.
    out.push_back(make(nx, ny, w, h, Art::Button, iconKey, text, tone, 0));
    out.push_back(make(px, py, w, h, Art::Button, iconKey, text, tone, 1));
}

/// A digit set of `count` cells from (x0, y0); cell 10 (when present) is the set's extra symbol.
inline void glyphs(std::vector<Cell>& out, int x0, int y0, int w, int h, std::string style, int count = 10) {
    // Cells touch without a gap, the cell at x0 + i * w holding digit i. With x0 0, w 38 and count
    // 11, the extra symbol sits at x 380 and the row ends at x 418.
    for (int i = 0; i < count; ++i) {
        out.push_back(make(x0 + i * w, y0, w, h, Art::Glyph, style, {}, Sunset, i));
    }
}

/// Frames of a sheet laid out in rows of `cols` cells.
inline void frames(std::vector<Cell>& out, int count, int cols, int w, int h, std::string key, int tone,
                   std::string text = {}) {
    // Fills rows from left to right, with param as the frame number. For 49 frames in 7 columns of
    // 260 x 260, frame 48 falls in column 6 of row 6, at (1560, 1560), and the sheet becomes 1820
    // x 1820. When count equals cols the sheet is a single row.
    for (int i = 0; i < count; ++i) {
        out.push_back(make((i % cols) * w, (i / cols) * h, w, h, Art::Scene, key, text, tone, i));
    }
}

/// Image size: the given size, grown to hold every cell.
inline Image image(std::string path, std::vector<Cell> cells, std::string about, int w = 0, int h = 0) {
    // The given size is only a minimum, and 0 means that the cells alone decide. The cells have
    // been moved into im by now, so the loop has to read im.cells and not the parameter.
    Image im{std::move(path), w, h, std::move(cells), std::move(about)};
    for (const Cell& c : im.cells) {
        // A rotated cell is also drawn upright, so both of its extents count. For the 54 x 640 ray
        // the width is the larger of 640 and 54 and the height the larger of 54 and 640, which
        // makes the picture square.
        im.w = std::max(im.w, c.x + std::max(c.spanW(), c.rotated ? c.w : 0));
        im.h = std::max(im.h, c.y + std::max(c.spanH(), c.rotated ? c.h : 0));
    }
    return im;
}

// A picture with a single cell that covers it exactly; its size follows from that cell. The cell's
// tone is Sunset, since it comes from scene().
inline Image whole(std::string path, int w, int h, std::string key, std::string about,
                   std::string text = {}) {
    return image(std::move(path), {scene(0, 0, w, h, std::move(key), std::move(text))}, std::move(about));
}

}  // namespace detail

/// Wording of a mission kind's description strip; the game draws the number right after it.
inline std::string missionWording(int kind) {
    // Kinds 0 to 4 double as colour indices, so this table has to keep the order of kDuckNames.
    static const char* const colour[5] = {"yellow", "red", "blue", "green", "white"};
    if (kind >= 0 && kind <= 4) return std::string("Pop ") + colour[kind] + " ducks in one tap:";
    // Kind 6, kinds 11 to 14 and anything above 22 or below 0 have no case and get the wording at
    // the end. The mission text sheet asks for kinds 0 to 25, so it draws that wording for several
    // of its strips.
    switch (kind) {
        case 5:
            return "Finish a round with ducks left at most";
        case 7:
            return "Finish a round with an empty board";
        case 8:
            return "Empty the board in two rounds";
        case 9:
            return "Empty the board in three rounds";
        case 10:
            return "Rounds ended with an empty board";
        case 15:
            return "Big pops of 7 or more ducks";
        case 16:
            return "Two big pops in a row, times";
        case 17:
            return "Three big pops in a row, times";
        // Kinds 18 to 22 run red, white, yellow, blue, green, which are colour indices 1, 4, 0, 2,
        // 3. Subtracting 18 from the kind therefore does not give the colour.
        case 18:
            return "Finish with red ducks left at most";
        case 19:
            return "Finish with white ducks left at most";
        case 20:
            return "Finish with yellow ducks left at most";
        case 21:
            return "Finish with blue ducks left at most";
        case 22:
            return "Finish with green ducks left at most";
        default:
            return "Special goal (not open yet)";
    }
}

/// Names of the five maps, shown on their buttons and in the in-game menu.
inline const char* const kMapNames[5] = {"Reed Cove", "Lily Bay", "Sunset Pier", "Willow Isle", "Moon Falls"};

/// Smallest group that fires a colour's skill at attribute level L (1..6).
inline int skillThreshold(int level) {
    // Falls by one per level: 15 at level 1, 14 at level 2, down to 10 at level 6. Level 0 and
    // below are held at 15, but there is no lower limit, so a level above 6 would go on falling.
    return level <= 1 ? 15 : 16 - level;
}

/// What a colour's skill does at attribute level L (1..6), in the attribute scene's words.
inline std::string skillWording(int colour, int level) {
    // The words repeat numbers that the score and the skill pictures must agree with. Any colour
    // other than 0 to 3 is treated as white.
    switch (colour) {
        // Doubles at levels 1 to 3 and triples from level 4 on.
        case 0:
            return level >= 4 ? "Yellow: triples the group's score" : "Yellow: doubles the group's score";
        // The same at every level, which is why the attribute sheet stores this line only once.
        case 1:
            return "Red: bomb blasts the group and its neighbours";
        case 2:
            // Gives 9 ducks at level 1 and 14 at level 6.
            return "Blue: turns " + std::to_string(level + 8) + " ducks into the top colour";
        case 3:
            return level >= 6 ? "Green: a new duck on every open column, max"
                              : "Green: drops a new duck on every open column";
        default:
            // Gives 1000 points at level 1 and 1500 at level 6, the same amounts as the six white
            // skill sheets, where sheet k belongs to level k + 1.
            return "White: +" + std::to_string(900 + 100 * level) + " bonus points";
    }
}

/// Wording of the More panel, the statistics view and the daily summary, one strip each, in the order
/// of kMoreLabels' indices (the game cuts them by index).
inline const char* const kMoreLabels[] = {"Today's best",
                                          "Days in a row",
                                          "Search found",
                                          "Levels played",
                                          "Best level score",
                                          "Largest group",
                                          "Time played (min)",
                                          "Map",
                                          "Played",
                                          "Passed",
                                          "Failed",
                                          "Colour",
                                          "Popped",
                                          "Skills",
                                          "Bombs",
                                          "Recolour items",
                                          "Clear boards",
                                          "Daily lakes",
                                          "Longest streak",
                                          "Yellow",
                                          "Red",
                                          "Blue",
                                          "Green",
                                          "White",
                                          "Score",
                                          "Gold",
                                          "Daily lake",
                                          "New best!",
                                          "Verifying the record"};
// Taken from the array itself, so a new label is laid out without touching a count. Labels should
// be added at the end, because the index of a label fixes its cell.
inline constexpr int kMoreLabelCount = int(sizeof kMoreLabels / sizeof kMoreLabels[0]);
// Both the size of a label's cell and the distance to the next one, so the strips touch.
inline constexpr int kMoreLabelW = 300, kMoreLabelH = 40;
/// Strips are laid out in columns of 8 from (1200, 0).
inline constexpr int kMoreLabelX0 = 1200;

namespace detail {
/// The More panel's picture: its panels, buttons, wording and two digit sets.
inline void moreCells(std::vector<Image>& v) {
    // Builds the one large atlas of this panel and appends it to v. The blocks are packed by hand:
    // panels at the top, buttons from y 1000, digits from y 1384 and the third panel from y 1480.
    // The cells reach 2400 to the right and 1980 down, and image() takes the size from them.
    std::vector<Cell> c;
    c.push_back(scene(0, 0, 600, 760, "more_panel", "More"));
    c.push_back(scene(600, 0, 600, 1000, "more_panel", "Statistics"));
    c.push_back(scene(0, 1480, 540, 500, "more_panel", "Daily lake"));
    // These four buttons keep the pressed cell 360 pixels to the right of the normal one. They are
    // 96 high and stacked without a gap, so the last one ends at y 1384, where the digits begin.
    button(c, 0, 1000, 360, 1000, 360, 96, "Daily lake", Lake);
    button(c, 0, 1096, 360, 1096, 360, 96, "Statistics", Meadow);
    button(c, 0, 1192, 360, 1192, 360, 96, "Hints: off", Dusk);
    button(c, 0, 1288, 360, 1288, 360, 96, "Hints: on", Gold);
    // Unlike the four above, these two keep the pressed cell 80 pixels below the normal one.
    button(c, 720, 1000, 720, 1080, 200, 80, "Close", Coral);
    button(c, 920, 1000, 920, 1080, 200, 80, "OK", Meadow);
    for (int i = 0; i < kMoreLabelCount; ++i)
        c.push_back(strip(kMoreLabelX0 + (i / 8) * kMoreLabelW, (i % 8) * kMoreLabelH, kMoreLabelW,
                          kMoreLabelH, kMoreLabels[i], "label"));
    // Eleven cells of 38 end at x 418 and the row ends at y 1430, where the next set starts.
    glyphs(c, 0, 1384, 38, 46, "score", 11);  // cell 10: the date's separator
    glyphs(c, 0, 1430, 26, 38, "money", 11);
    // image() takes its own copy of c here.
    v.push_back(image("image/more.png", c, "More panel: daily lake, statistics, hints switch"));
}
}  // namespace detail

// The table is built on the first call and kept until the program ends, so references into it stay
// valid. It is shared by all callers and handed out as const.
inline const std::vector<Image>& images() {
    using namespace detail;
    // The lambda runs once, as the initialiser of the static; the language makes other threads
    // wait if they call during that time.
    static const std::vector<Image> all = [] {
        std::vector<Image> v;
        // Scratch list used for one atlas after another. image() takes its cells by value, so a
        // picture keeps its copy when c is changed. It has to be cleared or assigned anew before
        // the next atlas, or the old cells would turn up there as well.
        std::vector<Cell> c;

        // ---- title scene ----
        v.push_back(whole("image/login_bg.png", 768, 1136, "login_bg", "title background: lake at dusk"));
        // Written as the upright size; the flag set on the next line turns it on its side.
        c = {scene(0, 0, 54, 640, "ray")};
        c[0].rotated = true;
        // The ray is drawn both on its side (as the atlas stores it) and upright, so the picture is right
        // whichever way a reader samples it; its faded tips make the overlapping corner invisible.
        v.push_back(image("image/login2.png", c, "title ray, stored rotated", 640, 640));
        // The atlas is packed in two halves: the front fills x 640 to 1280, and the left half
        // stacks the buttons to y 220, the logo to y 660 and the ducks to y 1136.
        c = {scene(640, 0, 640, 1136, "login_front"), scene(0, 220, 640, 440, "login_logo", "Lakeshine"),
             scene(0, 660, 640, 476, "login_ducks")};
        button(c, 0, 0, 0, 110, 290, 110, "Start", Sunset);
        button(c, 290, 0, 290, 110, 110, 110, "", Lake, "gear");
        v.push_back(image("image/login1.png", c, "title atlas: front, logo, ducks, start, settings"));

        // ---- gameplay background ----
        v.push_back(
            whole("image/background.png", 768, 1136, "game_bg", "gameplay background with the board"));

        // ---- duck sheets ----
        static const char* const sheetName[5] = {"yellow", "red", "blue", "green", "white"};
        // k serves as the index into sheetName and as the tone of the cells, so the names have to
        // stay in the game's colour order.
        for (int k = 0; k < 5; ++k) {
            std::string n = sheetName[k];
            c.clear();
            // One row of 32 frames, 2048 x 72. The frame number ends up in param, which is the
            // order animationPose describes: idle first, then the selected loop.
            frames(c, 32, 32, 64, 72, "duck_anim", k);
            v.push_back(image("tex/" + n + "Animation.png", c, n + " duck: idle and selected frames"));
            c.clear();
            frames(c, 8, 8, 64, 72, "duck_fall", k);
            v.push_back(image("tex/" + n + "Fall.png", c, n + " duck falling"));
            c.clear();
            frames(c, 8, 8, 64, 72, "duck_skill", k);
            v.push_back(image("tex/skill_" + n + ".png", c, n + " duck with skill glow"));
        }
        c.clear();
        // Has the same cells as skill_yellow.png except for the text, which marks the stronger
        // glow and is not a wording to be shown.
        frames(c, 8, 8, 64, 72, "duck_skill", 0, "strong");
        v.push_back(image("tex/skill_yellow1.png", c, "yellow duck, treble skill glow"));
        c.clear();
        frames(c, 25, 25, 64, 72, "bomb_mark", 1);
        v.push_back(image("tex/skill_redboom.png", c, "red bomb mark"));

        // ---- particle textures and the coin burst ----
        v.push_back(whole("effect/red_boom.png", 64, 64, "particle_fire", "bomb blast particle"));
        v.push_back(whole("effect/star.png", 64, 64, "particle_star", "recolour sparkle particle"));
        v.push_back(whole("effect/change2.png", 64, 64, "particle_swirl", "skill recolour swirl particle"));
        for (int k = 0; k < 5; ++k) {
            Image im = whole(std::string("effect/jiaopu_") + sheetName[k] + ".png", 64, 64,
                             "particle_feather", std::string(sheetName[k]) + " pop feather");
            // whole() has no tone argument, so the colour is set on its only cell before the image
            // is stored.
            im.cells[0].tone = k;
            v.push_back(im);
        }
        c.clear();
        // Seven rows of seven frames, 1820 x 1820 in all.
        frames(c, 49, 7, 260, 260, "coin_burst", Gold);
        v.push_back(image("effect/goldcoin.png", c, "gold coin burst, 49 frames"));

        // ---- gameplay: numbers and texts ----
        c.clear();
        glyphs(c, 0, 0, 16, 22, "mission", 11);  // cell 10 is the slash of "progress / number"
        // Takes the slot from y 24 to 56, below the digits, which end at y 22. The strips of the
        // mission kinds start right after it.
        c.push_back(strip(0, 24, 400, 32, "Clear every round, rounds:"));
        // Covers every kind from 0 to 25, including those without a goal of their own, so that
        // each kind has a strip to cut.
        for (int kind = 0; kind <= 25; ++kind) {
            static const int low[5] = {120, 56, 152, 184, 88};
            // The first five kinds take the slots from y 56 to 216 in the order red, white,
            // yellow, blue, green. From kind 5 on the position follows from the number: kind 5 is
            // at 56 + 160 = 216, directly below, and kind 25 at 856, which makes the picture 888
            // high.
            int y = kind <= 4 ? low[kind] : 56 + 32 * kind;
            c.push_back(strip(0, y, 400, 32, missionWording(kind)));
        }
        v.push_back(image("image/mission_text.png", c, "mission digits, slash and every mission's wording"));
        c.clear();
        glyphs(c, 0, 0, 66, 86, "combo_big");
        // Starts at y 86, where the large digits end.
        glyphs(c, 0, 86, 32, 42, "combo_small");
        v.push_back(image("image/num_combo_new.png", c, "combo digits, large and small"));
        v.push_back(whole("image/combo_bg.png", 120, 44, "combo_bg", "combo label behind 1-5 digits"));
        v.push_back(whole("image/numboom_bg.png", 300, 88, "numboom_bg", "group score popup"));
        v.push_back(whole("image/hint_glow.png", 72, 72, "hint_glow", "hint highlight over one duck"));
        c.clear();
        glyphs(c, 0, 0, 38, 46, "score");
        v.push_back(image("image/number_big.png", c, "score digits"));
        c.clear();
        glyphs(c, 0, 0, 18, 22, "small");
        v.push_back(image("image/number_small.png", c, "top bar small digits"));
        v.push_back(
            image("image/num_background.png",
                  {holder(60, 60), holder(200, 60), holder(300, 100), holder(120, 40), holder(300, 60)},
                  "transparent number holders"));
        // The bar fills the top 136 rows; home and item buttons follow in two rows, from y 136 and
        // y 292.
        c = {scene(0, 0, 640, 136, "topbar")};
        // For the home icon param is the number of missions left. The variant for 3 sits alone in
        // the upper row next to the pressed one, and those for 2, 1 and 0 follow each other in the
        // lower row.
        c.push_back(icon(0, 136, 154, 130, "home", Sunset, 3));
        c.push_back(icon(0, 292, 154, 130, "home", Sunset, 2));
        c.push_back(icon(154, 292, 154, 130, "home", Sunset, 1));
        c.push_back(icon(308, 292, 154, 130, "home", Sunset, 0));
        c.push_back(icon(154, 136, 154, 130, "home", Sunset, -1));  // pressed, for every variant
        // The two item cells differ only in param, and they share the upper row with the home
        // cells.
        c.push_back(icon(308, 136, 154, 130, "item_button", Lake, 0));
        c.push_back(icon(462, 136, 154, 130, "item_button", Lake, 1));
        v.push_back(
            image("image/topui.png", c, "top bar, home button (missions left 3/2/1/0, pressed), item"));
        v.push_back(whole("image/bonus.png", 500, 140, "bonus_panel", "round-end bonus picture"));
        c.clear();
        glyphs(c, 0, 0, 18, 22, "count");
        v.push_back(image("image/fizzwing_num.png", c, "item count digits"));
        c.clear();
        glyphs(c, 0, 0, 36, 48, "bonus");
        v.push_back(image("image/numbonus.png", c, "bonus, stage and level digits"));
        v.push_back(whole("image/tishi.png", 440, 40, "hint_strip", "selection hint: ducks and points"));
        c.clear();
        glyphs(c, 0, 0, 28, 40, "hint");
        v.push_back(image("image/numtishi.png", c, "hint digits"));
        c.clear();
        glyphs(c, 0, 0, 40, 52, "combo_big");
        v.push_back(image("image/numboom.png", c, "spare popup digits (loaded, not cut)"));
        v.push_back(
            whole("image/combo.png", 200, 64, "word", "spare combo word (loaded, not cut)", "Combo!"));
        v.push_back(whole("image/text_1.png", 274, 164, "praise", "praise for 7-9 ducks", "Good!"));
        v.push_back(whole("image/text_2.png", 300, 188, "praise", "praise for 10-14 ducks", "Great!"));
        v.push_back(whole("image/text_3.png", 460, 170, "praise", "praise for 15-18 ducks", "Excellent!"));
        v.push_back(whole("image/text_4.png", 390, 234, "praise", "praise for 19+ ducks", "Amazing!"));
        v.push_back(whole("image/congratulation.png", 460, 212, "banner", "target reached banner",
                          "Target reached!"));
        v.push_back(whole("image/congratulation_2.png", 80, 36, "badge", "target reached badge", "Target"));
        v.push_back(whole("image/stage_1.png", 500, 70, "stage_text", "round intro", "Round"));
        v.push_back(whole("image/stage_2.png", 500, 70, "stage_text", "target intro", "Target"));

        // ---- gameplay: item panel ----
        v.push_back(whole("image/fizzwing_ui.png", 640, 176, "item_panel", "recolour item panel"));
        // This button keeps its two states in separate files with one cell each, so param alone
        // tells them apart: 0 here and 1 in the next picture.
        c = {icon(0, 0, 74, 74, "shop_plus", Meadow, 0)};
        v.push_back(image("image/fizzwing_add.png", c, "item panel shop button"));
        c = {icon(0, 0, 74, 74, "shop_plus", Meadow, 1)};
        v.push_back(image("image/fizzwing_addclick.png", c, "item panel shop button, pressed"));
        c.clear();
        // Made directly because this file holds one cell; button() would add a pressed one.
        c.push_back(make(0, 0, 140, 60, Art::Button, "clear_top", "Close", Coral, 0));
        v.push_back(image("image/fizzwing_close.png", c, "item panel close button"));
        v.push_back(image("image/fizzwing_text1.png",
                          {strip(0, 0, 528, 60, "Pick a colour, then tap a duck", "prompt")},
                          "item prompt before a colour is picked"));
        v.push_back(image("image/fizzwing_text2.png",
                          {strip(0, 0, 528, 60, "Tap a duck to paint it this colour", "prompt")},
                          "item prompt once a colour is picked"));
        c.clear();
        {
            // Position on the sheet to colour index. The colour at position i takes 220 pixels,
            // its two states side by side: yellow, at position 2, has state 0 at x 440 and state 1
            // at x 550.
            static const int order[5] = {3, 2, 0, 4, 1};  // green, blue, yellow, white, red
            for (int i = 0; i < 5; ++i)
                for (int p = 0; p < 2; ++p)
                    c.push_back(icon(220 * i + 110 * p, 0, 110, 110, "duck_pick", order[i], p));
        }
        v.push_back(image("image/fizzwing.png", c, "item colour buttons: green, blue, yellow, white, red"));

        // ---- gameplay: skill animations ----
        v.push_back(image("image/skill_empty.png", {holder(246, 128), holder(250, 130)},
                          "transparent skill sprite placeholder"));
        c.clear();
        // Eight rows of four frames, 984 x 1024. The text is the only difference from the treble
        // sheet below, so a change to the layout belongs in both.
        frames(c, 32, 4, 246, 128, "skill_yellow", Gold, "x2");
        v.push_back(image("image/skill_yellowdouble.png", c, "yellow skill: double score, 32 frames"));
        c.clear();
        frames(c, 32, 4, 246, 128, "skill_yellow", Gold, "x3");
        v.push_back(image("image/skill_yellowtreble.png", c, "yellow skill: treble score, 32 frames"));
        // One sheet per level of the white skill. k 0 is level 1 with +1000 and k 5 is level 6
        // with +1500, in step with skillWording(4, k + 1).
        for (int k = 0; k < 6; ++k) {
            c.clear();
            // Six rows of five frames, 1020 x 972.
            frames(c, 30, 5, 204, 162, "skill_white", Dusk, "+" + std::to_string(1000 + 100 * k));
            v.push_back(image("image/skill_whitescore" + std::to_string(k) + ".png", c,
                              "white skill: +" + std::to_string(1000 + 100 * k) + " points, 30 frames"));
        }

        // ---- gameplay: home menu ----
        c.clear();
        // The pressed state lies directly under the normal one for the three wide buttons, but
        // beside it for the small close button.
        button(c, 0, 0, 0, 80, 294, 80, "Leave level", Coral);
        button(c, 294, 0, 294, 80, 294, 80, "Item shop", Meadow);
        button(c, 294, 160, 294, 240, 294, 80, "Settings", Lake);
        button(c, 0, 320, 92, 320, 92, 92, "", Coral, "close");
        c.push_back(icon(184, 320, 44, 44, "mark_open", Dusk));
        c.push_back(icon(228, 320, 44, 44, "mark_done", Meadow));
        c.push_back(scene(0, 412, 640, 104, "mission_bar", "Mission complete!"));
        glyphs(c, 0, 520, 32, 42, "home");
        // Two names to a row, with the fifth alone in the third. param counts the maps from 1
        // while kMapNames counts from 0: Willow Isle is index 3, has param 4 and sits at (268,
        // 616).
        for (int m = 0; m < 5; ++m) {
            Cell s = scene(268 * (m % 2), 564 + 52 * (m / 2), 268, 52, "map_name", kMapNames[m], m + 1);
            c.push_back(s);
        }
        v.push_back(image("image/home.png", c, "home menu atlas: buttons, marks, mission bar, map names"));
        c = {scene(0, 0, 640, 376, "leave_popup", "Leave this level?")};
        // Stands 64 pixels to the right of the popup with free space all round, so separateCells
        // can repeat its edge outwards. That matters for a small cell that is stretched, since
        // filtering then reads past its edge over a wide area.
        c.push_back(scene(704, 16, 32, 32, "dim_plate"));  // stretched behind the question
        button(c, 0, 376, 196, 376, 196, 100, "Leave", Coral);
        button(c, 392, 376, 588, 376, 196, 100, "Stay", Meadow);
        v.push_back(image("image/home1.png", c, "leave-level question"));
        v.push_back(whole("image/home_bg.png", 768, 1136, "home_menu", "in-game home menu panel"));

        // ---- the local ads stand-ins (drawn by the host's placeholder ads, not by the game) ----
        c = {scene(0, 0, 640, 48, "standin", "", 0)};
        // param is the number on the card and counts down as x grows: 3 at x 0, 2 at x 440 and 1
        // at x 880.
        for (int i = 0; i < 3; ++i) c.push_back(scene(440 * i, 48, 440, 360, "standin", "", 3 - i));
        c.push_back(scene(0, 408, 400, 96, "standin", "Loading a video...", 4));
        c.push_back(scene(0, 504, 560, 640, "standin", "Leaderboard", 5));
        v.push_back(image("image/standin.png", c,
                          "house banner, reward card 3-2-1, video loading note, leaderboard panel"));

        // ---- map selection ----
        v.push_back(whole("image/map_bg1.png", 768, 1136, "map_bg", "map selection background"));
        c.clear();
        button(c, 0, 0, 66, 0, 66, 66, "", Coral, "exit");
        v.push_back(image("image/map_exit.png", c, "map exit button"));
        c.clear();
        // Four pairs of 146 wide cells fill x 0 to 1168, and the digit sets start exactly there.
        button(c, 0, 0, 146, 0, 146, 140, "Skills", Sunset, "skills");
        button(c, 292, 0, 438, 0, 146, 140, "Shop", Meadow, "cart");
        button(c, 584, 0, 730, 0, 146, 140, "Ranks", Gold, "trophy");
        button(c, 876, 0, 1022, 0, 146, 140, "More", Dusk, "more");
        glyphs(c, 1168, 0, 14, 18, "map_small");
        // The eleventh cell of the set, placed by hand: 1168 + 10 * 14 = 1308. It is the same cell
        // that glyphs() would add with a count of 11.
        c.push_back(make(1308, 0, 14, 18, Art::Glyph, "map_small", "", Sunset, 10));  // the slash
        glyphs(c, 1168, 24, 24, 34, "total");
        glyphs(c, 1168, 58, 26, 38, "money");
        c.push_back(icon(1168, 96, 70, 44, "label_lv"));
        c.push_back(icon(1238, 96, 58, 44, "coin"));
        {
            struct MapCells {
                // Three positions for each map, the first, second and third pair giving the cells
                // whose param ends in 0, 1 and 2. A negative lx means that the map has no third
                // cell.
                int ox, oy, sx, sy, lx, ly;
            };
            static const MapCells m[5] = {{900, 140, 1200, 140, -1, -1},
                                          {0, 140, 300, 140, 600, 140},
                                          {0, 450, 300, 450, 600, 450},
                                          {0, 760, 300, 760, 600, 760},
                                          {900, 450, 1200, 450, 900, 760}};
            // The tens of param are the map number from 1 and the units are the variant, so Reed
            // Cove has 10 and 11 while Moon Falls has 50, 51 and 52.
            for (int i = 0; i < 5; ++i) {
                c.push_back(scene(m[i].ox, m[i].oy, 300, 310, "map_island", kMapNames[i], (i + 1) * 10));
                c.push_back(scene(m[i].sx, m[i].sy, 300, 310, "map_island", kMapNames[i], (i + 1) * 10 + 1));
                // Only Reed Cove, with -1 in the table, skips this cell, so the number of cells
                // per map is not constant and a cell cannot be found by multiplying an index.
                if (m[i].lx >= 0)
                    c.push_back(
                        scene(m[i].lx, m[i].ly, 300, 310, "map_island", kMapNames[i], (i + 1) * 10 + 2));
            }
        }
        // Four pieces of differing width in two rows of 78, filling the corner to the right of the
        // last map cells. param tells which piece it is.
        c.push_back(scene(1200, 760, 168, 78, "map_path", "", 0));
        c.push_back(scene(1368, 760, 72, 78, "map_path", "", 1));
        c.push_back(scene(1200, 838, 116, 78, "map_path", "", 2));
        c.push_back(scene(1316, 838, 156, 78, "map_path", "", 3));
        // Starts at y 1072, just below the last row of maps, which ends at y 1070.
        c.push_back(scene(0, 1072, 640, 376, "lock_panel", "This map is locked"));
        button(c, 642, 1072, 642, 1152, 170, 80, "OK", Meadow);
        v.push_back(image("image/map_icon.png", c, "map atlas: buttons, maps, paths, digits, lock panel"));
        c.clear();
        // The digit sets keep the y positions they have in the map atlas less 0, so the rows above
        // y 24 stay empty here.
        c.push_back(icon(0, 140, 82, 44, "label_lv"));
        c.push_back(icon(70, 96, 58, 44, "coin"));
        c.push_back(strip(82, 140, 140, 44, "Score", "gap_label"));
        glyphs(c, 0, 58, 26, 38, "money");
        glyphs(c, 0, 24, 24, 34, "total");
        v.push_back(image("image/goldnum.png", c, "top bar labels and digits"));

        // ---- level selection and briefing ----
        v.push_back(whole("image/map_bg3.png", 600, 760, "level_board", "level selection board"));
        c.clear();
        glyphs(c, 0, 0, 28, 36, "level_passed");
        glyphs(c, 0, 36, 28, 36, "level_open");
        // Set apart from the other two digit rows, down beside the gold level buttons, whose row
        // starts at y 624.
        glyphs(c, 0, 672, 28, 36, "level_gold");
        // level buttons: param = state (0 playable, 1 playable pressed, 2 passed, 3 passed pressed,
        // 4 locked) + 10 for a gold level
        c.push_back(scene(454, 0, 128, 148, "level_button", "", 0));
        c.push_back(scene(582, 0, 128, 148, "level_button", "", 1));
        c.push_back(scene(710, 0, 128, 148, "level_button", "", 2));
        c.push_back(scene(838, 0, 128, 148, "level_button", "", 3));
        c.push_back(scene(326, 0, 128, 148, "level_button", "", 4));
        // The gold row repeats the row above 624 pixels lower and 16 pixels to the right, with 10
        // added to each param. Both rows have to be changed together.
        c.push_back(scene(470, 624, 128, 148, "level_button", "", 10));
        c.push_back(scene(598, 624, 128, 148, "level_button", "", 11));
        c.push_back(scene(726, 624, 128, 148, "level_button", "", 12));
        c.push_back(scene(854, 624, 128, 148, "level_button", "", 13));
        c.push_back(scene(342, 624, 128, 148, "level_button", "", 14));
        // The pressed cell is 100 below the normal one and ends at y 272, where the play button's
        // pair begins.
        button(c, 0, 72, 0, 172, 326, 100, "Back to maps", Lake);
        c.push_back(scene(450, 150, 532, 466, "briefing_card", "Level"));
        button(c, 328, 150, 328, 252, 96, 100, "", Coral, "close");
        button(c, 0, 272, 0, 372, 326, 100, "Play!", Sunset);
        c.push_back(scene(0, 548, 440, 74, "mission_plate"));
        c.push_back(strip(0, 624, 290, 44, "Best round so far:", "lead"));  // the round follows at x 251
        // param is the badge number from 1 to 3, at x 0, 106 and 212.
        for (int t = 1; t <= 3; ++t) c.push_back(scene(106 * (t - 1), 710, 106, 112, "gold_badge", "", t));
        v.push_back(image("image/map_stage.png", c, "level atlas: digits, level buttons, briefing"));
        v.push_back(image("image/num_background1.png", {holder(56, 36), holder(200, 60), holder(300, 60)},
                          "transparent number holders"));

        // ---- summary ----
        v.push_back(
            whole("image/summary_bg1.png", 768, 1136, "summary_bg", "summary and briefing background"));
        // The three panels share a painter and a size; param and the title tell them apart.
        c = {scene(0, 0, 532, 466, "summary_panel", "Level result", 0),
             scene(532, 0, 532, 466, "summary_panel", "Experience", 1),
             scene(1064, 0, 532, 466, "summary_panel", "Level up!", 2),
             scene(464, 466, 292, 196, "ribbon_upper", "LEVEL UP"),
             scene(0, 466, 464, 216, "ribbon_lower"),
             scene(1380, 466, 216, 216, "medal")};
        button(c, 758, 466, 758, 564, 326, 98, "Continue", Sunset);
        c.push_back(scene(1084, 472, 296, 100, "bar_frame", "Lv"));
        // Ten digits of 62 from x 500 would put the 9 at x 1058.
        glyphs(c, 500, 662, 62, 86, "summary");
        // Relies on the 9 being the last cell pushed, so nothing may be added between this line
        // and the digit set. At x 1056 the cell overlaps two columns of the 8, which separateCells
        // counts as shared and leaves alone.
        c[c.size() - 1].x = 1056;  // the atlas keeps this set's 9 two pixels to the left
        glyphs(c, 1120, 744, 36, 50, "summary_gold");
        // Four sets in this atlas use this style key with cells of 20 x 28, 24 x 32, 20 x 28 and
        // 20 x 26. The key alone does not identify a set; its position does.
        glyphs(c, 1124, 682, 20, 28, "summary_small");
        // Ends at x 1040, where the exp icon of the same 54 x 72 size follows directly.
        glyphs(c, 500, 748, 54, 72, "summary_exp");
        glyphs(c, 1120, 712, 24, 32, "summary_small");
        glyphs(c, 1360, 712, 20, 28, "summary_small", 11);  // cell 10: percent sign
        glyphs(c, 0, 682, 50, 72, "summary_level");
        glyphs(c, 1120, 652, 20, 26, "summary_small");
        // Each count has a whole strip of its own because the wording changes between one mission
        // and several.
        c.push_back(strip(624, 822, 234, 34, "1 mission left", "label"));
        c.push_back(strip(860, 822, 234, 34, "2 missions left", "label"));
        c.push_back(strip(860, 858, 234, 34, "3 missions left", "label"));
        c.push_back(icon(1354, 796, 62, 86, "plus", Gold));
        c.push_back(icon(1420, 796, 54, 60, "record"));
        // The two stamps differ in both tone and param: Meadow with 1 and Coral with 0.
        c.push_back(icon(1098, 796, 124, 122, "stamp", Meadow, 1));
        c.push_back(icon(1226, 796, 124, 122, "stamp", Coral, 0));
        c.push_back(icon(1480, 740, 110, 54, "gold_label", Gold));
        c.push_back(icon(1040, 748, 54, 72, "exp_icon", Lake));
        // This bar is 540 wide, twice the width of the moving one below.
        c.push_back(scene(4, 838, 540, 38, "bar_still"));
        c.push_back(scene(4, 758, 270, 38, "bar_moving"));
        v.push_back(image("image/summary1.png", c, "summary atlas: panels, ribbons, medal, bars, digits"));
        v.push_back(whole("image/summary_bgline.png", 640, 640, "rays", "summary rays"));

        // ---- attribute upgrades ----
        v.push_back(
            whole("image/attribute_bg1.jpg", 640, 1136, "attribute_bg", "attribute scene background"));
        v.push_back(
            whole("image/attribute_bg2.png", 768, 1136, "upgrade_panel", "upgrade confirmation panel"));
        c.clear();
        // The digit sets are stacked by height: 66, then 26, then 20. The tiny set begins at y 148
        // and ends at y 164, just above the effect lines.
        glyphs(c, 0, 0, 48, 66, "attr_level");
        glyphs(c, 0, 66, 20, 26, "attr_small");
        glyphs(c, 0, 92, 16, 20, "attr_small", 11);  // cell 10: percent sign
        glyphs(c, 0, 148, 12, 16, "attr_tiny", 11);  // cell 10: separator
        button(c, 354, 102, 438, 102, 84, 84, "", Lake, "back");
        button(c, 522, 0, 522, 90, 146, 90, "Level up", Sunset);
        button(c, 668, 0, 668, 90, 146, 90, "Activate", Meadow);
        // k counts from 0 and the level from 1. The first strip reads 15+ and the last 10+, both
        // taken from skillThreshold(), so a new threshold changes the picture without an edit
        // here.
        for (int k = 0; k < 6; ++k)
            c.push_back(strip(0, 170 + 36 * k, 334, 36,
                              "Lv " + std::to_string(k + 1) + ": fires on groups of " +
                                  std::to_string(skillThreshold(k + 1)) + "+",
                              "effect"));
        {
            // Position to colour index, the same order in which the mission wording lists the
            // colours for kinds 18 to 22.
            static const int iconColour[5] = {1, 4, 0, 2, 3};  // red, white, yellow, blue, green
            for (int i = 0; i < 5; ++i) c.push_back(icon(158 * i, 386, 158, 158, "duck_big", iconColour[i]));
        }
        button(c, 530, 186, 530, 286, 196, 100, "Cancel", Coral);
        button(c, 334, 186, 334, 286, 196, 100, "OK", Meadow);
        v.push_back(
            image("image/attribute1.png", c, "attribute atlas: digits, buttons, effect lines, icons"));
        c.clear();
        {
            static const char* const colourTitle[5] = {"Yellow", "Red", "Blue", "Green", "White"};
            static const char* const skill[5] = {"Score up", "Bomb", "Recolour", "Rain", "Bonus"};
            // Adds one strip for a colour and level. It works around scene() having no tone
            // argument by setting the colour on the cell before it is stored; the level goes into
            // param.
            auto level = [&](int colour, int x, int y, int L) {
                Cell s = scene(x, y, 480, 58, "level_strip",
                               std::string(colourTitle[colour]) + " - " + skill[colour], L);
                s.tone = colour;
                c.push_back(s);
            };
            // Seven strips for each colour, levels 0 to 6. Red and white fill y 0 to 406 side by
            // side, yellow and blue y 406 to 812.
            for (int L = 0; L <= 6; ++L) {
                level(1, 0, 58 * L, L);
                level(4, 480, 58 * L, L);
                level(0, 0, 406 + 58 * L, L);
                level(2, 480, 406 + 58 * L, L);
            }
            // Green continues below the others but is split: levels 0 to 3 stay in the left column
            // and end at y 1044, while 4 to 6 go to the right.
            for (int L = 0; L <= 3; ++L) level(3, 0, 812 + 58 * L, L);
            // Placed one by one because level 4 starts 18 pixels further right than 5 and 6, so a
            // loop with one x would not fit.
            level(3, 498, 812, 4);
            level(3, 480, 870, 5);
            level(3, 480, 928, 6);
            // s is the level being left and s + 1 the one reached. The five headers therefore name
            // levels 2 to 6, with groups of 14+ down to 10+.
            for (int s = 1; s <= 5; ++s)
                c.push_back(strip(960, 34 * (s - 1), 412, 34,
                                  "Upgrade to level " + std::to_string(s + 1) + ", groups of " +
                                      std::to_string(skillThreshold(s + 1)) + "+",
                                  "header"));
            c.push_back(strip(960, 170, 412, 34, skillWording(1, 2), "line"));
            // Each colour gets a block of five lines for levels 2 to 6, starting at y 238, 442 and
            // 646. For level 2 these read +1100 points, doubled score and 10 ducks; for level 6,
            // +1500 points, tripled score and 14 ducks.
            for (int s = 1; s <= 5; ++s) {
                c.push_back(strip(960, 238 + 34 * (s - 1), 412, 34, skillWording(4, s + 1), "line"));
                c.push_back(strip(960, 442 + 34 * (s - 1), 412, 34, skillWording(0, s + 1), "line"));
                c.push_back(strip(960, 646 + 34 * (s - 1), 412, 34, skillWording(2, s + 1), "line"));
            }
            // Green's wording changes only at level 6, so two strips are enough: this one serves
            // levels 2 to 5 and the next one level 6.
            c.push_back(strip(960, 816, 412, 34, skillWording(3, 2), "line"));
            c.push_back(strip(960, 850, 412, 34, skillWording(3, 6), "line"));
            c.push_back(scene(960, 884, 412, 76, "activation_text",
                              "Activate the skill: it fires on groups of 15+ ducks"));
        }
        v.push_back(image("image/attribute2.png", c, "attribute strips: levels, headers, effects"));
        c = {scene(0, 0, 640, 376, "panel", "Not enough gold")};
        // Kept apart from the panel in the same way as the plate in the leave-level atlas.
        c.push_back(scene(704, 16, 32, 32, "dim_plate"));  // stretched behind the panel
        c.push_back(strip(640, 420, 306, 84, "You need more gold!", "message"));
        button(c, 170, 376, 170, 456, 170, 80, "Close", Coral);
        button(c, 0, 376, 0, 456, 170, 80, "Get gold", Gold);
        // The cover is 236 wide and the bar above it 354; the bar ends at y 532, four pixels
        // before the cover starts.
        c.push_back(scene(590, 536, 236, 36, "exp_cover", "EXP"));
        c.push_back(scene(590, 506, 354, 26, "exp_bar"));
        v.push_back(image("image/attribute3.png", c, "short-gold panel and experience bar"));
        c.clear();
        {
            // One price for each upgrade step, in order. The wording is drawn into the picture, so
            // changing a price here changes only what is shown.
            static const int price[5] = {1000, 5000, 10000, 50000, 100000};
            for (int s = 1; s <= 5; ++s)
                c.push_back(scene(0, 86 * (s - 1), 360, 86, "price", std::to_string(price[s - 1]) + " gold"));
            // A sixth cell with its own literal, two pixels below the fifth. It repeats the first
            // price but does not follow it if the table changes.
            c.push_back(scene(0, 432, 360, 86, "price", "1000 gold"));
        }
        v.push_back(image("image/attributegold.png", c, "upgrade prices"));
        v.push_back(image("image/num_background_attr.png", {holder(200, 60)}, "transparent number holder"));

        // ---- shops and settings ----
        v.push_back(whole("image/shop1.png", 640, 1136, "item_shop", "item shop: three packs"));
        v.push_back(whole("image/shop.png", 640, 1136, "coin_shop", "coin shop"));
        c.clear();
        glyphs(c, 0, 0, 26, 38, "money");
        // Normal and pressed lie side by side here, while the other buttons of this atlas have the
        // pressed cell below.
        button(c, 0, 38, 132, 38, 132, 66, "Buy", Sunset);
        button(c, 0, 474, 0, 562, 92, 88, "", Coral, "close");
        button(c, 92, 474, 92, 562, 190, 88, "Free gold", Gold, "video");
        // Ends at y 474, level with the top of the two buttons in the lower left.
        button(c, 258, 298, 258, 386, 258, 88, "Item shop", Meadow);
        v.push_back(image("image/shop_btn.png", c, "shop buttons and gold digits"));
        c.clear();
        // Nothing lies above y 106. The offset is part of the cell's position, so the picture is
        // 298 high for two cells of 96.
        button(c, 0, 106, 0, 202, 324, 96, "Return", Lake);
        v.push_back(image("image/shop_btn1.png", c, "settings return button"));
        // The settings background is centred at y 480, so it reaches 176 points below the screen to
        // keep the top covered.
        v.push_back(whole("image/setting_bg.jpg", 640, 1312, "settings_bg", "settings background"));
        c.clear();
        // params 0 and 1 are the off pair in Dusk, 2 and 3 the on pair in Meadow. The on pair lies
        // to the left, so the cells are not in the order of their param.
        c.push_back(icon(188, 0, 94, 94, "toggle_music", Dusk, 0));  // music off: tap to switch on
        c.push_back(icon(282, 0, 94, 94, "toggle_music", Dusk, 1));
        c.push_back(icon(0, 0, 94, 94, "toggle_music", Meadow, 2));  // music on: tap to switch off
        c.push_back(icon(94, 0, 94, 94, "toggle_music", Meadow, 3));
        // The sound toggles repeat the music row 94 pixels lower, with the same params and tones.
        c.push_back(icon(188, 94, 94, 94, "toggle_sound", Dusk, 0));
        c.push_back(icon(282, 94, 94, 94, "toggle_sound", Dusk, 1));
        c.push_back(icon(0, 94, 94, 94, "toggle_sound", Meadow, 2));
        c.push_back(icon(94, 94, 94, 94, "toggle_sound", Meadow, 3));
        v.push_back(image("image/setting.png", c, "music and sound toggles"));
        // Appends its image to the end of the same list.
        moreCells(v);
        return v;
    }();
    return all;
}

// Built once on the first call, like images(). The fourth value is the duck colour and counts for
// the pop bursts, where it matches the colour in both file names.
inline const std::vector<Particle>& particles() {
    static const std::vector<Particle> all = {
        {"effect/yellow.plist", "effect/jiaopu_yellow.png", "pop", 0},
        {"effect/red.plist", "effect/jiaopu_red.png", "pop", 1},
        {"effect/blue.plist", "effect/jiaopu_blue.png", "pop", 2},
        {"effect/green.plist", "effect/jiaopu_green.png", "pop", 3},
        {"effect/white.plist", "effect/jiaopu_white.png", "pop", 4},
        {"effect/red_boom_ipad.plist", "effect/red_boom.png", "blast", 1},
        {"effect/fizzwing_boom.plist", "effect/star.png", "sparkle", 0},
        {"effect/change2.plist", "effect/change2.png", "swirl", 0},
    };
    return all;
}

// Built once on the first call, like the two tables above.
inline const std::vector<Sound>& sounds() {
    static const std::vector<Sound> all = [] {
        std::vector<Sound> v;
        for (int k = 1; k <= 15; ++k) {
            // Pads to two digits, so the names run from pang01 to pang15. The number itself goes
            // into param, which lets one recipe make fifteen different sounds.
            std::string n = (k < 10 ? "0" : "") + std::to_string(k);
            v.push_back({"sounds/pang" + n + ".mp3", 320, false, "pop", k});
        }
        v.push_back({"sounds/tap.mp3", 120, false, "tap"});
        // The two clicks share a recipe and a length and differ only in param; the blips below are
        // told apart in the same way, and by length too.
        v.push_back({"sounds/click1.mp3", 150, false, "click", 1});
        v.push_back({"sounds/click2.mp3", 150, false, "click", 2});
        v.push_back({"sounds/mainclick.mp3", 200, false, "blip", 1});
        v.push_back({"sounds/mainclick2.mp3", 240, false, "blip", 2});
        v.push_back({"sounds/change_tap.mp3", 260, false, "ting"});
        v.push_back({"sounds/landing.mp3", 260, false, "landing"});
        v.push_back({"sounds/landing2.mp3", 380, false, "splash"});
        v.push_back({"sounds/boom.mp3", 1300, false, "boom"});
        v.push_back({"sounds/change_color.mp3", 700, false, "shimmer"});
        v.push_back({"sounds/down.mp3", 800, false, "drop"});
        v.push_back({"sounds/reward.mp3", 900, false, "praise"});
        v.push_back({"sounds/rewardscore.mp3", 260, false, "ding"});
        v.push_back({"sounds/rewardscore1.mp3", 1000, false, "bonus_start"});
        v.push_back({"sounds/rewardscore2.mp3", 450, false, "bonus_over"});
        v.push_back({"sounds/whitebonus.mp3", 1000, false, "white_bonus"});
        v.push_back({"sounds/stageclear.mp3", 1400, false, "fanfare"});
        v.push_back({"sounds/score_loop2.mp3", 1000, false, "count"});
        v.push_back({"sounds/readygo.mp3", 1300, false, "readygo"});
        v.push_back({"sounds/buy.mp3", 600, false, "buy"});
        v.push_back({"sounds/goldcoin.mp3", 1200, false, "coins"});
        v.push_back({"sounds/board_appear.mp3", 600, false, "whoosh"});
        v.push_back({"sounds/failed.mp3", 1400, false, "failed"});
        v.push_back({"sounds/experience.mp3", 1000, false, "experience"});
        v.push_back({"sounds/levelup.mp3", 1400, false, "levelup"});
        // The two rows with music set to true, 24 and 19.2 seconds long.
        v.push_back({"sounds/bg.mp3", 24000, true, "music_lake"});
        v.push_back({"sounds/summary_bg.mp3", 19200, true, "music_summary"});
        return v;
    }();
    return all;
}

}  // namespace assetinv
