// The colour skills on the board: yellow's and white's bonus with their animations, the red bomb, and
// the most common colour that blue turns ducks into (green's drop happens at compaction).
#include <algorithm>
#include <array>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "FizzwingScene.h"
#include "audio/Effects.h"
#include "board/BoardRules.h"
#include "board/DuckNode.h"
#include "engine/actions/actions.h"
#include "engine/core/animation.h"
#include "engine/core/random.h"
#include "engine/platform.h"
#include "engine/resources/texture_cache.h"
#include "gameplay/SkillRules.h"
#include "state/GameConfig.h"

namespace {

constexpr engine::Vec2 kSkillPicturePlace{320, 480};
constexpr float kSkillFrameSeconds = 0.05f;
constexpr float kSkillPictureScale = 1.5f;

/// Frames of `columns` x `rows` cells of w x h pixels, read row by row. Empty when the picture is
/// missing.
std::vector<engine::SpriteFrame*> sheetFrames(const std::string& picture, int columns, int rows, float w,
                                              float h) {
    std::vector<engine::SpriteFrame*> frames;
    engine::Texture* sheet = engine::TextureCache::instance().addImage(picture);
    if (!sheet) return frames;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c)
            if (engine::SpriteFrame* f =
                    engine::SpriteFrame::create(sheet, engine::Rect(w * float(c), h * float(r), w, h)))
                frames.push_back(f);
    return frames;
}

/// Plays the frames once on `sprite`, then `done`.
void playOnce(engine::Sprite* sprite, const std::vector<engine::SpriteFrame*>& frames,
              std::function<void()> done) {
    using namespace engine;
    Animate* animate =
        frames.empty() ? nullptr : Animate::create(Animation::create(frames, kSkillFrameSeconds, 1));
    sprite->runAction(Sequence::create({animate, CallFunc::create(std::move(done))}));
}

/// The bomb's blast on one duck: its pictures give way to the blast, and it pops without a sound.
void blastPictures(DuckNode* duck) {
    if (duck->skillSprite) duck->skillSprite->setVisible(false);
    if (duck->selectSprite) duck->selectSprite->setVisible(false);
    if (duck->idleSprite) duck->idleSprite->setVisible(false);
    duck->silentPop = true;
}

}  // namespace

int FizzwingScene::ChooseMaxColorDuck() {
    std::array<int, board::kColours> counts{};
    for (const DuckNode* duck : ducks)
        if (!duck->selected && duck->colour >= 0 && duck->colour < board::kColours)
            ++counts[size_t(duck->colour)];
    return skills::maxColour(counts);
}

void FizzwingScene::ChangeMaxColorDucks(int colour, int n) {
    if (colour < 0) return;
    std::vector<DuckNode*> candidates;
    for (DuckNode* duck : ducks)
        if (!duck->selected && duck->colour != colour) candidates.push_back(duck);
    // n comes from a stored attribute level: n + 1 must not overflow for a damaged one.
    const int picks = n < 0 ? 0 : (n == std::numeric_limits<int>::max() ? n : n + 1);
    const std::vector<int> chosen =
        skills::pickCandidates(int(candidates.size()), picks, [] { return engine::Random::next(); });
    for (int i : chosen) candidates[size_t(i)]->ChangeDuck(colour, true);
}

void FizzwingScene::PlayBombSelEffect() {
    for (DuckNode* duck : redGroup) {
        blastPictures(duck);
        duck->PlayBombAnim();
    }
}

void FizzwingScene::PlayBombAdditionEffect() {
    for (DuckNode* duck : bombVictims) {
        blastPictures(duck);
        duck->PlayAdditionBomb();
    }
}

void FizzwingScene::removeAllBombStars() {
    // All of them pop together 0.1 s from now, as pop number 1 of a group: no sound, no colour effect.
    auto schedule = [this](DuckNode* duck) {
        duck->popScheduled = true;
        duck->popDelay = 0.1f;
        duck->noPopEffect = true;
        removeStar(duck);
        if (board::inside(duck->row, duck->column) && grid[duck->row][duck->column] == duck)
            grid[duck->row][duck->column] = nullptr;
    };
    for (DuckNode* duck : redGroup) {
        if (duck->popScheduled)
            removeStar(duck);
        else
            schedule(duck);
    }
    for (DuckNode* duck : bombVictims) schedule(duck);
}

engine::Action* FizzwingScene::ApplyPendingScoreSkill() {
    GameConfig& cfg = GameConfig::getSingleton();
    if (yellowSkillPending) {
        if (yellowSkillSprite) {
            yellowSkillSprite->setPosition(kSkillPicturePlace);
            yellowSkillSprite->setVisible(true);
        }
        // Doubled up to level 3: the pop's own score once more. Trebled from 4: twice more, the roll
        // starting past the first extra.
        int c = cfg.curTotalScore;
        const int e = groupScores[std::clamp(selectionCount, 0, 110)];
        if (cfg.yellowLevelCount >= 4) c = board::addScore(c, e);
        const int total = board::addScore(c, e);
        // Near the largest score the extras saturate: roll from the score before them then.
        if (e != 0) StartScoreRoll(c < total ? c : cfg.curTotalScore, total, 0.7f);
        cfg.setCurTotalScore(total);
        yellowSkillPending = false;
        return engine::CallFunc::create([this] { PlayYellowSkillEffect(); });
    }
    if (whiteSkillPending) {
        const int k = skills::whitePicture(cfg.whiteLevelCount);
        const int b = skills::whiteBonus(cfg.whiteLevelCount);
        if (whiteSkillSprites[k]) whiteSkillSprites[k]->setPosition(kSkillPicturePlace);
        sound::playEffect("sounds/whitebonus.mp3");
        whiteSkillPending = false;
        const int c = cfg.curTotalScore;
        const int total = board::addScore(c, b);
        StartScoreRoll(c, total, 0.7f);
        cfg.setCurTotalScore(total);
        return engine::CallFunc::create([this] { PlayWhiteSkillEffect(); });
    }
    return nullptr;
}

void FizzwingScene::PlayYellowSkillEffect() {
    if (!yellowSkillSprite) return;
    yellowSkillSprite->setVisible(true);
    yellowSkillSprite->setScale(kSkillPictureScale);
    playOnce(yellowSkillSprite, sheetFrames(yellowSkillPicture, 4, 8, 246, 128),
             [this] { SetYellowSkillHide(); });
}

void FizzwingScene::SetYellowSkillHide() {
    if (yellowSkillSprite) yellowSkillSprite->setVisible(false);
}

void FizzwingScene::PlayWhiteSkillEffect() {
    const int k = skills::whitePicture(GameConfig::getSingleton().whiteLevelCount);
    engine::Sprite* sprite = whiteSkillSprites[k];
    if (!sprite) return;
    sprite->setVisible(true);
    sprite->setScale(kSkillPictureScale);
    const std::string picture = "image/skill_whitescore" + std::to_string(k) + ".png";
    playOnce(sprite, sheetFrames(picture, 5, 6, 204, 162), [this] { SetWhiteSkillHide(); });
}

void FizzwingScene::SetWhiteSkillHide() {
    for (engine::Sprite* sprite : whiteSkillSprites)
        if (sprite) {
            sprite->setVisible(false);
            sprite->setScale(1.f);
        }
}
