#include "game/content/level/LevelBuilder.h"

// The level's structure, in the order Builder::Build makes it (the tree: LevelBuilder.h):
//   BuildGameplay     Gameplay + ArrowSpawner, the GatesNavigator and its steering curve
//   BuildTracks       splines and roads, junctions, analyzer zones
//   BuildDoors        the gate rows: holders on the track, doors, moving gates, labels
//   BuildEnemies      the run's enemies: standing, riders (forks) and walkers
//   BuildFinishLine   the finish line on its track
//   BuildSwarm        arrow holder, mover, swarm and the pool of arrows
//   BuildCamera       the follow camera
//   BuildLevelEnds    both level ends' rigs (ends/: one file a rig), wired into Gameplay
//   BuildInterface    the level's HUD and its popups, the finger hints
// Elsewhere: the look constants (LevelLooks.h), the pieces the run and the ends share, enemies
// among them (LevelPieces.h), the placement rules shared with the validator (LevelLayout.h).

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/camera/VirtualCamera.h"
#include "engine/core/Log.h"
#include "engine/drag/FingerMovementReader.h"
#include "engine/drag/LocalPositionClamp.h"
#include "engine/drag/ManualTranslate.h"
#include "engine/graphics/Environment.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/graphics/TrackRibbon.h"
#include "engine/nav/NavAgent.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/spline/Spline.h"
#include "engine/spline/SplineFollower.h"
#include "engine/spline/SplineJunction.h"
#include "engine/spline/SplinePositioner.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiImage.h"
#include "game/content/hud/HudBuilder.h"
#include "game/content/hud/HudLayout.h"
#include "game/content/level/GlassNearFade.h"
#include "game/content/level/LevelLayout.h"
#include "game/content/level/LevelLoading.h"
#include "game/content/level/LevelLooks.h"
#include "game/content/level/LevelPieces.h"
#include "game/content/level/LevelValidation.h"
#include "game/content/level/ends/LevelEnds.h"
#include "game/content/popups/LosePopupBuilder.h"
#include "game/content/popups/PopupParts.h"
#include "game/content/popups/WinPopupBuilder.h"
#include "game/core/Gameplay.h"
#include "game/run/Arrow.h"
#include "game/run/ArrowSpawner.h"
#include "game/run/ArrowSpreadData.h"
#include "game/run/CubeAI.h"
#include "game/run/Door.h"
#include "game/run/Enemy.h"
#include "game/run/FinishLine.h"
#include "game/run/GatesNavigator.h"
#include "game/run/JunctionScript.h"
#include "game/run/JunctionSwitcher.h"
#include "game/run/MovingDoor.h"
#include "game/run/MovingEnemy.h"
#include "game/run/PathAnalyzer.h"
#include "game/run/Swarm.h"
#include "game/ui/FingerLoop.h"
#include "game/ui/SpreadTutorialView.h"
#include "game/ui/TutorialView.h"
#include "game/base/SceneTags.h"

namespace quiver {

namespace {

using namespace LevelBuild;

class Builder {
 public:
  Builder(Scene& scene, const LevelFile& level) : _scene(scene), _level(level) {}

  void Build() {
    _scene.CreateNode("Environment").AddComponent<Environment>();
    BuildGameplay();
    BuildTracks();
    BuildDoors();
    BuildEnemies();
    BuildFinishLine();
    BuildSwarm();
    BuildCamera();
    BuildLevelEnds();
    BuildInterface();
    _navigator->FinishLine = _finishLine;
    _navigator->ArrowSpawner = _spawner;
  }

 private:
  Spline& TrackOf(const std::string& name) { return *_splines[*LevelLayout::FindTrack(_level, name)]; }
  float WidthOf(const std::string& name) const { return _level.Tracks[*LevelLayout::FindTrack(_level, name)].Width; }

