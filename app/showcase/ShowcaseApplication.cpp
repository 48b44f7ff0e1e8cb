/*
 * Runs the showcase as a one-scene world: Boot counts the visit and queues the scene, and
 * AfterFrame caches the swarm's state once the scene has built it. Camera can be asked before that
 * and then falls back to a fixed view.
 */
#include "app/showcase/ShowcaseApplication.h"

#include "engine/core/Log.h"
#include "engine/scene/Node.h"
#include "render/ui/UiRenderer.h"

namespace quiver::showcase {

void ShowcaseApplication::Boot(World& world, HostServices& services) {
  PreferenceStore& preferences = services.Preferences;
  _visits = preferences.GetInt(VISITS_KEY, 0) + 1;
  preferences.SetInt(VISITS_KEY, _visits);
  _options.Preferences = &preferences;
  Log::Info("Showcase on ", services.Platform, ", visit ", _visits);
  // The builder holds its own copy of the options, taken after Preferences is set so that the
  // scene gets the store; the world is held by reference and must outlive it.
  const ShowcaseOptions options = _options;
  world.Scenes().SetBuildList(
      {{"Showcase", [&world, options](Scene& scene) { BuildShowcase(world, scene.CreateNode("Showcase"), options); }}});
  world.Scenes().LoadSceneAsync("Showcase");
}

void ShowcaseApplication::AttachRenderer(Renderer& renderer) {
  // World labels and the interface draw after the world; the drawer lives as long as the renderer.
  auto ui = std::make_shared<UiRenderer>();
  ui->Install(renderer);
  renderer.KeepAlive(ui);
  if (OnRendererAttached) OnRendererAttached(renderer);
}

void ShowcaseApplication::AfterFrame(World& world) {
  const auto* swarm = world.FindObjectOfType<SwarmSteering>();
  _ready = swarm != nullptr;
  // Without a swarm, the offset and drag count keep their last values.
  if (!swarm) return;
  _swarmOffset = swarm->Offset();
  _drags = swarm->Drags();
}

CameraState ShowcaseApplication::Camera(World& world) {
  if (const auto* camera = world.FindObjectOfType<ShowcaseCamera>()) return camera->State();
  return ShowcaseCamera::For(Vec3(TrackCentreX(_options.StartZ), 0.0f, _options.StartZ), 0.0f);
}

}  // namespace quiver::showcase
