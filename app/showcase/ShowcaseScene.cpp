/*
 * Builds the showcase's scene under one root node and moves its swarm each frame. TrackCentreX is
 * shared by the road, the gate rows, the enemy and the swarm, so all of them keep to the same
 * bend. While it runs, SwarmSteering turns drags and time into the swarm node's position, ArrowBob
 * moves each arrow relative to that node, and ShowcaseCamera derives its view from the node's
 * position and sideways offset. The offset is read from the preferences at start and written back
 * on quit.
 */
#include "app/showcase/ShowcaseScene.h"
#include "app/showcase/ShowcaseInterface.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/graphics/Environment.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/graphics/TrackRibbon.h"
#include "engine/input/Input.h"
#include "engine/ui/TextLabel.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/scene/Node.h"

namespace quiver::showcase {
namespace {

constexpr float EDGE_MARGIN = 0.7f;  // the swarm's half width: it stays this far inside the edges
const Vec3 RED_GLASS(1.00f, 0.16f, 0.16f);
const Vec3 BLUE_GLASS(0.16f, 0.42f, 1.00f);

struct GateRow {
  const char* Left;   // reducing (red)
  const char* Right;  // growing (blue)
};
// The signs are UTF-8 bytes, and the digit after each is a separate literal because a hex escape
// takes in every hex digit that follows it: joined, B7 and 2 would be read as one escape.
constexpr GateRow GATE_ROWS[] = {{"-3", "+5"},
                                 {"\xC3\xB7"
                                  "2",
                                  "\xC3\x97"
                                  "2"},
                                 {"-10", "+8"},
                                 {"\xC3\xB7"
                                  "3",
                                  "\xC3\x97"
                                  "3"}};

// Arrows packed in a disc, nearest the centre first, so any count makes a round swarm.
Vec3 FormationSlot(int i) {
  // The radius grows with the square root of the index, which keeps the density even: slot 4 lies
  // at 0.4, slot 16 at 0.8. The golden angle between neighbours stops them lining up in spokes,
  // and the factor 1.4 stretches the disc along the track.
  if (i == 0) return Vec3(0.0f);
  const float golden = 2.39996323f;
  const float r = 0.2f * std::sqrt(static_cast<float>(i));
  const float a = golden * static_cast<float>(i);
  return Vec3(r * std::cos(a), 0.12f * std::sin(1.7f * static_cast<float>(i)), r * std::sin(a) * 1.4f);
}

void AddGate(World& world, Node& row, float x, const char* label, bool growing) {
  Node& gate = world.CreateNode(growing ? "GrowGate" : "ReduceGate", &row);
  gate.SetLocalPosition(Vec3(x, 1.2f, 0.0f));
  gate.SetLocalScale(Vec3(2.7f, 2.4f, 0.15f));
  gate.AddComponent<MeshRenderer>(MeshKind::Box, Material{growing ? BLUE_GLASS : RED_GLASS, 0.5f, true});
  gate.AddComponent<ShowcaseGate>(label, growing);
  // The sign and operand float in front of the glass, facing the camera.
  Node& text = world.CreateNode("Label", &row);
  // The label and the bar hang under the row, not the gate, so the gate's uneven scale does not
  // distort them. Negative z is the side the swarm and camera come from.
  text.SetLocalPosition(Vec3(x, 1.4f, -0.2f));
  text.AddComponent<TextLabel>(label, 0.9f);
  // A bar across the top of each gate.
  Node& bar = world.CreateNode("Bar", &row);
  bar.SetLocalPosition(Vec3(x, 2.5f, 0.0f));
  bar.SetLocalScale(Vec3(2.8f, 0.18f, 0.25f));
  bar.AddComponent<MeshRenderer>(MeshKind::Box, Material{growing ? Vec3(0.3f, 0.5f, 1.0f) : Vec3(1.0f, 0.35f, 0.3f)});
}

void BuildGateRow(World& world, Node& parent, float z, const GateRow& labels) {
  Node& row = world.CreateNode("GateRow", &parent);
  row.SetLocalPosition(Vec3(TrackCentreX(z), 0.0f, z));
  AddGate(world, row, -1.4f, labels.Left, false);
  AddGate(world, row, 1.4f, labels.Right, true);
  for (const float x : {-2.85f, 0.0f, 2.85f}) {
    Node& post = world.CreateNode("Post", &row);
    post.SetLocalPosition(Vec3(x, 1.3f, 0.0f));
    post.SetLocalScale(Vec3(0.2f, 1.3f, 0.2f));
    post.AddComponent<MeshRenderer>(MeshKind::Cylinder, Material{Vec3(0.95f, 0.95f, 0.98f)});
  }
}

void BuildEnemy(World& world, Node& parent, int stuckArrows) {
  Node& enemy = world.CreateNode("Enemy", &parent);
  enemy.SetLocalPosition(Vec3(TrackCentreX(ENEMY_Z), 1.6f, ENEMY_Z));
  Node& body = world.CreateNode("Body", &enemy);
  body.SetLocalScale(Vec3(1.4f, 0.8f, 1.4f));
  auto& bodyRenderer = body.AddComponent<MeshRenderer>(MeshKind::Capsule, Material{Vec3(0.55f, 0.25f, 0.75f)});
  bodyRenderer.CastsShadow = true;
  bodyRenderer.ShadowRadius = 1.2f;
  Node& head = world.CreateNode("Head", &enemy);
  head.SetLocalPosition(Vec3(0.0f, 1.45f, 0.0f));
  head.SetLocalScale(Vec3(0.9f));
  head.AddComponent<MeshRenderer>(MeshKind::Sphere, Material{Vec3(0.65f, 0.35f, 0.85f)});
  // Arrows that already hit it, stuck in its front half, pointing inwards. A private source: the
  // look of the scene must not depend on what else drew from the shared one.
  Random random(0x51ull);
  for (int i = 0; i < stuckArrows; ++i) {
    // Subtracting a quarter turn centres the spread on -z, where the swarm comes from. Each arrow
    // takes two draws, angle then height; another draw or a changed order would alter the picture.
    const float a = random.Range(-2.2f, 2.2f) - 0.5f * 3.14159265f;
    const float y = random.Range(-0.9f, 1.0f);
    const Vec3 out(std::cos(a), 0.25f * y, std::sin(a));
    Node& arrow = world.CreateNode("StuckArrow", &enemy);
    // For a drawn angle of 0 and y = 0.8, out is (0, 0.2, -1) and the arrow sits at (0, 0.86,
    // -1.05), pointing back along +z.
    arrow.SetLocalPosition(Vec3(out.x * 0.75f, y, out.z * 0.75f) + out * 0.3f);
    arrow.SetLocalRotation(LookRotation(-out));
    arrow.AddComponent<MeshRenderer>(MeshKind::Arrow);
  }
}

}  // namespace

// One full bend takes about 151 m (24 times two pi) and strays at most 1.2 m to either side.
float TrackCentreX(float z) { return 1.2f * std::sin(z / 24.0f); }

// [SECTION] the swarm

void SwarmSteering::SetOffset(float metres) {
  // Half of the 6 m track less the 0.7 m margin leaves 2.3 m each way, so a request for 5 m ends
  // at 2.3.
  const float limit = 0.5f * TRACK_WIDTH - EDGE_MARGIN;
  _offset = std::clamp(metres, -limit, limit);
  Place();
}

void SwarmSteering::Start() {
  if (_preferences && _preferences->HasKey(OFFSET_KEY)) {
    // The stored value is whole millimetres, so 1250 becomes 1.25 m. Going through SetOffset
    // clamps a stored value that lies off the track.
    SetOffset(static_cast<float>(_preferences->GetInt(OFFSET_KEY)) / 1000.0f);
    Log::Info("Showcase: the swarm is back where it was left (", _offset, " m)");
  }
  // SetDistanceAlong only records z, so without a stored offset this call is what puts the node in
  // its starting place.
  Place();
}

void SwarmSteering::Update() {
  Input& input = GetWorld().GetSystem<Input>();
  if (input.GetPointerDown()) _dragMoved = false;
  // The frame a finger lands, the pointer jumps there from wherever it was: no drag yet.
  if ((input.GetPointerHeld() || input.GetPointerUp()) && !input.GetPointerDown()) {
    // A drag across the whole screen carries the swarm across the whole track.
    const float metresPerPixel = TRACK_WIDTH / std::max(input.ScreenSize().x, 1.0f);
    // On a screen 1200 pixels wide, a move of 100 pixels gives 0.5 m. The frame of release is
    // included so the finger's last movement is not lost.
    const float dx = input.PointerDelta().x * metresPerPixel;
    if (dx != 0.0f) {
      SetOffset(_offset + dx);
      // Counted once per press, at its first sideways movement, so a plain tap adds nothing.
      if (!_dragMoved) ++_drags;
      _dragMoved = true;
    }
  }
  if (_moving) {
    _z += SWARM_SPEED * GetTime().DeltaTime;
    // The swarm turns back at 148 m, short of the enemy, and keeps its sideways offset.
    if (_z > ENEMY_Z - 4.0f) _z = 2.0f;
  }
  Place();
}

void SwarmSteering::Place() { GetNode().SetLocalPosition(Vec3(TrackCentreX(_z) + _offset, 0.0f, _z)); }

void SwarmSteering::OnApplicationQuit() {
  if (!_preferences) return;
  // Rounding rather than truncating keeps the restored offset within about half a millimetre of
  // the one left.
  _preferences->SetInt(OFFSET_KEY, static_cast<int32_t>(std::lround(_offset * 1000.0f)));
}

void SwarmSteering::OnApplicationPause(bool paused) { Log::Info(paused ? "Showcase: paused" : "Showcase: resumed"); }

// Makes each arrow bob on its own beat, so the swarm looks alive even when it holds still.
class ArrowBob : public Component {
 public:
  ArrowBob(Vec3 slot, float phase) : _slot(slot), _phase(phase) {}
  void Update() override {
    const float t = static_cast<float>(GetTime().GameTime) * 3.0f + _phase;
    // The whole local position is rewritten from the slot each frame, so the bobbing cannot
    // accumulate, and a position set elsewhere would be overwritten.
    GetNode().SetLocalPosition(_slot + Vec3(0.0f, SWARM_HEIGHT + 0.06f * std::sin(t), 0.0f));
  }