  // Whether a junction joins track t (asked once a track: a scan costs less code than a table).
  bool Joined(size_t t) const {
    for (const LevelJunction& junction : _level.Junctions) {
      for (const LevelJunctionConnection& c : junction.Connections) {
        if (*LevelLayout::FindTrack(_level, c.Track) == t) return true;
      }
    }
    return false;
  }

  // A node standing on a track at a fraction along it, offset sideways.
  SplinePositioner& Place(Node& node, const std::string& track, double at, float x) {
    return PlaceOn(node, TrackOf(track), at, x);
  }

  void BuildGameplay() {
    Node& gameplay = _scene.CreateNode("Gameplay");
    gameplay.SetTag(Tags::GAMEPLAY);
    gameplay.AddComponent<Gameplay>();
    _spawner = &gameplay.AddComponent<ArrowSpawner>();

    Node& navigatorNode = gameplay.CreateChild("GatesNavigator");
    _navigator = &navigatorNode.AddComponent<GatesNavigator>();
    auto spread = std::make_shared<ArrowSpreadData>();
    std::vector<CurveKey> keys;
    for (const std::vector<float>& key : _level.Steering.Curve) keys.push_back({key[0], key[1]});
    spread->Curve.SetKeys(std::move(keys));
    _navigator->ArrowSpreadData = std::move(spread);
    // The swarm stays on the narrowest road of the ride, so that no fork or narrow lets it spill.
    float narrowest = std::numeric_limits<float>::infinity();
    for (const LevelTrack& track : _level.Tracks) narrowest = std::min(narrowest, track.Width);
    if (std::isfinite(narrowest)) _navigator->RoadHalfWidth = narrowest * 0.5f;
  }

  void BuildTracks() {
    Node& root = _scene.CreateNode("Tracks");
    const std::optional<size_t> startTrack = LevelLayout::StartTrack(_level);
    const std::optional<size_t> finishTrack = LevelLayout::FindTrack(_level, _level.FinishLine.Track);
    for (size_t t = 0; t < _level.Tracks.size(); ++t) {
      const LevelTrack& track = _level.Tracks[t];
      Node& node = root.CreateChild("Track_" + track.Name);
      Spline& spline = node.AddComponent<Spline>();
      spline.SetPoints(TrackPoints(track.Points));
      // The fork rule finds a junction at index / (count - 1) along each track it joins.
      if (Joined(t)) spline.SetPercentMode(SplinePercentMode::ByPoint);
      TrackRibbonStyle style;
      style.Width = track.Width;
      std::vector<Vec3> road = spline.SamplePoints(1.0f);
      if (t == startTrack) ExtendRoad(road, true, RUN_UP_METRES);
      if (t == finishTrack) BuildRunOut(node, road, style);
      AddRoad(node, road, style);
      _splines.push_back(&spline);
    }
    for (size_t j = 0; j < _level.Junctions.size(); ++j) {
      const LevelJunction& junction = _level.Junctions[j];
      Node& node = root.CreateChild(junction.Name.empty() ? NumberedName("Junction_", j) : junction.Name);
      SplineJunction& joint = node.AddComponent<SplineJunction>();
      for (const LevelJunctionConnection& c : junction.Connections) joint.AddConnection(TrackOf(c.Track), c.Point);
      node.SetPosition(TrackOf(junction.Connections[0].Track).PointPosition(junction.Connections[0].Point));
    }
    for (size_t z = 0; z < _level.AnalyzerZones.size(); ++z) {
      const LevelAnalyzerZone& zone = _level.AnalyzerZones[z];
      Node& node = root.CreateChild(NumberedName("AnalyzerZone_", z));
      Place(node, zone.Track, (zone.From + zone.To) * 0.5, 0.0f);
      const float length = static_cast<float>(TrackOf(zone.Track).CalculateLength(zone.From, zone.To));
      AddTrigger(node, {WidthOf(zone.Track) + 2.0f, ZONE_HEIGHT, std::max(length, 0.5f)},
                 {0.0f, ZONE_HEIGHT * 0.5f - 2.0f, 0.0f});
      node.AddComponent<PathAnalyzer>();
    }
  }

