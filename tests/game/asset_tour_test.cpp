// The assets the running game asks for, against the built files and the generator's inventory. A
// scripted tour taps through every screen as a player would (title, settings, map selection and a
// locked map's message, attributes with their panels, both shops, level selection, briefing, a whole
// level with the item, the home menu with the settings and the shop over the board, skills, round
// ends with bonus and mission bar, the summary with all its panels) while the engine's asset recorder
// and a per-frame look at every sprite on the scene stack collect what was used. The recorder hears
// every picture, cell, sprite frame, particle file and sound asked for; the look at the sprites adds
// what it cannot tell: whether a cell is stored on its side, and cells set on a sprite directly from a
// texture.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "app/DevHooks.h"
#include "app/HelloWorld.h"
#include "board/DuckNode.h"
#include "engine/resources/assets.h"
#include "engine/resources/image_decoder.h"
#include "engine/resources/particle_system.h"
#include "game/scene_probe.h"
#include "gameplay/FizzwingScene.h"
#include "harness.h"
#include "scenes/AttributeScene.h"
#include "scenes/FizzwingShopScene.h"
#include "scenes/SelectLevelScene.h"
#include "scenes/SelectMapScene.h"
#include "scenes/ShopScene.h"
#include "scenes/StateLevelScene.h"
#include "scenes/SummaryScene.h"
#include "scenes/SystemSettingScene.h"
#include "search.h"
#include "tools/assetgen/inventory.h"

namespace {
using Probe = FizzwingSceneProbe;

/// One cell of one picture as the game uses it. A rotated cell is given upright and lies on its side
/// in the picture.
struct CellUse {
    std::string path;
    float x = 0, y = 0, w = 0, h = 0;
    bool rotated = false;
    auto key() const { return std::tie(path, x, y, w, h, rotated); }
    bool operator<(const CellUse& o) const { return key() < o.key(); }
    float spanW() const { return rotated ? h : w; }
    float spanH() const { return rotated ? w : h; }
    std::string text() const {
        std::ostringstream s;
        s << path << " (" << x << ", " << y << ", " << w << ", " << h << ")" << (rotated ? " rotated" : "");
        return s.str();
    }
};

/// What the tour saw and asked for.
struct TourLog {
    std::vector<std::string> screens;   // scenes that ran, in order, repeats folded
    std::vector<std::string> problems;  // steps of the script that did not happen as planned
    std::set<std::string> images, particles, sounds, music;
    std::set<CellUse> cells;
    bool lockShown = false, popped = false, recoloured = false, homePopupShown = false, bonusShown = false,
         missionBarShown = false, levelUpShown = false;
    int rounds = 0;
};

std::string screenName(engine::Scene* s) {
    if (!s) return "none";
    if (dynamic_cast<HelloWorld*>(s)) return "title";
    if (dynamic_cast<SystemSettingScene*>(s)) return "settings";
    if (dynamic_cast<SelectMapScene*>(s)) return "maps";
    if (dynamic_cast<AttributeScene*>(s)) return "attributes";
    if (dynamic_cast<FizzwingShopScene*>(s)) return "item shop";
    if (dynamic_cast<ShopScene*>(s)) return "coin shop";
    if (dynamic_cast<SelectLevelScene*>(s)) return "levels";
    if (dynamic_cast<StateLevelScene*>(s)) return "briefing";
    if (dynamic_cast<FizzwingScene*>(s)) return "gameplay";
    if (dynamic_cast<SummaryScene*>(s)) return "summary";
    return "other";
}

// The player of the tour: every frame it runs, it notes the running screen and every sprite's cell.
class Tour {
  public:
    explicit Tour(GameHarness& h) : h_(h) {}

    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            h_.frames(1);
            look();
        }
    }
    void seconds(double s) { frames(int(std::lround(s / GameHarness::kFrame))); }
    void tap(float x, float y) {
        h_.tap(x, y);
        look();
        frames(1);  // a scene change asked for by the tap takes effect here
    }
    void tapNode(engine::Node* node) {
        const engine::Vec2 p = harness::worldPosition(node);
        tap(p.x, p.y);
    }
    /// The menu item of `root` drawn with `cell` of `image`, tapped (a note when there is none).
    void tapButton(engine::Node* root, const char* image, engine::Rect cell, const std::string& what) {
        std::vector<engine::Node*> found = harness::buttonsOf(root, image, cell);
        if (found.empty())
            log.problems.push_back("no button: " + what);
        else
            tapNode(found.front());
    }
    /// Runs until pred holds, at most `limit` seconds; false (and a note) when it never did.
    template <class Pred>
    bool until(Pred pred, double limit, const std::string& what) {
        for (int i = 0; i < int(limit * 60); ++i) {
            if (pred()) return true;
            frames(1);
        }
        if (pred()) return true;
        log.problems.push_back("never: " + what);
        return false;
    }
    template <class T>
    bool reach(double limit, const std::string& what) {
        return until(
            [&] {
                return h_.runningAs<T>() != nullptr && !engine::SceneManager::instance().isInTransition();
            },
            limit, what);
    }

    TourLog log;

  private:
    void look() {
        const std::string name = screenName(h_.running());
        if (log.screens.empty() || log.screens.back() != name) log.screens.push_back(name);
        for (engine::Scene* scene : h_.stack()) walk(scene);
        // A gameplay scene handing over to the summary has removed its children already: the
        // pointers to them are stale until the summary replaces it.
        FizzwingScene* g = FizzwingScene::instance();
        if (g && !g->getChildren().empty()) {
            if (g->round().roundEnding() && g->round().roundBonus > 0) log.bonusShown = true;
            if (Probe::pieces(*g).missionBar && Probe::pieces(*g).missionBar->getPositionY() > 0)
                log.missionBarShown = true;
            if (Probe::pieces(*g).homePopup && Probe::pieces(*g).homePopup->isVisible())
                log.homePopupShown = true;
        }
        if (auto* s = h_.runningAs<SummaryScene>())
            if (s->levelUpPanel && s->levelUpPanel->isVisible()) log.levelUpShown = true;
    }

    void walk(engine::Node* node) {
        for (engine::Node* child : node->getChildren()) {
            if (auto* s = dynamic_cast<engine::Sprite*>(child)) note(s);
            walk(child);
        }
    }

    void note(engine::Sprite* s) {
        // The texture drawn, not the sprite's first path: a frame animation swaps in another sheet.
        const engine::Texture* t = s->getTexture();
        if (!t || t->path().empty()) return;  // a missing picture: the recorder has its path
        const engine::Rect r = s->getTextureRect();
        // The whole picture (Sprite::create(path)) is an image request, not a cell.
        if (!s->isTextureRectRotated() && r == engine::Rect(0, 0, float(t->width()), float(t->height())))
            return;
        log.cells.insert(
            {t->path(), r.origin.x, r.origin.y, r.size.width, r.size.height, s->isTextureRectRotated()});
    }

    GameHarness& h_;
};