 private:
  Vec3 _slot;
  float _phase;
};

// [SECTION] the camera

CameraState ShowcaseCamera::For(Vec3 swarm, float offset) {
  CameraState state;
  // Behind and above the swarm, following only half of its sideways slide so the track stays framed.
  state.Position = Vec3(swarm.x - 0.5f * offset, 6.0f, swarm.z - 8.0f);
  // With the centre line at 0 and an offset of 2, the camera sits at x = 1 and looks at x = 1.4,
  // turning slightly towards the swarm.
  const Vec3 target(swarm.x - 0.3f * offset, 0.0f, swarm.z + 6.0f);
  state.Rotation = LookRotation(target - state.Position);
  state.FieldOfView = 60.0f;
  state.NearClip = 0.3f;
  state.FarClip = 300.0f;
  return state;
}

void ShowcaseCamera::LateUpdate() {
  // The steering must be on this same node; without it the offset counts as 0 and the camera
  // follows the full sideways movement.
  const auto* swarm = GetNode().GetComponent<SwarmSteering>();
  _state = For(GetNode().Position(), swarm ? swarm->Offset() : 0.0f);
}

// [SECTION] building

void BuildShowcase(World& world, Node& root, const ShowcaseOptions& options) {
  EnvironmentSettings look;
  look.FogStart = 45.0f;
  look.FogEnd = 150.0f;
  root.AddComponent<Environment>(look);

  Node& track = world.CreateNode("Track", &root);
  std::vector<Vec3> centre;
  // The road begins at -20 so that it also lies beneath the camera, which is 8 m behind the swarm
  // and so at -6 when a lap restarts at 2.
  for (float z = -20.0f; z <= TRACK_LENGTH; z += 2.0f) centre.push_back(Vec3(TrackCentreX(z), 0.0f, z));
  TrackRibbonStyle style;
  style.Width = TRACK_WIDTH;
  track.AddComponent<MeshRenderer>(std::make_shared<MeshData>(BuildTrackRibbon(centre, style)));

  Node& gates = world.CreateNode("Gates", &root);
  int row = 0;
  // This gives rows at 25, 55, 85 and 115; the next, at 145, would be too near the enemy. The
  // modulo repeats the labels if the spacing ever yields more rows than there are entries.
  for (float z = FIRST_GATE_Z; z < ENEMY_Z - 10.0f; z += GATE_SPACING, ++row) {
    BuildGateRow(world, gates, z, GATE_ROWS[static_cast<size_t>(row) % std::size(GATE_ROWS)]);
  }
  BuildEnemy(world, root, options.StuckArrowCount);

  Node& swarm = world.CreateNode("ArrowHolder", &root);
  swarm.SetTag("ArrowHolder");
  // The steering keeps the bare preferences pointer and uses it again on quit, so the store must
  // live until then.
  auto& steering = swarm.AddComponent<SwarmSteering>(options.Moving, options.Preferences);
  steering.SetDistanceAlong(options.StartZ);
  swarm.AddComponent<ShowcaseCamera>();
  for (int i = 0; i < options.ArrowCount; ++i) {
    Node& arrow = world.CreateNode("Arrow", &swarm);
    const Vec3 slot = FormationSlot(i);
    // The same resting place that ArrowBob works from, so an arrow is in formation before its
    // first update.
    arrow.SetLocalPosition(slot + Vec3(0.0f, SWARM_HEIGHT, 0.0f));
    arrow.SetLocalScale(Vec3(1.3f));
    auto& renderer = arrow.AddComponent<MeshRenderer>(MeshKind::Arrow);
    renderer.CastsShadow = true;
    renderer.ShadowRadius = 0.22f;
    arrow.AddComponent<ArrowBob>(slot, 0.7f * static_cast<float>(i));
  }

  Node& ui = world.CreateNode("UI", &root);
  ui.SetTag("UI");
  if (options.BuildInterface) {
    options.BuildInterface(world, ui);
  } else {
    BuildShowcaseInterface(world, ui);
  }
}

}  // namespace quiver::showcase