  // The road past the finish track's end, for the look: on into the fog during the run, under the
  // level end's platform or bonus road at the end.
  static void BuildRunOut(Node& track, const std::vector<Vec3>& road, TrackRibbonStyle style) {
    if (road.size() < 2) return;
    std::vector<Vec3> points{road[road.size() - 2], road.back()};
    ExtendRoad(points, false, RUN_OUT_METRES);
    points.erase(points.begin());
    for (Vec3& p : points) p.y -= RUN_OUT_SINK;
    style.EdgeHeight = RUN_OUT_EDGE_HEIGHT;
    AddRoad(track.CreateChild("RunOut"), points, style);
  }

  void BuildDoors() {
    Node& doors = _scene.CreateNode("Doors");
    doors.SetTag(Tags::DOORS);
    doors.AddComponent<GlassNearFade>();
    for (size_t r = 0; r < _level.Gates.size(); ++r) {
      const LevelGateRow& row = _level.Gates[r];
      const float trackWidth = WidthOf(row.Track);
      for (const LevelLayout::GateSlot& slot : LevelLayout::Slots(row)) {
        const float x = LevelLayout::GateX(row, slot, trackWidth);
        const float width = LevelLayout::GateWidth(row, slot, trackWidth);
        Node& holder = doors.CreateChild(NumberedName("Gate_", r, slot.Name));
        Place(holder, row.Track, row.At, x);
        Door& door = BuildDoor(holder, *slot.Gate, width);
        if (slot.Gate->Moving) {
          MovingDoor& mover = holder.AddComponent<MovingDoor>();
          mover.Duration = slot.Gate->Move.Duration;
          mover.Door = &door;
        }
      }
    }
  }

  Door& BuildDoor(Node& holder, const LevelGate& gate, float width) {
    Node& node = holder.CreateChild("Door");
    Door& door = node.AddComponent<Door>();
    door.Bonus = *LevelLayout::ParseOperation(gate.Op);
    door.Amount = gate.Amount;
    door.Red = GATE_RED;
    door.Blue = GATE_BLUE;
    AddTrigger(node, {width, GATE_HEIGHT, GATE_DEPTH}, {0.0f, GATE_HEIGHT * 0.5f, 0.0f});
    Node& glass = MeshChild(node, "Glass", MeshKind::Box, {0.0f, GATE_HEIGHT * 0.5f, 0.0f}, {width, GATE_HEIGHT, 0.08f},
                            GATE_BLUE);
    door.Glass = glass.GetComponent<MeshRenderer>();
    SideBoxes(node, "PostLeft", "PostRight", width, 0.06f, GATE_HEIGHT * 0.5f, 0.0f, {0.12f, GATE_HEIGHT, 0.12f}, POST);
    door.Label = &LabelChild(node, {0.0f, GATE_HEIGHT * 0.6f, -0.1f}, std::string(), GATE_LABEL_SIZE);
    door.Label->Fade = GATE_LABEL_FADE;
    return door;
  }

  void BuildEnemies() {
    Node& enemies = _scene.CreateNode("MidEnemies");
    enemies.SetTag(Tags::MID_ENEMIES);
    for (size_t e = 0; e < _level.Enemies.size(); ++e) {
      const LevelEnemy& entry = _level.Enemies[e];
      BuildPlacedEnemy(enemies, "Enemy_", e, TrackOf(entry.Track), entry);
    }
    BuildRiders(enemies);
    BuildWalkers(enemies);
  }