// A player after the first launch with gold too short for any purchase (so both short-gold panels
// show), red without a skill (its activation panel) and white with one (its level-up panel), and
// experience just short of role level 2 (so the summary shows its level-up panel).
void prepare(GameConfig& gc) {
    gc.setMoney(300);
    gc.setRedLevelCount(0);
    gc.setWhiteLevelCount(3);
    gc.setCurExp(1990);
}

// Before the level: every skill at its top level, so that a group of ten or more fires it.
void allSkills(GameConfig& gc) {
    gc.setYellowLevelCount(6);
    gc.setRedLevelCount(6);
    gc.setBlueLevelCount(6);
    gc.setGreenLevelCount(6);
    gc.setWhiteLevelCount(6);
}

// The second round's board: two full columns of each colour, five groups of 22 that fire every skill.
// Red stands at the right edge, so its bomb takes only white ducks, and white keeps enough to fire.
devhooks::Grid skillBoard() {
    constexpr int kColumnsOf[board::kColours] = {
        2, 0, 4, 6, 8};  // by colour: red, yellow, blue, green, white from the left
    devhooks::Grid g{};
    for (auto& row : g)
        for (int colour = 0; colour < board::kColours; ++colour)
            for (int c : {kColumnsOf[colour], kColumnsOf[colour] + 1}) row[size_t(c)] = colour;
    return g;
}

// Title, settings (both toggled), back, map selection.
bool titleAndSettings(Tour& t) {
    if (!t.reach<HelloWorld>(2, "the title")) return false;
    t.tap(578, 60);  // settings
    if (!t.reach<SystemSettingScene>(1, "the settings")) return false;
    t.tap(394, 616);  // music off
    t.tap(394, 486);  // sound off
    t.tap(394, 616);  // and both on again
    t.tap(394, 486);
    t.tap(320, 214);  // return
    if (!t.reach<HelloWorld>(1, "the title after the settings")) return false;
    t.tap(320, 200);  // start
    return t.reach<SelectMapScene>(2, "the map selection");
}

