/*
 * Installs the game into a world at boot, adds its render passes, and after each frame copies a
 * few values out of the world for hosts to read. AfterFrame drives the per-frame work: it sees
 * that a camera brain exists, counts drags, then refreshes the cached state. Camera takes its view
 * straight from the CameraSystem, so it relies on none of those cached values.
 */
#include "app/game/GameApplication.h"

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "engine/camera/CameraBrain.h"
#include "engine/camera/CameraSystem.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/prefs/Preferences.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/World.h"
#include "game/content/MainCamera.h"
#include "game/content/level/AuthoredLevels.h"
#include "game/base/PreferenceKeys.h"
#include "render/Renderer.h"
#include "render/GamePasses.h"
#include "game/base/SceneTags.h"

namespace quiver {

namespace {

constexpr const char* MAIN_SCENE = "Main";
constexpr const char* MOVER_TAG = "LeftRightMover";
constexpr const char* LEVEL_SCENE_PREFIX = SceneNames::LEVEL_PREFIX;

}  // namespace

GameApplication::GameApplication(GameOptions options) : _options(std::move(options)) {
  if (!_options.Levels) _options.Levels = BuildAuthoredLevel;
}

void GameApplication::Boot(World& world, HostServices& services) {
  Log::Info("Quiver on ", services.Platform);
  InstallGame(world, _options);
}

void GameApplication::AttachRenderer(Renderer& renderer) { InstallGamePasses(renderer); }

void GameApplication::AfterFrame(World& world) {
  EnsureMainCamera(world);
  CountDrags(world);
  const Node* mover = world.FindWithTag(MOVER_TAG);
  _inLevel = mover != nullptr;
  if (mover) _moverX = mover->LocalPosition().x;
  _storedLevel = world.GetSystem<Preferences>().Store().GetInt(PreferenceKeys::Level, 1);
  // Cleared each frame so that an unloaded level reads as 0; with several level scenes loaded, the
  // last in scene order wins.
  _loadedLevel = 0;
  for (int i = 0; i < world.Scenes().LoadedSceneCount(); ++i) {
    const std::string& name = world.Scenes().LoadedSceneAt(i).Name();
    // Searching backwards from position 0 can only match at the start, which makes this a prefix
    // test; "Level_12" gives 12.
    if (name.rfind(LEVEL_SCENE_PREFIX, 0) == 0)
      _loadedLevel = std::atoi(name.c_str() + std::strlen(LEVEL_SCENE_PREFIX));
  }
}

void GameApplication::EnsureMainCamera(World& world) {
  // "Main" brings the real camera; should it come without one, it gets one here once, so the
  // picture still follows the level's cameras.
  if (_cameraChecked) return;
  Scene* main = world.Scenes().GetSceneByName(MAIN_SCENE);
  // Leaving before the flag is set repeats the check each frame until "Main" has loaded, as its
  // camera cannot be looked for sooner.
  if (!main || !main->IsLoaded()) return;
  _cameraChecked = true;
  if (world.FindObjectOfType<CameraBrain>()) return;
  Log::Warning("GameApplication: \"Main\" has no camera brain; adding \"", MAIN_CAMERA_NAME,
               "\" to it (BuildMainScene should call BuildMainCamera)");
  BuildMainCamera(*main);
}

void GameApplication::CountDrags(World& world) {
  const Input& input = world.GetSystem<Input>();
  if (input.GetPointerDown()) {
    _pressTravel = 0.0f;
    _pressCounted = false;
    return;  // the landing frame's movement is where the finger came from, not a drag
  }
  if (!input.GetPointerHeld() || _pressCounted) return;
  // This sums the path, not the distance from the press: 12 pixels right and 12 back make 24,
  // which passes DRAG_PIXELS. _pressCounted then keeps the press from counting twice.
  _pressTravel += glm::length(input.PointerDelta());
  if (_pressTravel >= DRAG_PIXELS) {
    _pressCounted = true;
    ++_drags;
  }
}

CameraState GameApplication::Camera(World& world) { return world.GetSystem<CameraSystem>().Shown(); }

}  // namespace quiver