  // Riders: the node rides the track (its follower waits for the ride, its junction script picks
  // each branch at random); the figure stands at the rider's sideways offset below it, facing the
  // swarm whichever way it rides.
  void BuildRiders(Node& enemies) {
    for (size_t r = 0; r < _level.Riders.size(); ++r) {
      const LevelRider& entry = _level.Riders[r];
      const EnemyType type = *LevelLayout::ParseEnemyKind(entry.Kind);
      const SplineDirection direction = *LevelLayout::ParseRideDirection(entry.Direction);
      Node& rider = enemies.CreateChild(NumberedName("Rider_", r, entry.Kind));
      SplineFollower& follower = rider.AddComponent<SplineFollower>();
      follower.Direction = direction;
      follower.SetSpline(&TrackOf(entry.Track), entry.At);
      rider.AddComponent<JunctionScript>();
      rider.AddComponent<MovingEnemy>().RideSpeed = entry.Speed;
      Node& figure = rider.CreateChild("Enemy");
      if (direction == SplineDirection::Backward) {
        // The rider's node looks back down the track: turn the figure round to face the swarm, and
        // its offset with it.
        figure.SetLocalEulerAngles({0.0f, 180.0f, 0.0f});
        figure.SetLocalPosition({-entry.X, 0.0f, 0.0f});
      } else {
        figure.SetLocalPosition({entry.X, 0.0f, 0.0f});
      }
      BuildEnemyParts(figure, type, entry.PaysCoins);
    }
  }

  // Walkers: they stand where the file puts them (beside the road, usually), facing the swarm, and
  // walk straight to their target on the road once the ride starts.
  void BuildWalkers(Node& enemies) {
    if (_level.Walkers.empty()) return;
    Node& targets = _scene.CreateNode("WalkerTargets");
    for (size_t w = 0; w < _level.Walkers.size(); ++w) {
      const LevelWalker& entry = _level.Walkers[w];
      const EnemyType type = *LevelLayout::ParseEnemyKind(entry.Kind);
      const Spline& track = TrackOf(entry.Track);
      Node& target = targets.CreateChild(NumberedName("WalkerTarget_", w));
      target.SetPosition(TrackPoint(track, entry.Target.At, entry.Target.X));

      Node& walker = enemies.CreateChild(NumberedName("Walker_", w, entry.Kind));
      walker.SetPosition(TrackPoint(track, entry.At, entry.X));
      walker.SetRotation(track.Evaluate(entry.At).Rotation);
      NavAgent& agent = walker.AddComponent<NavAgent>();
      agent.Speed = entry.Speed;
      agent.UpdateRotation = false;  // it keeps facing the swarm as it steps sideways
      agent.IsStopped = true;
      walker.AddComponent<CubeAI>().target = &target;
      walker.AddComponent<MovingEnemy>();
      BuildEnemyParts(walker, type, entry.PaysCoins);
    }
  }

  // The world point at a fraction along a track, offset sideways in the track's frame.
  static Vec3 TrackPoint(const Spline& track, double at, float x) {
    const SplineSample sample = track.Evaluate(at);
    return sample.Position + sample.Rotation * Vec3(x, 0.0f, 0.0f);
  }

  void BuildFinishLine() {
    Node& node = _scene.CreateNode("FinishLine");
    Place(node, _level.FinishLine.Track, _level.FinishLine.At, 0.0f);
    _finishLine = &node.AddComponent<FinishLine>();
    const float width = WidthOf(_level.FinishLine.Track);
    BuildFinishStripe(node, width);
    SideBoxes(node, "PostLeft", "PostRight", width, 0.2f, 2.0f, 0.0f, {0.2f, 4.0f, 0.2f}, POST);
    // A chequered banner across the top: two rows of squares, dark and white in turn.
    const float bannerWidth = width + 0.6f;
    const int squares = std::max(4, static_cast<int>(std::lround(bannerWidth / 0.25f)));
    const float square = bannerWidth / static_cast<float>(squares);
    Node& banner = node.CreateChild("Banner");
    banner.SetLocalPosition({0.0f, 4.0f, 0.0f});
    for (int row = 0; row < 2; ++row) {
      for (int i = 0; i < squares; ++i) {
        const bool dark = (i + row) % 2 == 0;
        const Material look{dark ? Vec3(0.12f, 0.12f, 0.14f) : Vec3(0.97f, 0.97f, 0.97f), 1.0f, true};
        const float x = (static_cast<float>(i) + 0.5f) * square - bannerWidth * 0.5f;
        const float y = (row == 0 ? 0.5f : -0.5f) * square;
        MeshChild(banner, NumberedName("Square_", static_cast<size_t>(row), std::to_string(i)), MeshKind::Box,
                  {x, y, 0.0f}, {square, square, 0.2f}, look);
      }
    }
  }