// Attributes: red's activation panel, white's level-up panel and its short-gold panel; back.
bool attributes(Tour& t, GameHarness& h) {
    t.tap(90, 84);
    if (!t.reach<AttributeScene>(2, "the attributes")) return false;
    auto* a = h.runningAs<AttributeScene>();
    t.tapNode(a->activateMenus[AttributeScene::RedRow]);
    t.seconds(0.6);  // panels pop in: their buttons are in place once they stand still
    if (!a->upgradePanel->isVisible()) t.log.problems.push_back("red's activation panel did not open");
    t.tapButton(a->upgradePanel, "image/attribute1.png", {530, 186, 196, 100}, "cancel");
    t.tapNode(a->levelUpMenus[AttributeScene::WhiteRow]);
    t.seconds(0.6);
    t.tapButton(a->upgradePanel, "image/attribute1.png", {334, 186, 196, 100}, "OK");  // 300 gold is short
    if (!a->noGoldPanel->isVisible()) t.log.problems.push_back("the short-gold panel did not open");
    t.seconds(0.6);
    t.tapButton(a->noGoldPanel, "image/attribute3.png", {170, 376, 170, 80}, "close short gold");
    t.tapButton(a->upgradePanel, "image/attribute1.png", {530, 186, 196, 100}, "cancel");
    t.tap(590, 982);  // back
    return t.reach<SelectMapScene>(2, "the map selection after the attributes");
}

// The item shop, a pack too dear, its short-gold panel to the coin shop, back through the item shop;
// the lock message of a map not open yet.
bool shops(Tour& t, GameHarness& h) {
    t.tap(244, 84);
    if (!t.reach<FizzwingShopScene>(1, "the item shop")) return false;
    t.tap(522, 566);  // one item for 500
    t.seconds(0.6);
    t.tap(202, 478);  // the short-gold panel's shop button
    if (!t.reach<ShopScene>(1, "the coin shop")) return false;
    t.seconds(0.5);
    t.tap(86, 180);  // close: back to the item shop
    if (!t.reach<FizzwingShopScene>(1, "the item shop after the coin shop")) return false;
    t.tap(86, 218);  // close
    if (!t.reach<SelectMapScene>(1, "the map selection after the shops")) return false;
    auto* map = h.runningAs<SelectMapScene>();
    t.tap(478, 412);  // map 2, still locked: its message
    t.log.lockShown = map->lockMessagePanel->isVisible();
    t.seconds(0.3);
    t.tap(320, 456);  // the message's button
    return true;
}

autoplay::Board boardOf(const FizzwingScene& s) {
    autoplay::Board b{};
    for (int r = 0; r < autoplay::kRows; ++r)
        for (int c = 0; c < autoplay::kColumns; ++c)
            b[r][c] = int8_t(s.duckAt(r, c) ? s.duckAt(r, c)->colour : -1);
    return b;
}

bool boardReady(const FizzwingScene* s) {
    return s && s->round().boardActive && !s->isBoardBusy() && !s->round().roundEnding();
}

// Taps the best group twice (select, pop) at its duck's place; false when the board has none. The
// place is taken once: the duck may be gone after the first tap (a skill's bomb or drop).
bool popBest(Tour& t, FizzwingScene& s) {
    const autoplay::Choice c = autoplay::bestPop(boardOf(s), autoplay::Goals{}, {.depth = 2, .width = 6});
    DuckNode* d = c.row < 0 ? nullptr : s.duckAt(c.row, c.column);
    if (!d || !d->idleSprite) return false;
    const engine::Vec2 at = harness::worldPosition(d->idleSprite);
    t.tap(at.x, at.y);
    t.tap(at.x, at.y);
    return true;
}

