#pragma once
// The director of the gameplay scene: reads the level, dresses the scene, spawns the letters on the
// turning road, judges the car's picks, moves from word to word, ends the level with a grade and
// fireworks, and runs the spoken instructions of the first levels.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/particles/ParticleEmitter.h"
#include "engine/core/render/RenderComponents.h"
#include "shell/GameMode.h"
#include "touchkit/UIViewController.h"

namespace letterlanes {

class GameplayViewController;
class InstructionViewController;

class GameManagerController : public UIViewController {
public:
    LL_COMPONENT(GameManagerController)

    // ---- set in the scene ----------------------------------------------------------------------
    ll::GameObject* letterParent = nullptr;
    ll::GUIText* wordGUIText = nullptr;
    ll::Camera* carCamera = nullptr;
    ll::Camera* storyCamera = nullptr;
    ll::GameObject* flashCard = nullptr;
    ll::GameObject* flashCardPic = nullptr;
    ll::GameObject* flashCardText = nullptr;
    ll::GameObject* flashCardPreview = nullptr;
    ll::GameObject* flashCardPreviewContainer = nullptr;
    ll::GameObject* instruction = nullptr;
    ll::GUIText* counter = nullptr;
    ll::GameObject* panel = nullptr;
    ll::Material* bgMaterial = nullptr;
    std::vector<ll::Texture*> bgTexture;
    std::vector<ll::Texture*> bgXmasTexture;
    std::vector<ll::Vec3> fireworkPos;
    std::vector<ll::Color> fireworkColor;
    ll::ParticleEmitter* snow = nullptr;
    std::vector<ll::MeshRenderer*> wheels;
    ll::Texture* snowyWheels = nullptr;

    // ---- set by the program --------------------------------------------------------------------
    std::vector<std::string> words;
    std::vector<WordMode> wordMode;
    std::vector<bool> madeMedia;  // per word, see LevelData
    int _nCurrentWordIndex = -1;
    int _nCurrentLetterIndex = 0;
    int _nCounter = 0;
    // On the engine's double clock: in single precision the elapsed time of a word can read a hair
    // under 3.5 s when its delayed mask step fires.
    double _fWordStartTime = 0;
    float _fLastLetterSpawnDistance = 0;
    int _nTotalCorrectLetter = 0;
    int _nTotalWrongLetter = 0;
    int _nCurrentLetterWrongCount = 0;
    static constexpr int _retryLimit = 6;
    ll::Ref<ll::GameObject> _currentLetterObject;
    float _fLetterStartAngle = 315;
    float _fLetterEndAngle = 60;
    std::vector<float> _fLetterRotateZ{-9, -4.5f, 0, 4.5f, 9};
    bool _bShowInstruction = false;
    int _nInstructionPhase = 0;
    int _nStageClearPhase = 0;
    int nCorrectPosIndex = 0;
    char letter = 0;
    std::string currentWord;
    bool lettercreated = false;
    std::vector<std::string> LetterList;
    std::map<std::string, ll::AudioClip*> letterVoicesht;
    static constexpr float fWordHiddenTime = 3.5f;
    // Whether the current word's fWordHiddenTime has passed (for a memory word: it is masked).
    bool WordHiddenTimePassed() const;
    float fSpawnDistance = 40;
    ll::Vec3 flashCardPreviewOriginalPos{0};
    bool bCanPlayPreviewVoice = false;
    GameplayViewController* gameplayViewController = nullptr;
    InstructionViewController* instructionViewController = nullptr;
    ll::AudioClip* getSfx = nullptr;
    ll::AudioClip* winSfx = nullptr;
    std::vector<ll::AudioClip*> wrongSfx;
    std::vector<ll::AudioClip*> restartSfx;
    std::vector<ll::AudioClip*> instructionSfx;
    // The level file could not be used; the scene hands back to the level (or mode) selection.
    bool levelFailed = false;
    bool cardMissingLogged = false;

    // ---- lifecycle and operations ----------------------------------------------------------------
    void Start() override;
    void Update() override;
    void OnTouchEnded(const UITouch& touch) override;

    ll::GameObject* CreateLetter(char letterChar, int posIndex);
    void CreateWrongLetter();
    void DestroyAllLetter(bool destroyNow);
    bool GetLetter(ll::GameObject* letterObject);
    void UpdateLetterTexture();

    void GotoNextWord();
    void PlayWordVoice();
    void ChangeToStoryCamera();
    void PlayWinSfx();
    void AddCounter();
    void SetGrade();
    void GotoNextStageClear();
    void PreSchoolStageClear();
    void CreateFirework(ll::Vec3 pos);
    void GotoNextInstruction();

    // Road angle of a letter: the X angle of its world orientation, 0..360.
    static float RoadAngle(const ll::GameObject& letterObject);
    // The grade rule on its own: 3 at 70 % or more correct, 2 at 40 %, else 1 (single precision).
    static int GradeFor(int correct, int wrong);
    // The mode of the word being played; none before the first word and after the last.
    std::optional<WordMode> CurrentWordMode() const;
    // The current word's voice and card are made for a parent's list: My words, and such a word
    // in the review.
    bool CurrentWordHasMadeMedia() const;

    static void Describe(ll::Describer<GameManagerController>& d);

private:
    bool LoadLevelFile();
    // A decoy letter, upper case; `accept` says which candidates the mode allows.
    template <class Accept>
    char DrawDecoy(Accept accept);
    void StageClearStep(bool preSchool);
    // A letter event of the current word for the learning record; `taken` is none when the
    // expected letter went by.
    void RecordLetter(const ll::GameObject* letterObject, bool taken);
};

}  // namespace letterlanes