  void BuildSwarm() {
    Node& holder = _scene.CreateNode("ArrowHolder");
    holder.SetTag(Tags::ARROW_HOLDER);
    _holder = &holder;
    SplineFollower& follower = holder.AddComponent<SplineFollower>();
    follower.SetSpline(_splines[*LevelLayout::StartTrack(_level)], 0.0);
    follower.FollowSpeed = 0.0f;  // waits at the start until the first press
    holder.AddComponent<JunctionSwitcher>();

    Node& mover = holder.CreateChild("LeftRightMover");
    mover.SetTag(Tags::LEFT_RIGHT_MOVER);
    mover.AddComponent<FingerMovementReader>();
    mover.AddComponent<ManualTranslate>();
    mover.AddComponent<LocalPositionClamp>();  // x within -1 .. 1
    SphereCollider& marker = mover.AddComponent<SphereCollider>();
    marker.Radius = 0.25f;
    marker.Center = {0.0f, MOVER_MARKER_HEIGHT, 0.0f};

    Node& swarmNode = mover.CreateChild("Swarm");
    Swarm& swarm = swarmNode.AddComponent<Swarm>();
    Node& arrows = swarmNode.CreateChild("Arrows");
    arrows.SetTag(Tags::ARROWS);
    const LevelArrowPool& pool = _level.Arrows;
    for (int i = 0; i < pool.Pool; ++i) {
      Node& node = arrows.CreateChild(NumberedName("Arrow_", static_cast<size_t>(i)));
      node.SetLocalPosition(LevelLayout::FormationPlace(pool, i));
      swarm.Arrows.push_back(&node.AddComponent<Arrow>());
      CapsuleCollider& capsule = node.AddComponent<CapsuleCollider>();
      capsule.Radius = 0.05f;
      capsule.Height = 0.9f;
      capsule.Axis = CapsuleAxis::Z;
      // No shadow: the swarm flies at chest height, and its blobs would lie far below it.
      node.AddComponent<MeshRenderer>(MeshKind::Arrow);
      node.SetActive(i < pool.Active);
    }
  }

  void BuildCamera() {
    const LevelCamera& settings = _level.Camera;
    Node& node = _scene.CreateNode("ArrowFollowerCamera");
    node.SetTag(Tags::ARROW_FOLLOWER_CAMERA);
    VirtualCamera& camera = AddFollowCamera(node, settings, settings.Priority);
    camera.SetFollow(_holder);
    camera.SetLookAt(_holder);
  }

  // -- the level's interface (tag "UI"): the heads-up display, then the won and lost popups over it;
  // the flow opens the popups, so the Gameplay holds them --
  void BuildInterface() {
    Node& ui = CreateHudCanvas(_scene, "UI", hud::LEVEL_HUD_SORT_ORDER);
    ui.SetTag(Tags::UI);
    BuildLevelHud(ui);
    BuildHints(ui);
    Gameplay* gameplay = _spawner->GetNode().GetComponent<Gameplay>();
    WinPopupRenderer& win = BuildWinPopup(ui);
    LosePopupRenderer& lose = BuildLosePopup(ui, gameplay);
    if (gameplay) {
      gameplay->WinPopupRenderer = &win;
      gameplay->LosePopupRenderer = &lose;
    }
  }