// First gameplay steps on the first board: a group selected and popped, the item used on a duck,
// the home menu with its pop-up, the settings and the item shop over it.
bool firstMoves(Tour& t, GameHarness& h) {
    if (!t.until([&] { return boardReady(FizzwingScene::instance()); }, 20, "the first board")) return false;
    FizzwingScene& s = *FizzwingScene::instance();
    const size_t ducks = s.liveDucks().size();
    popBest(t, s);
    if (!t.until([&] { return boardReady(&s); }, 20, "the board after the first pop")) return false;
    t.log.popped = s.liveDucks().size() < ducks;

    t.tapNode(Probe::pieces(s).itemButton);
    t.seconds(0.3);
    if (!s.round().itemPanelOpen) t.log.problems.push_back("the item panel did not open");
    t.tapNode(Probe::pieces(s).colourButtons[4]);  // red
    const int items = h.config().fizzwingCount;
    bool tapped = false;
    for (int r = 0; r < FizzwingScene::kRows && !tapped; ++r)
        for (int c = 0; c < FizzwingScene::kColumns && !tapped; ++c) {
            DuckNode* d = s.duckAt(r, c);
            if (!d || d->colour == board::Red || !d->idleSprite) continue;
            t.tapNode(d->idleSprite);
            tapped = true;
            t.log.recoloured = s.duckAt(r, c) && s.duckAt(r, c)->colour == board::Red &&
                               h.config().fizzwingCount == items - 1;
        }
    if (!t.until([&] { return boardReady(&s); }, 20, "the board after the recolour")) return false;

    t.tapNode(Probe::pieces(s).homeButtons[0]);
    t.tapButton(Probe::pieces(s).homeMenu, "image/home.png", {0, 0, 294, 80}, "leave");  // the pop-up
    t.seconds(0.3);
    t.tapButton(Probe::pieces(s).homePopup, "image/home1.png", {392, 376, 196, 100}, "stay");
    // The settings and the item shop over the board, each back to the open menu.
    t.tapButton(Probe::pieces(s).homeMenu, "image/home.png", {294, 160, 294, 80}, "settings over the board");
    if (t.reach<SystemSettingScene>(1, "the settings over the board")) t.tap(320, 214);
    if (!t.reach<FizzwingScene>(1, "the board after the settings")) return false;
    t.tapButton(Probe::pieces(s).homeMenu, "image/home.png", {294, 0, 294, 80}, "item shop over the board");
    if (t.reach<FizzwingShopScene>(1, "the item shop over the board")) t.tap(86, 218);
    if (!t.reach<FizzwingScene>(1, "the board after the item shop")) return false;
    t.tapButton(Probe::pieces(s).homeMenu, "image/home.png", {0, 320, 92, 92}, "close the home menu");
    if (Probe::pieces(s).homeMenu->isVisible()) t.log.problems.push_back("the home menu did not close");
    if (!devhooks::setNextBoard(skillBoard())) t.log.problems.push_back("the second board was not taken");
    return true;
}

// Pops the best group whenever the board takes a tap, until the level hands over to the summary.
bool playToTheEnd(Tour& t, GameHarness& h) {
    bool wasEnding = false;
    for (int frame = 0; frame < 60 * 900; ++frame) {
        FizzwingScene* s = h.runningAs<FizzwingScene>();
        if (!s) break;
        if (s->round().roundEnding() && !wasEnding) ++t.log.rounds;
        wasEnding = s->round().roundEnding();
        if (!boardReady(s) || !popBest(t, *s)) t.frames(1);
    }
    return t.reach<SummaryScene>(2, "the summary");
}

// The summary: score panel, Continue, experience panel and the level-up panel, Continue.
bool summaryToLevels(Tour& t) {
    t.seconds(4.0);  // score and gold counted, the coin burst played
    t.tap(320, 324);
    t.seconds(6.0);  // experience counted, the bar moved, the level-up panel popped in
    t.tap(320, 324);
    return t.reach<SelectLevelScene>(2, "the level selection after the summary");
}

// ---- the inventory, by path ----

const assetinv::Image* inventoryImage(const std::string& path) {
    for (const assetinv::Image& im : assetinv::images())
        if (im.path == path) return &im;
    return nullptr;
}

// True when the inventory holds this rectangle of the picture only as a cell on its side.
bool storedTurned(const CellUse& c) {
    const assetinv::Image* im = inventoryImage(c.path);
    if (!im) return false;
    bool turned = false;
    for (const assetinv::Cell& k : im->cells)
        if (float(k.x) == c.x && float(k.y) == c.y && float(k.w) == c.w && float(k.h) == c.h) {
            if (!k.rotated) return false;
            turned = true;
        }
    return turned;
}

