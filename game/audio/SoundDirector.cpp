/*
 * Turns game events into mixer sounds and keeps a timed list of them. Awake finds the mixer and
 * subscribes to the level loader; each loaded level then resets the per-level state and has its
 * own objects subscribed to. Effects all go through Play, which logs the cue whether or not there
 * is a mixer, while the music loop starts directly and leaves no cue. Spacing and cue times both
 * use game time.
 */
#include "game/audio/SoundDirector.h"

#include "engine/audio/AudioSystem.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/World.h"
#include "engine/ui/UiButton.h"
#include "game/core/Gameplay.h"
#include "game/core/LevelLoader.h"
#include "game/levelend/ArrowThrower.h"
#include "game/levelend/MultiplierPlatform.h"
#include "game/run/Arrow.h"
#include "game/run/ArrowSpawner.h"
#include "game/run/CoinCarrier.h"
#include "game/run/Enemy.h"
#include "game/ui/SimplePopupRenderer.h"

namespace quiver {

void SoundDirector::Awake() {
  if (auto* audio = GetWorld().FindSystem<AudioSystem>()) {
    _mixer = &audio->GetMixer();
    // The result can be ignored: false means the mixer was filled earlier and is left as it was.
    AddGameSounds(*_mixer);
  }
  if (LevelLoader) LevelLoader->OnLevelLoaded.Subscribe(this, &SoundDirector::HandleLevelLoaded);
}

void SoundDirector::Start() {
  ListenToButtons(GetNode().GetScene()->Root());
  if (_mixer) _mixer->PlayLoop(SoundIdOf(GameSound::Music), AudioBus::Music, MUSIC_GAIN);
}

double SoundDirector::Now() const { return GetTime().GameTime; }

void SoundDirector::Play(GameSound sound) {
  // With the level loaded at 10.0 s, a sound at 12.5 s is logged at 2.5.
  _cues.push_back({sound, Now() - _levelLoadedAt});
  if (_mixer) _mixer->Play(SoundIdOf(sound));
}

void SoundDirector::ListenToButtons(Node& root) {
  for (UiButton* button : root.GetComponentsInChildren<UiButton>(true)) {
    button->OnClick.Subscribe([this] { Play(GameSound::ButtonTap); });
  }
}

// Every subscription below is to an object of the level scene: it ends with the level.
void SoundDirector::HandleLevelLoaded(int32_t /*rawLevel*/, Gameplay& gameplay) {
  _cues.clear();
  _levelLoadedAt = Now();
  // A negative time means "not sounded yet in this level", so the first strike and the first coins
  // are never held back.
  _lastStruck = -1.0;
  _lastCoins = -1.0;
  _wonSounded = false;
  _bossesStanding = 0;

  gameplay.OnLevelFinished.Subscribe(this, &SoundDirector::HandleLevelFinished);
  gameplay.OnLevelFailed.Subscribe(this, &SoundDirector::HandleLevelFailed);
  if (auto* spawner = gameplay.GetNode().GetComponent<ArrowSpawner>()) {
    spawner->OnGatePassed.Subscribe(this, &SoundDirector::HandleGatePassed);
  }
  if (gameplay.ArrowThrower) {
    gameplay.ArrowThrower->OnThrown.Subscribe([this] { Play(GameSound::Throw); });
    // Counts the bosses that HandleEnemyKilled will count down. Without a thrower the count stays
    // 0, and the winning sound is left to HandleLevelFinished.
    for (const Enemy* enemy : gameplay.ArrowThrower->Enemies) {
      if (enemy && enemy->IsBossEnemy()) ++_bossesStanding;
    }
  }

  Scene* scene = gameplay.GetNode().GetScene();
  // The gate, throw, finish and failure sounds are already connected here; the rest need the
  // scene's tree.
  if (!scene) return;
  Node& root = scene->Root();
  for (Arrow* arrow : root.GetComponentsInChildren<Arrow>(true)) {
    arrow->OnHitEnemy.Subscribe([this](EnemyHealth&, int32_t) { HandleEnemyStruck(); });
  }
  for (Enemy* enemy : root.GetComponentsInChildren<Enemy>(true)) {
    enemy->OnOutOfHitPoints.Subscribe(this, &SoundDirector::HandleEnemyKilled);
  }
  for (MultiplierPlatform* platform : root.GetComponentsInChildren<MultiplierPlatform>(true)) {
    platform->OnHit.Subscribe([this] { Play(GameSound::MultiplierPlatform); });
  }
  for (SimplePopupRenderer* popup : root.GetComponentsInChildren<SimplePopupRenderer>(true)) {
    popup->OnShown.Subscribe([this] { Play(GameSound::Popup); });
  }
  ListenToButtons(root);
}

void SoundDirector::HandleGatePassed(PassThroughBonus bonus) {
  const bool grows = bonus == PassThroughBonus::add || bonus == PassThroughBonus::multiply;
  Play(grows ? GameSound::BlueGate : GameSound::RedGate);
}

void SoundDirector::HandleEnemyStruck() {
  const double now = Now();
  // A dropped strike does not move the mark. Of strikes at 1.00, 1.04 and 1.07 s, the first and
  // third sound, as 1.07 is measured from 1.00.
  if (_lastStruck >= 0.0 && now - _lastStruck < STRIKE_SPACING) return;
  _lastStruck = now;
  Play(GameSound::EnemyStruck);
}

void SoundDirector::HandleEnemyKilled(Enemy& enemy, EnemyHealth& /*health*/) {
  Play(GameSound::EnemyKilled);
  const double now = Now();
  // Coins have their own timer, so a recent strike never silences them. The kill sound above has
  // no spacing.
  if (enemy.GetNode().GetComponent<CoinCarrier>() && (_lastCoins < 0.0 || now - _lastCoins >= STRIKE_SPACING)) {
    _lastCoins = now;
    Play(GameSound::Coins);
  }
  // With two bosses the count goes 2, 1, 0 and the second death sounds. The test for > 0 must
  // precede the decrement, or the count would go negative in levels where no boss was counted.
  if (enemy.IsBossEnemy() && _bossesStanding > 0 && --_bossesStanding == 0 && !_wonSounded) {
    _wonSounded = true;
    Play(GameSound::LastBossDown);
  }
}

void SoundDirector::HandleLevelFinished() {
  // The last boss's death may have sounded already; the shared flag keeps it to one winning sound
  // a level.
  if (_wonSounded) return;
  _wonSounded = true;
  Play(GameSound::LastBossDown);
}

void SoundDirector::HandleLevelFailed(LevelFailReason /*reason*/, int32_t /*arrows*/) { Play(GameSound::LevelLost); }

}  // namespace quiver
