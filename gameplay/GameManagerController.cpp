/*
 * Runs a level from loading its words to the fireworks at its end. Start loads the words and,
 * after optional instructions, enters GotoNextWord; Update then puts letters on the road, and
 * CarController reports contacts through GetLetter. A finished word goes through
 * ChangeToStoryCamera, which schedules the next GotoNextWord, until the words run out and
 * StageClearStep leaves the scene. The steps share the word index, the letter index, the current
 * letter object and the lettercreated flag, and they follow one another through delayed calls by
 * name, so the order of index changes and Invoke calls matters.
 */
#include "gameplay/GameManagerController.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <iterator>

#include "children/ChildPrefs.h"
#include "engine/core/tween/Tween.h"
#include "gameplay/Gameplay.h"
#include "gameplay/GameplayViewController.h"
#include "gameplay/InstructionViewController.h"
#include "gameplay/LetterController.h"
#include "gameplay/LevelData.h"
#include "gameplay/MyWordsLevel.h"
#include "gameplay/ReviewLevel.h"
#include "gameplay/autoplay/AutoplayBot.h"
#include "gameplay/autoplay/ChildBot.h"
#include "shell/GlobalManager.h"
#include "touchkit/UIButton.h"
#include "touchkit/UIKit.h"

namespace letterlanes {

namespace {

// The cast to unsigned char is needed because toupper is undefined for negative values other than
// EOF, which a signed char holds for bytes above 127.
char Upper(char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); }
char Lower(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

// Where the child plays, as the learning record names it: the mode's number, the theme's name in
// the themed mode, and the level.
template <class Row>
void SetRecordedPlace(Row& row) {
    // Row is a LetterEvent in RecordLetter and a LevelResult in SetGrade; both carry mode, pack
    // and level, so a letter and its level are filed under the same place.
    const GlobalManager& gm = GlobalManager::Main();
    row.mode = ModeNumber(gm.currentGameMode);
    if (gm.currentGameMode == GameMode::Themed) row.pack = std::string(ThemeName(gm.currentTheme));
    row.level = gm.currentLevel;
}
std::string Lower(std::string s) {
    for (char& c : s) c = Lower(c);
    return s;
}
std::string Upper(std::string s) {
    for (char& c : s) c = Upper(c);
    return s;
}
// Accepts capitals only, so a candidate must go through Upper first, as DrawDecoy does. It also
// turns down the space that a two-word entry brings into LetterList.
bool IsAtoZ(char c) { return c >= 'A' && c <= 'Z'; }

// A draw that finds nothing acceptable this many times falls back to the first acceptable letter,
// so a level whose letters leave no decoy cannot hang the frame.
constexpr int kMaxDecoyDraws = 256;

// The comparison with "Mouse" is made on the word as the level spells it, before lowering: in the
// themed mode "Mouse" gives Images/Cards/mouse2, while "mouse" gives Images/Cards/mouse.
std::string CardPicturePath(const std::string& word) {
    std::string path = "Images/Cards/" + Lower(word);
    if (GlobalManager::Main().currentGameMode == GameMode::Themed && word == "Mouse") path += "2";
    return path;
}

// The card picture of a word; a missing one is logged with its path.
ll::Texture* CardPicture(const std::string& word, bool made) {
    if (made) return MyWordCard(word);
    const std::string path = CardPicturePath(word);
    ll::Texture* picture = ll::Resources::Load<ll::Texture>(path);
    if (!picture) ll::Debug::Log("Texture not found! " + path);
    return picture;
}

}  // namespace

void GameManagerController::Describe(ll::Describer<GameManagerController>& d) {
    d.Inherit<UIViewController>();
    d.Field("letterParent", &GameManagerController::letterParent);
    d.Field("wordGUIText", &GameManagerController::wordGUIText);
    d.Field("carCamera", &GameManagerController::carCamera);
    d.Field("storyCamera", &GameManagerController::storyCamera);
    d.Field("flashCard", &GameManagerController::flashCard);
    d.Field("flashCardPic", &GameManagerController::flashCardPic);
    d.Field("flashCardText", &GameManagerController::flashCardText);
    d.Field("flashCardPreview", &GameManagerController::flashCardPreview);
    d.Field("flashCardPreviewContainer", &GameManagerController::flashCardPreviewContainer);
    d.Field("instruction", &GameManagerController::instruction);
    d.Field("counter", &GameManagerController::counter);
    d.Field("panel", &GameManagerController::panel);
    d.Field("bgMaterial", &GameManagerController::bgMaterial);
    d.Field("bgTexture", &GameManagerController::bgTexture);
    d.Field("bgXmasTexture", &GameManagerController::bgXmasTexture);
    d.Field("fireworkPos", &GameManagerController::fireworkPos);
    d.Field("fireworkColor", &GameManagerController::fireworkColor);
    d.Field("snow", &GameManagerController::snow);
    d.Field("wheels", &GameManagerController::wheels);
    d.Field("snowyWheels", &GameManagerController::snowyWheels);
    d.Field("fSpawnDistance", &GameManagerController::fSpawnDistance);
    // Invoke finds its target by these strings. A method that is renamed, or newly scheduled by
    // Invoke, needs its entry here to match, because the compiler does not compare the two.
    d.Method("CreateWrongLetter", &GameManagerController::CreateWrongLetter);
    d.Method("UpdateLetterTexture", &GameManagerController::UpdateLetterTexture);
    d.Method("GotoNextWord", &GameManagerController::GotoNextWord);
    d.Method("PlayWordVoice", &GameManagerController::PlayWordVoice);
    d.Method("ChangeToStoryCamera", &GameManagerController::ChangeToStoryCamera);
    d.Method("PlayWinSfx", &GameManagerController::PlayWinSfx);
    d.Method("AddCounter", &GameManagerController::AddCounter);
    d.Method("GotoNextStageClear", &GameManagerController::GotoNextStageClear);
    d.Method("PreSchoolStageClear", &GameManagerController::PreSchoolStageClear);
    d.Method("GotoNextInstruction", &GameManagerController::GotoNextInstruction);
}

// Gives an empty result before the first word and after the last. Callers compare it directly with
// a WordMode, and an empty optional equals none of them, so those comparisons need no range check
// of their own.
std::optional<WordMode> GameManagerController::CurrentWordMode() const {
    if (_nCurrentWordIndex < 0 || _nCurrentWordIndex >= static_cast<int>(wordMode.size())) return std::nullopt;
    return wordMode[static_cast<size_t>(_nCurrentWordIndex)];
}

// True when the word's picture and voice come from MyWordCard and MyWordVoice instead of the
// bundled resources. LoadLevelFile fills madeMedia only for a review, where the answer can differ
// from word to word; with the list empty, the bounds check gives false.
bool GameManagerController::CurrentWordHasMadeMedia() const {
    if (GlobalManager::Main().PlayingMyWords()) return true;
    return _nCurrentWordIndex >= 0 && _nCurrentWordIndex < static_cast<int>(madeMedia.size()) &&
           madeMedia[static_cast<size_t>(_nCurrentWordIndex)];
}

// ---- set-up -------------------------------------------------------------------------------------

bool GameManagerController::LoadLevelFile() {
    // Picks one of three sources: the child's own word list, the review, or a bundled text file
    // parsed by ParseLevel. On failure the reason is logged and false is returned before words or
    // wordMode is touched. The two lists are parallel and share _nCurrentWordIndex, so they must
    // be replaced together.
    GlobalManager& gm = GlobalManager::Main();
    const GameMode mode = gm.currentGameMode;
    ll::Debug::Log("current game mode: " + std::to_string(ModeNumber(mode)));
    if (gm.PlayingMyWords()) {
        // currentLevel counts from zero, so level 0 is logged as list 1.
        ll::Debug::Log("asset name: my words list " + std::to_string(gm.currentLevel + 1));
        std::string error;
        auto level = MyWordsLevel(gm.currentLevel, error);
        if (!level) {
            ll::Debug::LogError(error);
            return false;
        }
        words = std::move(level->words);
        wordMode = std::move(level->wordMode);
        return true;
    }
    if (gm.PlayingReview()) {
        std::string error;
        auto level = ReviewLevel(ll::Engine::Current(), error);
        if (!level) {
            ll::Debug::LogError(error);
            return false;
        }
        ll::Debug::Log("asset name: review of " + std::to_string(level->words.size()) + " words");
        words = std::move(level->words);
        wordMode = std::move(level->wordMode);
        madeMedia = std::move(level->madeMedia);
        return true;
    }
    const std::string path = LevelPath(mode, gm.currentLevel, static_cast<int>(gm.currentTheme));
    if (mode == GameMode::Themed) ll::Debug::Log("asset name: " + path);

    auto* text = ll::Resources::Load<ll::TextAsset>(path);
    if (!text) {
        ll::Debug::LogError("level file " + path + ": missing");
        return false;
    }
    LevelParseError error;
    auto level = ParseLevel(text->text, error);
    if (!level) {
        ll::Debug::LogError("level file " + path + " line " + std::to_string(error.line) + ": " + error.what);
        return false;
    }
    words = std::move(level->words);
    wordMode = std::move(level->wordMode);
    return true;
}

void GameManagerController::Start() {
    GlobalManager& gm = GlobalManager::Main();
    if (GameplayAutoplay()) {
        if (const auto child = GameplayChildPlayer()) {
            // The bots are added at run time, and the GetComponent checks keep a second one from
            // being added to an object that already has it.
            if (!GetComponent<ChildBot>()) {
                auto* bot = gameObject().AddComponent<ChildBot>();
                bot->reaction = child->reaction;
                bot->hand = child->hand;
            }
        } else if (!GetComponent<AutoplayBot>()) {
            gameObject().AddComponent<AutoplayBot>()->steerByTouch = GameplayAutoplayByTouch();
        }
    }
    const GameMode mode = gm.currentGameMode;

    if (flashCardText)
        if (auto* t = flashCardText->GetComponent<ll::GUIText>()) t->color = ll::Color::Black();
    if (counter) counter->color = ll::Color::Black();

    if (mode == GameMode::Christmas) {
        if (bgMaterial && !bgXmasTexture.empty())
            bgMaterial->mainTexture =
                bgXmasTexture[static_cast<size_t>(ll::Random::Range(0, static_cast<int>(bgXmasTexture.size())))];
        if (snow) snow->emit = true;
        for (ll::MeshRenderer* wheel : wheels)
            if (wheel)
                if (ll::Material* m = wheel->material()) m->mainTexture = snowyWheels;
    } else if (bgMaterial) {
        // Backgrounds by mode number; the pre-school mode wears the first.
        const size_t index = static_cast<size_t>(std::max(0, ModeNumber(mode)));
        // A mode number beyond the end of bgTexture leaves the material's present texture in
        // place.
        if (index < bgTexture.size()) bgMaterial->mainTexture = bgTexture[index];
    }

    // Update computes the preview's bobbing from this height, so it must be read before the first
    // Update moves the preview.
    if (flashCardPreview) flashCardPreviewOriginalPos = flashCardPreview->transform().localPosition;
    getSfx = ll::Resources::Load<ll::AudioClip>("Sfx/sfx_get");
    winSfx = ll::Resources::Load<ll::AudioClip>("Sfx/sfx_win");
    gameplayViewController = GetComponent<GameplayViewController>();
    if (instruction) instructionViewController = instruction->GetComponent<InstructionViewController>();
    if (counter) counter->text = std::to_string(_nCounter);

    for (int n = 1; n <= 3; ++n)
        wrongSfx.push_back(ll::Resources::Load<ll::AudioClip>("Sfx/wrong_letter" + std::to_string(n)));
    for (int n = 1; n <= 4; ++n)
        restartSfx.push_back(ll::Resources::Load<ll::AudioClip>("Sfx/startover" + std::to_string(n)));
    // The spoken instructions are loaded for the first level alone. On other levels the list stays
    // empty, and GotoNextInstruction then passes a null clip while keeping its timing.
    if (gm.currentLevel == 0)
        for (int n = 1; n <= 4; ++n)
            instructionSfx.push_back(ll::Resources::Load<ll::AudioClip>("Sfx/instruction" + std::to_string(n)));

    // Returning here keeps GotoNextWord from running: with an empty word list it would go straight
    // to the level end and record a grade for a level nobody played.
    if (!LoadLevelFile()) {
        // A level that cannot be played goes back to where levels are chosen: the mode selection
        // in the pre-school mode, which has no level selection, the packs for the review.
        levelFailed = true;
        if (instruction) instruction->SetActive(false);
        gm.LoadLevel(gm.currentGameMode == GameMode::PreSchool ? Scene::ModeSelection : gm.LevelChoiceScene(), 0);
        return;
    }

    // Collects the level's distinct characters in lower case, in order of first appearance: "cat"
    // and "cow" give c, a, t, o, w. The list serves both as the keys of the letter voices and as
    // the pool DrawDecoy draws from, so decoys mostly come from the level's own words.
    for (const std::string& word : words)
        for (char c : word) {
            const std::string entry(1, Lower(c));
            if (std::find(LetterList.begin(), LetterList.end(), entry) == LetterList.end()) LetterList.push_back(entry);
        }
    for (const std::string& entry : LetterList)
        letterVoicesht[entry] = ll::Resources::Load<ll::AudioClip>("Voice/" + entry);

    if (wordGUIText) wordGUIText->text.clear();
    if (flashCardPreview) flashCardPreview->SetActive(false);
    lettercreated = false;

    // Play begins through GotoNextWord on either path: at once, or from GotoNextInstruction after
    // its last phase. While _bShowInstruction is set, Update makes no letters and OnTouchEnded
    // ignores taps.
    _bShowInstruction = gm.WillShowInstruction();
    if (instruction) instruction->SetActive(_bShowInstruction);
    if (_bShowInstruction) {
        _nInstructionPhase = 0;
        Invoke("GotoNextInstruction", 0.5f);
    } else {
        GotoNextWord();
    }
}

// ---- per frame ----------------------------------------------------------------------------------

float GameManagerController::RoadAngle(const ll::GameObject& letterObject) {
    // The world angle is read, not the local one, so the turning of letterParent is included; that
    // turning is what carries a letter along the road.
    return letterObject.transform().eulerAngles().x;
}

void GameManagerController::Update() {
    UIViewController::Update();
    const bool paused = gameplayViewController && gameplayViewController->pause;

    if (_bShowInstruction && instructionViewController && instructionViewController->localCamera)
        instructionViewController->localCamera->SetEnabled(!paused);

    if (flashCardPreview) {
        ll::Vec3 p = flashCardPreview->transform().localPosition;
        // The height is computed from the stored original, not added to the present one, so the
        // bobbing cannot drift. It swings 0.1 either way and repeats about every 3.14 seconds.
        p.y = flashCardPreviewOriginalPos.y + 0.1f * std::sin(2.0f * ll::Time::time());
        flashCardPreview->transform().localPosition = p;
    }

    if (letterParent) {
        // Copy: SelfDestroy does not detach, but a handler may re-parent.
        const std::vector<ll::Transform*> children = letterParent->transform().children();
        // A letter is made at exactly 315; the margin keeps a float that reads 314.99998 on a
        // stopped road from counting as passed.
        constexpr float kStartMargin = 0.01f;
        for (ll::Transform* child : children) {
            ll::GameObject& obj = child->gameObject();
            const float angle = RoadAngle(obj);
            // With a start angle of 315, the window is open at both ends, from _fLetterEndAngle to
            // 314.99. Letters outside it are still in play.
            if (!(angle > _fLetterEndAngle && angle < _fLetterStartAngle - kStartMargin)) continue;
            // Letting the wanted letter pass costs one wrong point in the grade but does not count
            // towards the retry limit. The letter index stays where it is, so clearing
            // lettercreated makes Update offer the same letter again. Passed decoys are removed
            // without a score.
            if (_currentLetterObject.get() == &obj) {
                RecordLetter(&obj, false);
                _currentLetterObject = nullptr;
                lettercreated = false;
                _nTotalWrongLetter += 1;
            }
            if (auto* lc = obj.GetComponent<LetterController>()) lc->SelfDestroy(0);
        }
    }

    const std::optional<WordMode> mode = CurrentWordMode();
    if (!mode || _bShowInstruction) return;
    // In the other two modes a new letter or row waits until the last one is taken or has passed.
    // Memory mode goes on, because there the spacing is set by the distance driven.
    if (lettercreated && mode != WordMode::Memory) return;
    const std::string& word = words[static_cast<size_t>(_nCurrentWordIndex)];
    if (_nCurrentLetterIndex >= static_cast<int>(word.size())) return;

    currentWord = Upper(word);
    letter = currentWord[static_cast<size_t>(_nCurrentLetterIndex)];
    // Spaces are stepped over, one per frame, without a letter: in "ice cream" index 3 becomes 4,
    // and the next frame asks for C.
    if (letter == ' ') {
        _nCurrentLetterIndex += 1;
        return;
    }

    if (mode == WordMode::SingleLetters) {
        lettercreated = true;
        _currentLetterObject = CreateLetter(letter, ll::Random::Range(0, 5));
    } else if (mode == WordMode::RowOfThree) {
        // Set before the delayed call, not inside it. Otherwise each frame of the 0.2 seconds
        // would schedule another row.
        lettercreated = true;
        Invoke("CreateWrongLetter", 0.2f);
    } else if (mode == WordMode::Memory) {
        lettercreated = true;
        const float distance = gameplayViewController ? gameplayViewController->curDistance : 0;
        // No letters come while the word can still be read. After that they keep at least
        // fSpawnDistance between them, measured on the view controller's curDistance.
        if (WordHiddenTimePassed() && distance - _fLastLetterSpawnDistance >= fSpawnDistance) {
            // The wanted letter is offered at most once at a time. While it is on the road the
            // test stops at its first half and a decoy is made; when it is absent, the draw gives
            // it one chance in two.
            if (!_currentLetterObject && ll::Random::Range(0, 2) == 0) {
                _currentLetterObject = CreateLetter(letter, ll::Random::Range(0, 5));
            } else {
                const std::string word_ = currentWord;
                // Decoys here avoid every letter of the word, not just the wanted one, so a letter
                // that is needed later is not offered as a wrong one.
                const char decoy = DrawDecoy([&](char c) { return IsAtoZ(c) && word_.find(c) == std::string::npos; });
                ll::Debug::Log("Wrong");
                CreateLetter(decoy, ll::Random::Range(0, 5));
            }
            _fLastLetterSpawnDistance = distance;
        }
    }
}

// Returns a capital that accept allows. Random draws from the level's letters come first, then the
// first fit in that list, then the first fit in the alphabet. With "cat" as the only word in
// Memory mode, c, a and t are all refused, so the alphabet decides: A is in the word and B is
// returned. If accept refuses the whole alphabet, the result is A.
template <class Accept>
char GameManagerController::DrawDecoy(Accept accept) {
    if (!LetterList.empty()) {
        for (int attempt = 0; attempt < kMaxDecoyDraws; ++attempt) {
            const float r = ll::Random::value();
            const size_t index = static_cast<size_t>(std::floor(r * static_cast<float>(LetterList.size() - 1)));
            const char candidate = Upper(LetterList[std::min(index, LetterList.size() - 1)][0]);
            if (accept(candidate)) return candidate;
        }
        for (const std::string& entry : LetterList)
            if (accept(Upper(entry[0]))) return Upper(entry[0]);
    }
    for (char c = 'A'; c <= 'Z'; ++c)
        if (accept(c)) return c;
    return 'A';
}

// ---- letters ------------------------------------------------------------------------------------

ll::GameObject* GameManagerController::CreateLetter(char letterChar, int posIndex) {
    // Builds a letter in a lane and returns it; callers that make the wanted letter must store the
    // result in _currentLetterObject, since GetLetter and Update recognise it by that. A missing
    // or broken prefab is replaced by a bare object with a LetterController, so the result is
    // usable either way.
    ll::GameObject* obj = nullptr;
    if (auto* prefab = ll::Resources::Load<ll::Prefab>("Prefab/LetterPrefab/Letter")) obj = ll::Instantiate(prefab);
    if (!obj) {
        obj = ll::GameObject::Create("Letter");
        obj->AddComponent<LetterController>();
    }
    auto* controller = obj->GetComponent<LetterController>();
    if (!controller) controller = obj->AddComponent<LetterController>();

    const std::string lower(1, Lower(letterChar));
    ll::GameObject* model = ll::GameObject::Create("letter01_" + lower);
    auto* filter = model->AddComponent<ll::MeshFilter>();
    filter->mesh = ll::Resources::Load<ll::Mesh>("FBXs/Letter/letter01_" + lower);
    if (!filter->mesh) {
        // Without the letter model a small block stands in, the size of the letter's collider.
        filter->primitive = "Cube";
        model->transform().localScale = LetterController::kColliderSize;
    }
    auto* renderer = model->AddComponent<ll::MeshRenderer>();
    if (controller->modelMaterial) renderer->SetSharedMaterial(controller->modelMaterial);
    model->transform().SetParent(&obj->transform(), false);
    // The model is raised above the pivot of the letter object. Rotating the object below then
    // carries the model along an arc to its place on the road, instead of turning it on the spot.
    model->transform().Translate(ll::Vec3(0, 3.25f, 0), ll::Transform::Space::Self);

    // Positions outside the lane table are pulled to its nearest end, so -1 becomes lane 0.
    const size_t lane = static_cast<size_t>(std::clamp(posIndex, 0, static_cast<int>(_fLetterRotateZ.size()) - 1));
    obj->transform().Rotate(ll::Vec3(_fLetterStartAngle, 0, _fLetterRotateZ[lane]), ll::Transform::Space::Self);
    // Keeps the world pose while attaching. letterParent may already have turned, and a local
    // attachment would add that turn to the start angle, which Update's window test depends on.
    if (letterParent) obj->transform().SetParent(&letterParent->transform(), true);

    controller->letter = std::string(1, letterChar);
    controller->lane = static_cast<int>(lane);
    // The voices cover the level's own letters. A decoy that DrawDecoy took from the alphabet has
    // no entry and gets a null sound.
    auto voice = letterVoicesht.find(lower);
    controller->sfx = voice == letterVoicesht.end() ? nullptr : voice->second;
    return obj;
}

// Despite its name, this makes the whole row of three, the wanted letter included. Lanes 0, 2 and
// 4 are used, and the wanted letter gets 0, 2 or 4 from a draw of 0 to 2, doubled. If it gets 2,
// lane 0 draws a decoy such as B, and lane 4 then refuses both B and the wanted letter, so the
// three differ.
void GameManagerController::CreateWrongLetter() {
    nCorrectPosIndex = 2 * ll::Random::Range(0, 3);
    _currentLetterObject = CreateLetter(letter, nCorrectPosIndex);
    char previous = '_';
    const char correct = letter;
    for (int lane = 0; lane <= 4; lane += 2) {
        if (lane == nCorrectPosIndex) continue;
        const char prev = previous;
        const char decoy = DrawDecoy([&](char c) { return IsAtoZ(c) && c != prev && c != correct; });
        CreateLetter(decoy, lane);
        previous = decoy;
    }
}

void GameManagerController::DestroyAllLetter(bool destroyNow) {
    if (!letterParent) return;
    // The list is copied because removing letters may change the parent's children during the
    // loop.
    const std::vector<ll::Transform*> children = letterParent->transform().children();
    for (ll::Transform* child : children)
        if (auto* lc = child->gameObject().GetComponent<LetterController>()) {
            if (destroyNow) lc->SelfDestroy(0);
            else lc->DisappearWrong();
        }
}

bool GameManagerController::GetLetter(ll::GameObject* letterObject) {
    GlobalManager& gm = GlobalManager::Main();
    // Recorded before anything else, because RecordLetter reads the current word index and the
    // retry branch below moves that index back.
    RecordLetter(letterObject, true);
    // The wanted letter is recognised by object, not by character.
    if (letterObject && _currentLetterObject.get() == letterObject) {
        _nTotalCorrectLetter += 1;
        gm.PlayAudioClip(getSfx);
        // The index moves first, so that UpdateLetterTexture already shows this letter as taken.
        _nCurrentLetterIndex += 1;
        UpdateLetterTexture();
        _nCurrentLetterWrongCount = 0;
        // For "cat" the third letter brings the index to 3, the word's size. Update makes no more
        // letters from then on, which keeps the road empty during the 0.75 seconds before the
        // story camera.
        if (_nCurrentWordIndex >= 0 && _nCurrentWordIndex < static_cast<int>(words.size()) &&
            _nCurrentLetterIndex >= static_cast<int>(words[static_cast<size_t>(_nCurrentWordIndex)].size())) {
            Invoke("ChangeToStoryCamera", 0.75f);
            DestroyAllLetter(false);
        }
        if (auto* lc = letterObject->GetComponent<LetterController>()) {
            lc->PlaySound();
            lc->Disappear();
        }
        _currentLetterObject = nullptr;
        lettercreated = false;
        return true;
    }

    // Two counts with different lives: the first covers the wanted letter and starts again with a
    // correct one or a new word, the second runs through the level and feeds the grade.
    _nCurrentLetterWrongCount += 1;
    _nTotalWrongLetter += 1;
    if (!wrongSfx.empty())
        gm.PlayAudioClip(wrongSfx[static_cast<size_t>(ll::Random::Range(0, static_cast<int>(wrongSfx.size())))]);
    if (letterObject)
        if (auto* lc = letterObject->GetComponent<LetterController>()) lc->DisappearWrong();
    if (_nCurrentLetterWrongCount >= _retryLimit && CurrentWordMode() == WordMode::Memory) {
        DestroyAllLetter(false);
        _currentLetterObject = nullptr;
        lettercreated = false;
        if (!restartSfx.empty())
            gm.PlayAudioClip(restartSfx[static_cast<size_t>(ll::Random::Range(0, static_cast<int>(restartSfx.size())))]);
        // Restarts the word by stepping back and letting GotoNextWord step forward: word 2 becomes
        // 1, then 2 again after 2.5 seconds. Setting the letter index to the earlier word's size
        // keeps Update from making letters meanwhile. For the first word the index becomes -1,
        // where CurrentWordMode is empty and Update stops as well; max keeps the lookup at entry
        // 0.
        _nCurrentWordIndex -= 1;
        _nCurrentLetterIndex = static_cast<int>(words[static_cast<size_t>(std::max(_nCurrentWordIndex, 0))].size());
        Invoke("GotoNextWord", 2.5f);
    }
    return false;
}

void GameManagerController::RecordLetter(const ll::GameObject* letterObject, bool taken) {
    const auto* lc = letterObject ? letterObject->GetComponent<LetterController>() : nullptr;
    // Nothing is recorded for an object without a LetterController, outside the word list, or
    // before Update has chosen a first letter.
    if (!lc || _nCurrentWordIndex < 0 || _nCurrentWordIndex >= static_cast<int>(words.size()) || !letter) return;
    children::LetterEvent event;
    SetRecordedPlace(event);
    event.word = words[static_cast<size_t>(_nCurrentWordIndex)];
    event.expected = std::string(1, Lower(letter));
    // A letter that drove past is told apart by leaving taken unset; the expected letter and the
    // lane are filled in either way.
    if (taken && !lc->letter.empty()) event.taken = std::string(1, Lower(lc->letter[0]));
    event.lane = lc->lane;
    children::RecordLetter(ll::Engine::Current(), std::move(event));
}

bool GameManagerController::WordHiddenTimePassed() const {
    // A delayed call fires within a hundred-thousandth of a second of its due time, so the mask
    // step scheduled fWordHiddenTime after the start always counts as past it.
    constexpr double kDueTolerance = 1e-4;
    // Update's letter making and UpdateLetterTexture's masking both ask this, so letters begin to
    // come when the word is hidden.
    return ll::Time::timeAsDouble() - _fWordStartTime >= fWordHiddenTime - kDueTolerance;
}

// Redraws the word from the letter index: taken letters in capitals, the rest in lower case, or as
// underscores once a Memory word is hidden. With one letter taken "cat" reads "Cat"; "ice cream",
// hidden and with two taken, reads "IC_ _____", its space kept. It also sets the preview card,
// which is used in Memory mode alone.
void GameManagerController::UpdateLetterTexture() {
    if (_nCurrentWordIndex < 0 || _nCurrentWordIndex >= static_cast<int>(words.size())) return;
    const std::string& w = words[static_cast<size_t>(_nCurrentWordIndex)];
    const bool memory = CurrentWordMode() == WordMode::Memory;
    const bool masked = memory && WordHiddenTimePassed();

    std::string display;
    for (size_t i = 0; i < w.size(); ++i) {
        if (static_cast<int>(i) < _nCurrentLetterIndex) display += Upper(w[i]);
        else if (masked) display += w[i] == ' ' ? ' ' : '_';
        else display += Lower(w[i]);
    }
    if (wordGUIText) wordGUIText->text = display;

    if (!flashCardPreview) return;
    if (!memory) {
        flashCardPreview->SetActive(false);
        bCanPlayPreviewVoice = false;
        return;
    }
    ll::Texture* picture = CardPicture(w, CurrentWordHasMadeMedia());
    if (auto* g = flashCardPreview->GetComponent<ll::GUITexture>()) g->texture = picture;
    flashCardPreview->SetActive(picture != nullptr);
    if (masked) {
        if (flashCardPreviewContainer) {
            ll::tween::MoveLocal(*flashCardPreviewContainer, ll::Vec3(0.075f, -49.15f, 1), 2);
            ll::tween::ScaleLocal(*flashCardPreviewContainer, ll::Vec3(0.145f, 0.1933f, 1), 2);
        }
        UIButton::setButtonHighlightEffect(flashCardPreview, true);
        // The card can be tapped for the voice only once the word is hidden; OnTouchEnded checks
        // this flag.
        bCanPlayPreviewVoice = true;
    } else {
        if (flashCardPreviewContainer) {
            // Back to the middle position and zero size first, since the previous Memory word left
            // the container small and moved away.
            flashCardPreviewContainer->transform().localPosition = ll::Vec3(0.5f, -49.4f, 1);
            flashCardPreviewContainer->transform().localScale = ll::Vec3(0, 0, 1);
            ll::tween::ScaleLocal(*flashCardPreviewContainer, ll::Vec3(0.25f, 0.3333f, 1), 1);
        }
        UIButton::setButtonHighlightEffect(flashCardPreview, false);
        bCanPlayPreviewVoice = false;
    }
}

void GameManagerController::OnTouchEnded(const UITouch& touch) {
    // ChangeToStoryCamera disables the car camera, so taps during the story view are ignored here
    // too.
    if (!carCamera || !carCamera->enabled() || !bCanPlayPreviewVoice || _bShowInstruction) return;
    if (CurrentWordMode() != WordMode::Memory || !flashCardPreview || !flashCardPreview->activeInHierarchy()) return;
    if (UIKit::CheckPointInsideButton(touch.position, *flashCardPreview)) PlayWordVoice();
}

// ---- words and the level end ----------------------------------------------------------------------

void GameManagerController::GotoNextWord() {
    // Closes the record of the word being left, so it must run before the index and
    // _fWordStartTime change. At index -1 there is no word to close.
    if (_nCurrentWordIndex >= 0)
        children::EndRecordedWord(ll::Engine::Current(), ll::Time::timeAsDouble() - _fWordStartTime);
    if (flashCard) flashCard->SetActive(false);
    _nCurrentWordIndex += 1;
    if (_nCurrentWordIndex >= static_cast<int>(words.size())) {
        // The pre-school mode skips SetGrade, so it gets neither stars nor a level record. The
        // phase must be 0 before the first step, which uses it to choose the firework position.
        if (GlobalManager::Main().currentGameMode == GameMode::PreSchool) {
            _nStageClearPhase = 0;
            PreSchoolStageClear();
        } else {
            SetGrade();
            _nStageClearPhase = 0;
            GotoNextStageClear();
        }
        return;
    }
    if (gameplayViewController) gameplayViewController->bCanControl = true;
    // The start time and letter index must be set before UpdateLetterTexture. With the previous
    // word's time a Memory word would be masked at once, and with its index the first letters
    // would show as taken.
    _fWordStartTime = ll::Time::timeAsDouble();
    _nCurrentLetterIndex = 0;
    _nCurrentLetterWrongCount = 0;
    UpdateLetterTexture();
    if (panel) panel->SetActive(true);
    if (carCamera) carCamera->SetEnabled(true);
    if (storyCamera) storyCamera->SetEnabled(false);
    if (CurrentWordMode() == WordMode::Memory) {
        Invoke("PlayWordVoice", 0.5f);
        // This second call is what masks the word on screen; without it the word would stay
        // readable until the first letter is taken.
        Invoke("UpdateLetterTexture", fWordHiddenTime);
    }
}

void GameManagerController::PlayWordVoice() {
    if (_nCurrentWordIndex < 0 || _nCurrentWordIndex >= static_cast<int>(words.size())) return;
    GlobalManager& gm = GlobalManager::Main();
    const std::string& word = words[static_cast<size_t>(_nCurrentWordIndex)];
    // A word with made media has no bundled recording to fall back on here: if MyWordVoice gives
    // none, nothing is played.
    if (CurrentWordHasMadeMedia()) {
        if (ll::AudioClip* voice = MyWordVoice(word)) {
            gm.PlayAudioClip(voice);
            ll::Debug::Log("my words: voice of \"" + word + "\" at " + std::to_string(ll::Time::timeAsDouble()) + " s");
        }
        return;
    }
    gm.PlaySfx("Voice/" + Lower(word));
}

void GameManagerController::ChangeToStoryCamera() {
    if (gameplayViewController) gameplayViewController->bCanControl = false;
    if (panel) panel->SetActive(false);
    if (carCamera) carCamera->SetEnabled(false);
    if (storyCamera) storyCamera->SetEnabled(true);
    PlayWordVoice();
    // The word's remaining steps are scheduled with or without its card, so the level goes on.
    Invoke("PlayWinSfx", 1);
    // Just before GotoNextWord at 4 seconds, so the counter changes while the finished word is
    // still in view.
    Invoke("AddCounter", 3.8f);
    Invoke("GotoNextWord", 4);
    if (!flashCard) {
        if (!cardMissingLogged)
            ll::Debug::LogError(
                "GameManagerController: the scene sets no flashCard; words are finished without their card");
        cardMissingLogged = true;
        return;
    }
    ll::Transform& card = flashCard->transform();
    // The tweens below leave the card in the corner at zero size, so position and scale are reset
    // for each word.
    card.localPosition = ll::Vec3(0.25f, 0.5f, card.localPosition.z);
    card.localScale = ll::Vec3(0.5f, 0.75f, 1);
    flashCard->SetActive(true);
    const bool validWord = _nCurrentWordIndex >= 0 && _nCurrentWordIndex < static_cast<int>(words.size());
    const std::string word = validWord ? words[static_cast<size_t>(_nCurrentWordIndex)] : std::string();
    if (flashCardText)
        if (auto* t = flashCardText->GetComponent<ll::GUIText>()) t->text = word;
    ll::Texture* picture = validWord ? CardPicture(word, CurrentWordHasMadeMedia()) : nullptr;
    if (flashCardPic)
        if (auto* g = flashCardPic->GetComponent<ll::GUITexture>()) g->texture = picture;

    ll::tween::MoveLocal(*flashCard, ll::Vec3(0.96f, 0.06f, card.localPosition.z), 1, {3});
    ll::tween::ScaleLocal(*flashCard, ll::Vec3(0, 0, 1), 1, {3});
    if (flashCardText) {
        // The text was faded out by the previous word, so it is made opaque at once before its new
        // fade is set.
        ll::tween::Alpha(*flashCardText, 1, 0);
        ll::tween::Alpha(*flashCardText, 0, 0.5f, {3});
    }
}

void GameManagerController::PlayWinSfx() { GlobalManager::Main().PlayAudioClip(winSfx); }

void GameManagerController::AddCounter() {
    _nCounter += 1;
    if (counter) counter->text = std::to_string(_nCounter);
}

int GameManagerController::GradeFor(int correct, int wrong) {
    // The ratio is single precision, compared widened to double: exactly seven tenths falls below
    // 0.7 and gives a 2.
    const float ratio = static_cast<float>(correct) / static_cast<float>(correct + wrong);
    // Eight correct and two wrong give 0.8 and 3 stars; one correct and two wrong give 0.33 and 1
    // star. With no letters at all the ratio is 0/0, a NaN that fails both comparisons, and the
    // grade is 1.
    const double r = static_cast<double>(ratio);
    if (r >= 0.7) return 3;
    if (r >= 0.4) return 2;
    return 1;
}

void GameManagerController::SetGrade() {
    GlobalManager& gm = GlobalManager::Main();
    // Missed letters are part of the wrong total. The grade is set first because the level record
    // below takes its stars from it.
    gm.nGrade = GradeFor(_nTotalCorrectLetter, _nTotalWrongLetter);
    children::LevelResult result;
    SetRecordedPlace(result);
    result.stars = gm.nGrade;
    children::EndRecordedLevel(ll::Engine::Current(), std::move(result));
}

// Calls itself again through Invoke, one firework each half second, then changes scene. With three
// positions the fireworks come at 0, 0.5 and 1 second and the scene change is asked for at 1.5.
// With none, the first call plays the summary sound and leaves directly. The two wrappers below
// exist because Invoke passes no argument.
void GameManagerController::StageClearStep(bool preSchool) {
    GlobalManager& gm = GlobalManager::Main();
    if (_nStageClearPhase == 0) {
        gm.SetBgmVolume(0.2f);
        gm.PlaySfx("Sfx/summary");
    }
    if (_nStageClearPhase < static_cast<int>(fireworkPos.size())) {
        CreateFirework(fireworkPos[static_cast<size_t>(_nStageClearPhase)]);
        _nStageClearPhase += 1;
        Invoke(preSchool ? "PreSchoolStageClear" : "GotoNextStageClear", 0.5f);
        return;
    }
    if (preSchool) {
        gm.LoadLevel(Scene::ModeSelection, 2);
    } else {
        ll::Debug::Log("go to result");
        gm.LoadLevel(Scene::LevelComplete, 2);
    }
}

void GameManagerController::GotoNextStageClear() { StageClearStep(false); }
void GameManagerController::PreSchoolStageClear() { StageClearStep(true); }

void GameManagerController::CreateFirework(ll::Vec3 pos) {
    auto* prefab = ll::Resources::Load<ll::Prefab>("Prefab/FireworkPrefab/Firework");
    if (!prefab) {
        ll::Debug::LogWarning("Prefab/FireworkPrefab/Firework is missing");
        return;
    }
    ll::GameObject* firework = ll::Instantiate(prefab, pos, ll::Quat(1, 0, 0, 0));
    if (!firework) return;  // a broken prefab: the engine has logged why
    const int colours = static_cast<int>(fireworkColor.size());
    const int c = colours > 1 ? ll::Random::Range(0, colours - 1) : 0;
    // Without a palette the firework keeps the colours of its prefab.
    if (colours == 0) return;
    for (ll::ParticleEmitter* emitter : firework->GetComponentsInChildren<ll::ParticleEmitter>(true)) {
        std::vector<ll::Color> keys = emitter->colorAnimation;
        for (ll::Color& key : keys) {
            const ll::Color& pick = fireworkColor[static_cast<size_t>(c)];
            // The alpha of each key is kept, so the particles fade as the prefab sets it while
            // taking one picked colour across all emitters.
            key = ll::Color(pick.r, pick.g, pick.b, key.a);
        }
        emitter->colorAnimation = keys;
    }
}

// ---- instructions -------------------------------------------------------------------------------

void GameManagerController::GotoNextInstruction() {
    // While paused, the step asks again a second later without advancing, so no phase is lost.
    if (gameplayViewController && gameplayViewController->pause) {
        Invoke("GotoNextInstruction", 1);
        return;
    }
    // One row per phase: the recording to play (-1: none), the picture fade, the next step's delay.
    struct Phase {
        int clip;
        void (InstructionViewController::*fade)(float duration, float delay);
        float next;
    };
    // The delays add up to 21 seconds without pauses. The eighth call then finds no row and starts
    // the first word.
    static constexpr Phase kPhases[] = {
        {0, nullptr, 5.5f},
        {-1, &InstructionViewController::FadeInControl, 1},
        {1, nullptr, 5},
        {-1, &InstructionViewController::FadeOutControl, 1},
        {2, &InstructionViewController::FadeInSpeed, 5},
        {-1, &InstructionViewController::FadeOutSpeed, 1},
        {3, nullptr, 2.5f},
    };
    constexpr int kPhaseCount = static_cast<int>(std::size(kPhases));
    if (_nInstructionPhase >= 0 && _nInstructionPhase < kPhaseCount) {
        const Phase& phase = kPhases[_nInstructionPhase];
        if (phase.fade && instructionViewController) (instructionViewController->*phase.fade)(0.5f, 0);
        if (phase.clip >= 0) {
            const size_t clip = static_cast<size_t>(phase.clip);
            GlobalManager::Main().PlayAudioClip(clip < instructionSfx.size() ? instructionSfx[clip] : nullptr);
        }
        Invoke("GotoNextInstruction", phase.next);
    } else {
        // Must be cleared, or Update would go on making no letters after the first word has begun.
        _bShowInstruction = false;
        if (instruction) instruction->SetActive(false);
        GotoNextWord();
    }
    _nInstructionPhase += 1;
}

}  // namespace letterlanes