// A cell is the inventory's when the generator drew it: most are cut exactly as drawn, a few are
// windows that slide along a longer drawing, across its whole height or width (the experience
// panel's still bar shows a 270-pixel part of a 540-pixel bar). A cell across two drawings (a digit
// cut half a glyph off) or a patch out of a larger picture is not.
bool inInventory(const CellUse& c) {
    const assetinv::Image* im = inventoryImage(c.path);
    if (!im) return false;
    for (const assetinv::Cell& k : im->cells) {
        if (k.rotated != c.rotated) continue;
        const bool inside = c.x >= float(k.x) && c.y >= float(k.y) && c.x + c.w <= float(k.x + k.w) &&
                            c.y + c.h <= float(k.y + k.h);
        const bool across =
            (c.y == float(k.y) && c.h == float(k.h)) || (c.x == float(k.x) && c.w == float(k.w));
        if (inside && across) return true;
    }
    // A whole picture cut as one cell of its full size.
    return !c.rotated && c.x == 0 && c.y == 0 && c.w == float(im->w) && c.h == float(im->h);
}

TourLog runTour() {
    GameHarness h;
    prepare(h.config());
    Tour t(h);
    bool ok = titleAndSettings(t) && attributes(t, h) && shops(t, h);
    if (ok) {
        t.tap(156, 396);  // map 1
        ok = t.reach<SelectLevelScene>(2, "the level selection");
    }
    if (ok) {
        allSkills(h.config());
        t.tap(140, 830);  // level 1
        ok = t.reach<StateLevelScene>(2, "the briefing");
    }
    if (ok) {
        t.tap(320, 332);  // start
        ok = t.reach<FizzwingScene>(2, "the gameplay") && firstMoves(t, h) && playToTheEnd(t, h) &&
             summaryToLevels(t);
    }
    for (const GameHarness::AssetRequest& r : h.assetRequests()) {
        if (r.kind == "image") t.log.images.insert(r.path);
        if (r.kind == "particle") t.log.particles.insert(r.path);
        if (r.kind == "sound") t.log.sounds.insert(r.path);
        if (r.kind == "music") t.log.music.insert(r.path);
        if (r.kind != "cell") continue;
        t.log.images.insert(r.path);
        // The recorder does not say whether the cell lies on its side: the sprites seen say so; a
        // cell never seen on the stack is taken as the inventory stores it, else upright.
        CellUse upright{r.path, r.rect.origin.x, r.rect.origin.y, r.rect.size.width, r.rect.size.height,
                        false};
        CellUse turned = upright;
        turned.rotated = true;
        if (t.log.cells.count(upright) || t.log.cells.count(turned)) continue;
        t.log.cells.insert(storedTurned(upright) ? turned : upright);
    }
    for (const CellUse& c : t.log.cells) t.log.images.insert(c.path);
    return t.log;
}

const TourLog& tour() {
    static const TourLog log = runTour();
    return log;
}

std::string joined(const std::vector<std::string>& items) {
    std::string out;
    for (const std::string& s : items) out += "\n  " + s;
    return out;
}

// ---- the checks; each lists what is wrong, one line per fault ----
// They read through the engine (asset root, decoder, particle loader), so a harness must exist.

std::vector<std::string> brokenPictures(const TourLog& log) {
    std::vector<std::string> out;
    std::map<std::string, std::pair<int, int>> sizes;
    for (const std::string& path : log.images) {
        auto bytes = engine::Assets::read(path);
        auto image = bytes ? engine::decodeImage(*bytes) : std::nullopt;
        if (image)
            sizes[path] = {image->width, image->height};
        else
            out.push_back(path + (bytes ? " does not decode" : " is missing"));
    }
    for (const CellUse& c : log.cells) {
        auto it = sizes.find(c.path);
        if (it == sizes.end()) continue;  // listed above
        const auto [w, h] = it->second;
        const bool whole = c.x == std::floor(c.x) && c.y == std::floor(c.y) && c.w == std::floor(c.w) &&
                           c.h == std::floor(c.h);
        if (!whole || c.x < 0 || c.y < 0 || c.w <= 0 || c.h <= 0 || c.x + c.spanW() > float(w) ||
            c.y + c.spanH() > float(h))
            out.push_back(c.text() + " outside a picture of " + std::to_string(w) + " x " +
                          std::to_string(h));
    }
    return out;
}

