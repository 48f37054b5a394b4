#pragma once
#include "engine/runtime/Engine.h"
#include "game/core/TextWidget.h"

namespace game {

class LevelManager;
class TransportManager;
class GameController;
class PlayerPose;

// The state and score of one run, and the game speed. One per scene, on the object of the game
// controller; other components find it once and then use its fields directly.
class IGameManager : public engine::Component {
  public:
    bool slowMo = false;
    bool _pause = false;
    // Set once by the vehicle at the finish; final for the scene.
    bool finish = false;
    engine::Ref<engine::Object> _scoreTable;
    int totalScore = 0;
    int curentScore = 0;
    int scoreUdary = 0;
    int scorePerelomy = 0;
    int scoreBodyParts = 0;
    int scoreInFly = 0;
    float flyTime = 0; // game seconds in flight, added by the vehicle
    int scorePart = 0;
    TextRef _txttotalScore;
    TextRef _txtcurentScore;
    TextRef _txtscoreUdary;
    TextRef _txtscorePerelomy;
    TextRef _txtscoreBodyParts;
    TextRef _txtscoreInFly;
    engine::Ref<engine::Object> _btnTurn;
    engine::Ref<engine::Object> _btnPanel;
    engine::Ref<engine::Object> _btnFire;
    float _slowMo = 1.7f; // strength s: slow motion runs at time scale 2 - s
    int mute = 0;         // 0 sound on, 1 muted
    bool play = false;    // set by the vehicle on the first gas or brake
    bool isMainMenu = false;
    engine::Ref<LevelManager> _levelManager;
    engine::Ref<TransportManager> _transport;
    int curLevel = 0;
    int curTransport = 0;
    engine::Ref<GameController> _gController;

    static constexpr float kDefaultSlowMo = 1.7f;
    // A strength of this or more would stop or reverse time; such a stored value is not used.
    static constexpr float kSlowMoLimit = 2.0f;
    static constexpr float kPhysicsStep = 0.02f;
    static constexpr float kSlowMoSeconds = 0.5f; // game time

    static void fields(engine::FieldList<IGameManager>& f);

    void onCreate() override;
    void onStart() override;
    void onFrame() override;

    // Starts slow motion unless it is running; a running one is neither restarted nor lengthened.
    void PlaySlowMo();
    engine::Routine SlowMo();
    void OnPause(bool _on);
    // Rebuilds the chosen vehicle (stored "curPlayer") through the vehicle loader.
    void AddCar();
    // Rebuild first, then change the pose.
    void NextPose();
    void BackPose();
    void ClearSave();

  private:
    void readSlowMoStrength();
    void updateScore();
    void imposeGameSpeed();
    PlayerPose* poseSelector() const;
};

} // namespace game