  // The two finger hints, low in the middle where the swarm is steered, under the popups. Neither
  // takes taps: presses go through to the run. The first swings until the first press; the spread
  // hint waits, inactive, until the standard end shows it.
  static void BuildHints(Node& ui) {
    Node& first = HintNode(ui, "TutorialView");
    first.AddComponent<TutorialView>().Finger = &HintFinger(first);
    Node& spread = HintNode(ui, "SpreadTutorialView");
    spread.SetActive(false);
    spread.AddComponent<SpreadTutorialView>().Finger = &HintFinger(spread);
  }

  static Node& HintNode(Node& ui, const char* name) {
    Node& node = popup_parts::PinnedAt(ui, name, Vec2(0.5f, 0.0f), Vec2(0.0f, HINT_HEIGHT),
                                       Vec2(2.0f * FINGER_SWING + 200.0f, 200.0f));
    Node& track = popup_parts::Pinned(node, "Track", Vec2(0.0f, 40.0f), Vec2(2.0f * FINGER_SWING + 60.0f, 26.0f));
    UiImage& line = track.AddComponent<UiImage>(Picture::Panel, Vec4(HINT_TRACK.Color, HINT_TRACK.Opacity));
    line.RaycastTarget = false;
    return node;
  }

  static UiImage& HintFinger(Node& hint) {
    Node& node = popup_parts::Pinned(hint, "Finger", Vec2(0.0f), Vec2(FINGER_SIZE));
    UiImage& finger = node.AddComponent<UiImage>(Picture::Finger);
    finger.RaycastTarget = false;
    return finger;
  }

  // -- the level ends: both rigs in every level, built inactive; the flow activates the one it uses --
  void BuildLevelEnds() {
    // Both rigs start where the finish track ends, looking the way it runs there (level).
    const Spline& finishTrack = TrackOf(_level.FinishLine.Track);
    _endOrigin = finishTrack.EvaluatePosition(1.0);
    Vec3 forward = finishTrack.EvaluateDirection(1.0);
    forward.y = 0.0f;
    forward = glm::length(forward) > 1e-4f ? glm::normalize(forward) : Vec3(0.0f, 0.0f, 1.0f);
    _endForward = forward;
    Gameplay& gameplay = *_spawner->GetNode().GetComponent<Gameplay>();  // BuildGameplay put it there
    for (const LevelEnd& end : LEVEL_ENDS) end.Build(_scene, _level, _endOrigin, _endForward, gameplay);
    if (!gameplay.GatesNavigator) gameplay.GatesNavigator = _navigator;
  }

  Scene& _scene;
  const LevelFile& _level;
  std::vector<Spline*> _splines;
  ArrowSpawner* _spawner = nullptr;
  GatesNavigator* _navigator = nullptr;
  FinishLine* _finishLine = nullptr;
  Node* _holder = nullptr;
  Vec3 _endOrigin{0.0f};
  Vec3 _endForward{0.0f, 0.0f, 1.0f};
};

}  // namespace

bool BuildLevelFromFile(Scene& scene, const LevelFile& level, const std::string& fileName) {
  const std::vector<LevelProblem> problems = ValidateLevel(level);
  if (!problems.empty()) {
    for (const LevelProblem& problem : problems) Log::Error(FormatProblem(fileName, problem));
    Log::Error(fileName, ": not built, ", problems.size(), " problem(s) above");
    return false;
  }
  Builder(scene, level).Build();
  return true;
}

bool BuildLevelScene(Scene& scene, int32_t level) {
  const std::optional<LevelFile> file = LoadLevel(level);
  if (!file) {
    Log::Error(LevelFileName(level), ": not built; fix the problems above");
    return false;
  }
  return BuildLevelFromFile(scene, *file, LevelFileName(level));
}

}  // namespace quiver