std::vector<std::string> brokenParticles(const TourLog& log) {
    std::vector<std::string> out;
    for (const std::string& path : log.particles) {
        engine::ParticleSystem* p = engine::ParticleSystem::create(path);
        if (!p)
            out.push_back(path + " does not load");
        else if (!p->getTexture())
            out.push_back(path + ": its texture " + p->config().textureFile + " does not load");
    }
    return out;
}

std::vector<std::string> missingSounds(const TourLog& log) {
    std::vector<std::string> out;
    for (const auto* set : {&log.sounds, &log.music})
        for (const std::string& path : *set)
            if (!engine::Assets::exists(path)) out.push_back(path + " is missing");
    return out;
}

std::vector<std::string> notInInventory(const TourLog& log) {
    std::vector<std::string> out;
    for (const std::string& path : log.images)
        if (!inventoryImage(path)) out.push_back("picture " + path);
    for (const CellUse& c : log.cells)
        if (inventoryImage(c.path) && !inInventory(c)) out.push_back("cell " + c.text());
    for (const std::string& path : log.particles)
        if (std::none_of(assetinv::particles().begin(), assetinv::particles().end(),
                         [&](const assetinv::Particle& p) { return p.path == path; }))
            out.push_back("particle file " + path);
    // Music is generated as long stereo tracks, effects as short ones: each must be asked for as what
    // it was made as.
    for (const auto& [set, music] : {std::pair{&log.sounds, false}, std::pair{&log.music, true}})
        for (const std::string& path : *set) {
            auto it = std::find_if(assetinv::sounds().begin(), assetinv::sounds().end(),
                                   [&](const assetinv::Sound& s) { return s.path == path; });
            if (it == assetinv::sounds().end())
                out.push_back((music ? "music " : "sound ") + path);
            else if (it->music != music)
                out.push_back(path + (music ? " played as music but made as an effect"
                                            : " played as an effect but made as music"));
        }
    return out;
}

bool lists(const std::vector<std::string>& lines, const std::string& part) {
    return std::any_of(lines.begin(), lines.end(),
                       [&](const std::string& l) { return l.find(part) != std::string::npos; });
}

// The engine and asset root of the build, nothing launched.
GameHarness::Options checkOnly() {
    GameHarness::Options o;
    o.launch = false;
    return o;
}

}  // namespace

TEST(AssetTour, VisitsEveryScreenAndEveryPartOfTheScript) {
    const TourLog& log = tour();
    EXPECT_TRUE(log.problems.empty()) << joined(log.problems);
    // clang-format off
    const std::vector<std::string> expected = {
        "title", "settings", "title", "maps",
        "attributes", "maps",
        "item shop", "coin shop", "item shop", "maps",
        "levels", "briefing",
        "gameplay", "settings", "gameplay", "item shop", "gameplay",
        "summary", "levels"};
    // clang-format on
    std::vector<std::string> seen;
    for (const std::string& s : log.screens)
        if (s != "none" && s != "other") seen.push_back(s);
    EXPECT_EQ(seen, expected) << joined(log.screens);
    EXPECT_TRUE(log.lockShown) << "no lock message on the locked map";
    EXPECT_TRUE(log.popped);
    EXPECT_TRUE(log.recoloured) << "the item recoloured no duck";
    EXPECT_TRUE(log.homePopupShown);
    EXPECT_GE(log.rounds, 2);
    EXPECT_TRUE(log.bonusShown) << "no round ended with a bonus";
    EXPECT_TRUE(log.missionBarShown);
    EXPECT_TRUE(log.levelUpShown);
    // The skills fired on the second board: the red bomb and blue's recolour load their effects.
    for (const char* effect :
         {"effect/red_boom_ipad.plist", "effect/change2.plist", "effect/fizzwing_boom.plist"})
        EXPECT_EQ(log.particles.count(effect), 1u) << effect;
    EXPECT_EQ(log.music, (std::set<std::string>{"sounds/bg.mp3", "sounds/summary_bg.mp3"}));
}

TEST(AssetTour, EveryPictureExistsAndDecodesAndEveryCellLiesInsideIt) {
    const TourLog& log = tour();
    ASSERT_FALSE(log.cells.empty());
    GameHarness h(checkOnly());
    const std::vector<std::string> faults = brokenPictures(log);
    EXPECT_TRUE(faults.empty()) << joined(faults);
}

TEST(AssetTour, EveryParticleFileLoadsWithItsTexture) {
    const TourLog& log = tour();
    ASSERT_FALSE(log.particles.empty());
    GameHarness h(checkOnly());
    const std::vector<std::string> faults = brokenParticles(log);
    EXPECT_TRUE(faults.empty()) << joined(faults);
}

