#pragma once
// PlayHints: what a browser test needs to play a level with a real finger, read from the live game
// after each frame:
//   - Wanted: the mover x the planner bot would steer for now (its plan of the whole way to the
//     finish, made again every few frames as the counts change), -1 .. 1;
//   - State: the level flow's GameplayState as a number (-1 without a level);
//   - RideDistance: how far along its track the swarm is (-1 before the map is read), so a test
//     sees the ride move;
//   - DragUnitsPerPixel: mover units per screen pixel of horizontal drag;
//   - Spreading / SpreadPercent: the standard end takes its fan drag now, and the fan the planner
//     would make (-1 until chosen);
//   - the won popup's decline control: whether it takes a tap now and its rectangle in screen
//     pixels (bottom-left origin, y up, as Input has them).
// The page turns these into touches itself; nothing here moves the game.
//
//   PlayHints hints;  hints.Read(world);  PublishToPage("wantedX", hints.Wanted);

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>

#include "engine/core/NodeRef.h"
#include "engine/drag/FingerMovementReader.h"
#include "engine/input/Input.h"
#include "engine/scene/Node.h"
#include "engine/scene/World.h"
#include "engine/spline/SplineFollower.h"
#include "engine/ui/FadeGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTypes.h"
#include "game/core/Gameplay.h"
#include "game/levelend/ArrowsSpreader.h"
#include "game/run/ArrowSpawner.h"
#include "game/run/GatesNavigator.h"
#include "tools/sim/Bot.h"
#include "tools/sim/RoutePlanner.h"
#include "tools/sim/SteeringBots.h"
#include "tools/sim/TrackMap.h"
#include "game/ui/WinPopupRenderer.h"

namespace quiver {

class PlayHints {
 public:
  // Frames between plans when nothing was passed (the planner bot's own rhythm).
  static constexpr int64_t REPLAN_FRAMES = sim::PlannerBot::REPLAN_FRAMES;
  // Track units past a step during which the swarm is still inside it.
  static constexpr double STILL_INSIDE = 0.6;

  float Wanted = 0.0f;
  int32_t State = -1;
  double RideDistance = -1.0;
  float DragUnitsPerPixel = 0.0f;
  bool Spreading = false;
  float SpreadPercent = -1.0f;
  bool NextReady = false;
  UiRect NextRect;

  void Read(World& world) {
    Node* root = world.FindWithTag("Gameplay");
    Gameplay* gameplay = root ? root->GetComponent<Gameplay>() : nullptr;
    if (!gameplay) {
      Forget();
      return;
    }
    if (world.Resolve(_level) != root) {
      Forget();
      _level = root->Ref();
    }
    State = static_cast<int32_t>(gameplay->State());

    const Input& input = world.GetSystem<Input>();
    sim::LevelView level;
    level.TheGameplay = gameplay;
    level.Navigator = root->GetComponentInChildren<GatesNavigator>(true);
    level.Spawner = root->GetComponent<ArrowSpawner>();
    level.Mover = world.FindWithTag("LeftRightMover");
    sim::BotView view;
    view.TheWorld = &world;
    view.Frame = world.GetTime().FrameCount;
    view.ScreenSize = input.ScreenSize();
    view.FrameSeconds = world.GetTime().DeltaTime;
    view.Level = &level;
    if (level.Mover && view.ScreenSize.x >= 1.0f) {
      if (const auto* reader = level.Mover->GetComponent<FingerMovementReader>()) {
        view.DragUnitsPerPixel =
            reader->Multiplier * FingerMovementReader::UNITS_PER_SCREEN_WIDTH_PER_MULTIPLIER / view.ScreenSize.x;
      }
    }
    DragUnitsPerPixel = view.DragUnitsPerPixel;

    if (level.Navigator && level.Navigator->arrowHolder) {
      if (!_map) _map = std::make_unique<const sim::TrackMap>(sim::ReadTrackMap(world, *level.Navigator));
      level.Map = _map.get();
      level.Ride = sim::ReadRideState(*_map, *level.Navigator, level.Arrows(), level.MoverX());
      level.RideSpeed = level.Navigator->IsStarted() ? level.Navigator->arrowHolder->FollowSpeed : 0.0f;
      RideDistance = level.Ride.Distance;
      Plan(view);
    }

    // The standard end: the spread the planner would fan, chosen once its phase begins.
    if (level.FinishPassed()) {
      _spread.Frame(view, _spreadFinger);
      (void)_spreadFinger.TakeEvents();  // the page plays the drag with its own finger
    }
    const ArrowsSpreader* spreader = gameplay->ArrowSpreader;
    Spreading = spreader && spreader->GetNode().ActiveInHierarchy() && spreader->CanSpread();
    SpreadPercent = _spread.Chosen().value_or(-1.0f);

    ReadNextControl(*gameplay);
  }

 private:
  void Forget() {
    _level = NodeRef();
    _map.reset();
    _plan = {};
    _plannedAt = -1;
    _spread.Reset();
    _spreadFinger = {};
    Wanted = 0.0f;
    State = -1;
    RideDistance = -1.0;
    Spreading = false;
    SpreadPercent = -1.0f;
    NextReady = false;
  }

  void Plan(const sim::BotView& view) {
    const sim::RideState& ride = view.Level->Ride;
    const bool passed = !_plan.Steps.empty() && (_plan.Steps.front().Track != ride.Track ||
                                                 _plan.Steps.front().Distance + STILL_INSIDE < ride.Distance);
    if (_plannedAt < 0 || passed || view.Frame - _plannedAt >= REPLAN_FRAMES) {
      sim::PlanSettings settings;
      settings.Reach = sim::ReachPerTrackUnit(view);
      _plan = sim::PlanRoute(*view.Level->Map, ride, settings, STILL_INSIDE);
      _plannedAt = view.Frame;
    }
    if (!_plan.Steps.empty()) Wanted = std::clamp(_plan.Steps.front().Places.Centre(), -1.0f, 1.0f);
  }

  void ReadNextControl(const Gameplay& gameplay) {
    NextReady = false;
    const WinPopupRenderer* popup = gameplay.WinPopupRenderer;
    const FadeGroup* group = popup ? popup->RejectButtonGroup : nullptr;
    if (!group) return;
    const auto* rect = group->GetNode().GetComponent<RectTransform>();
    if (!rect) return;
    NextRect = rect->ScreenRect();
    NextReady = popup->GetNode().ActiveInHierarchy() && popup->TakesInput() && group->Interactable &&
                group->BlocksRaycasts && group->Alpha >= 0.99f && NextRect.Width() > 0.0f;
  }

  NodeRef _level;
  std::unique_ptr<const sim::TrackMap> _map;
  sim::Plan _plan;
  int64_t _plannedAt = -1;
  sim::SpreadPlay _spread;
  sim::BotPointer _spreadFinger;
};

}  // namespace quiver
