// The display pieces of the gameplay scene: the sprites, number holders and buttons that show the
// round and the level, made by the scene's set-up. Children of the scene unless noted.
#pragma once

#include <string>

namespace engine {
class MenuItem;
class Sprite;
}  // namespace engine

struct DisplayPieces {
    static constexpr int kComboLabels = 105;
    static constexpr int kWhiteSkillSprites = 6;

    engine::Sprite* topBar = nullptr;
    engine::MenuItem* homeButtons[4] = {};
    engine::MenuItem* itemButton = nullptr;
    engine::Sprite* itemPanel = nullptr;
    engine::Sprite* itemText1 = nullptr;  // children of itemPanel
    engine::Sprite* itemText2 = nullptr;
    engine::MenuItem* colourButtons[5] = {};  // green, blue, yellow, white, red (left to right)
    engine::Sprite* itemCountDisplay = nullptr;
    engine::Sprite* topItemCountDisplay = nullptr;
    engine::Sprite* bonusPicture = nullptr;
    engine::Sprite* hintPanel = nullptr;
    engine::Sprite* hintPicture = nullptr;       // child of hintPanel
    engine::Sprite* hintCountDisplay = nullptr;  // children of hintPicture
    engine::Sprite* hintScoreDisplay = nullptr;
    engine::Sprite* scoreDisplay = nullptr;
    engine::Sprite* roundDisplay = nullptr;
    engine::Sprite* roleLevelDisplay = nullptr;
    engine::Sprite* targetDisplay = nullptr;
    engine::Sprite* bonusDisplay = nullptr;
    engine::Sprite* remainingDisplay = nullptr;
    engine::Sprite* stageText1 = nullptr;
    engine::Sprite* stageText2 = nullptr;
    engine::Sprite* praiseTexts[4] = {};  // "image/text_1.png" .. "image/text_4.png"
    engine::Sprite* congratulationBanner = nullptr;
    engine::Sprite* targetBadge = nullptr;
    engine::Sprite* homePopup = nullptr;
    engine::Sprite* comboLabels[kComboLabels] = {};
    engine::Sprite* yellowSkillSprite = nullptr;
    engine::Sprite* whiteSkillSprites[kWhiteSkillSprites] = {};
    std::string yellowSkillPicture;  // double or treble picture, chosen at round set-up

    // Home menu (children of homeMenu).
    engine::Sprite* homeMenu = nullptr;
    engine::Sprite* mapNameStrips[5] = {};
    engine::Sprite* levelNumberHolder = nullptr;
    engine::Sprite* missionCompleteMarks[4] = {};  // index 1..3
    engine::Sprite* missionOpenMarks[4] = {};
    engine::Sprite* missionStrips[4] = {};
    engine::Sprite* missionNumberHolders[3] = {};    // index 0..2 for missions 1..3
    engine::Sprite* missionProgressHolders[3] = {};  // index 1, 2 (missions 2, 3)
    engine::Sprite* missionSlashes[3] = {};          // index 1, 2

    // Mission bar.
    engine::Sprite* missionBar = nullptr;
    engine::Sprite* missionBarCompleteMark = nullptr;
    engine::Sprite* missionBarStrips[3] = {};  // index 0..2 for missions 1..3
    engine::Sprite* missionBarHolders[3] = {};
};