TEST(AssetTour, EverySoundAndMusicTrackIsAFile) {
    const TourLog& log = tour();
    ASSERT_FALSE(log.sounds.empty());
    GameHarness h(checkOnly());
    const std::vector<std::string> faults = missingSounds(log);
    EXPECT_TRUE(faults.empty()) << joined(faults);
}

TEST(AssetTour, EveryRequestIsInTheInventory) {
    const std::vector<std::string> faults = notInInventory(tour());
    EXPECT_TRUE(faults.empty()) << "asked for by the game but not in the inventory:" << joined(faults);
}

// The checks on a made-up log of wrong requests, each of which must be named.
TEST(AssetTourChecks, NameEveryWrongRequest) {
    GameHarness h(checkOnly());
    TourLog log;
    log.images = {"image/setting.png", "image/missing.png", "sounds/tap.mp3"};
    log.cells = {
        {"image/setting.png", 0, 0, 8000, 10, false},      // wider than the picture
        {"image/setting.png", -2, 0, 10, 10, false},       // left of it
        {"image/setting.png", 0.5f, 0, 10, 10, false},     // between pixels
        {"image/login2.png", 0, 0, 54, 640, false},        // stored on its side, asked for upright
        {"image/number_big.png", 20, 0, 38, 46, false},    // half a digit off: across two glyphs
        {"image/number_big.png", 38, 0, 38, 46, false},    // the digit 1, as drawn
        {"image/summary1.png", 100, 838, 270, 38, false},  // a window on the still bar
        {"image/summary1.png", 0, 0, 100, 100, false},     // a patch out of a panel
        {"image/missing.png", 0, 0, 4, 4, false},
    };
    log.particles = {"effect/missing.plist", "effect/red.plist"};
    log.sounds = {"sounds/missing.mp3", "sounds/bg.mp3"};
    log.music = {"sounds/tap.mp3"};

    const std::vector<std::string> pictures = brokenPictures(log);
    EXPECT_TRUE(lists(pictures, "image/missing.png is missing")) << joined(pictures);
    EXPECT_TRUE(lists(pictures, "sounds/tap.mp3 does not decode")) << joined(pictures);
    EXPECT_TRUE(lists(pictures, "image/setting.png (0, 0, 8000, 10) outside")) << joined(pictures);
    EXPECT_TRUE(lists(pictures, "image/setting.png (-2, 0, 10, 10) outside")) << joined(pictures);
    EXPECT_TRUE(lists(pictures, "image/setting.png (0.5, 0, 10, 10) outside")) << joined(pictures);
    EXPECT_FALSE(lists(pictures, "image/missing.png (")) << "a cell of a missing picture is listed once";

    const std::vector<std::string> particles = brokenParticles(log);
    EXPECT_EQ(particles, std::vector<std::string>{"effect/missing.plist does not load"});
    EXPECT_EQ(missingSounds(log), std::vector<std::string>{"sounds/missing.mp3 is missing"});

    const std::vector<std::string> absent = notInInventory(log);
    EXPECT_TRUE(lists(absent, "picture image/missing.png")) << joined(absent);
    EXPECT_TRUE(lists(absent, "cell image/login2.png (0, 0, 54, 640)")) << joined(absent);
    EXPECT_TRUE(lists(absent, "cell image/number_big.png (20, 0, 38, 46)")) << joined(absent);
    EXPECT_FALSE(lists(absent, "cell image/number_big.png (38, 0, 38, 46)")) << joined(absent);
    EXPECT_FALSE(lists(absent, "cell image/summary1.png (100, 838, 270, 38)")) << joined(absent);
    EXPECT_TRUE(lists(absent, "cell image/summary1.png (0, 0, 100, 100)")) << joined(absent);
    EXPECT_TRUE(lists(absent, "particle file effect/missing.plist")) << joined(absent);
    EXPECT_TRUE(lists(absent, "sound sounds/missing.mp3")) << joined(absent);
    EXPECT_TRUE(lists(absent, "sounds/tap.mp3 played as music but made as an effect")) << joined(absent);
    EXPECT_TRUE(lists(absent, "sounds/bg.mp3 played as an effect but made as music")) << joined(absent);
    EXPECT_FALSE(lists(absent, "particle file effect/red.plist")) << joined(absent);
}
