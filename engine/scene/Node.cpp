#include "engine/scene/Node.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstring>

#include <glm/gtc/type_ptr.hpp>

#include "engine/core/Log.h"
#include "engine/scene/Scene.h"
#include "engine/scene/World.h"

namespace quiver {

namespace {

// The sign bit of each coordinate once -0 is taken as +0.
uint8_t SignsOf(Vec3 p) {
  return static_cast<uint8_t>((std::signbit(p.x + 0.0f) ? 1 : 0) | (std::signbit(p.y + 0.0f) ? 2 : 0) |
                              (std::signbit(p.z + 0.0f) ? 4 : 0));
}

bool IsFinite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// parent * local as the maths library forms it, column by column with the same sums in the same
// order (so the same bits), but inline: every moving arrow needs one per frame.
Mat4 Product(const Mat4& a, const Mat4& b) {
  Mat4 r;
  for (int c = 0; c < 4; ++c) r[c] = a[0] * b[c][0] + a[1] * b[c][1] + a[2] * b[c][2] + a[3] * b[c][3];
  return r;
}

}  // namespace

Node::Node(World& world, Scene* scene, std::string name) : _world(&world), _scene(scene), _name(std::move(name)) {}

Node::~Node() = default;

bool Node::ActiveInHierarchy() const {
  // Kept while the tree keeps its shape: every change of an active flag or a parent moves the stamp.
  const uint64_t stamp = _world->StructureStamp();
  if (_activeStamp == stamp) return _activeInHierarchy;
  bool active = true;
  for (const Node* n = this; n && active; n = n->_parent) active = n->_activeSelf;
  _activeStamp = stamp;
  _activeInHierarchy = active;
  return active;
}

void Node::SetTag(std::string tag) {
  _tag = std::move(tag);
  _world->NoteStructureChange();  // look-ups by tag are kept while the tree keeps its shape
}

void Node::SetActive(bool active) {
  if (_activeSelf == active) return;
  _activeSelf = active;
  _world->NoteStructureChange();
  if (!_world->Building()) _world->ApplyActivation(*this);
}

void Node::Destroy() { _world->ScheduleDestroy(*this); }

Node* Node::Parent() const { return (_parent && !_parent->_isSceneRoot) ? _parent : nullptr; }

int Node::SiblingIndex() const {
  if (!_parent) return 0;
  const auto& siblings = _parent->_children;
  for (size_t i = 0; i < siblings.size(); ++i) {
    if (siblings[i].get() == this) return static_cast<int>(i);
  }
  return 0;
}

Node& Node::CreateChild(std::string name) { return _world->CreateNode(std::move(name), this); }
Node& Node::CreateChild(const char* name) { return CreateChild(std::string(name)); }
void Node::SetTag(const char* tag) { SetTag(std::string(tag)); }

bool Node::IsDescendantOf(const Node& ancestor) const {
  for (const Node* n = _parent; n; n = n->_parent) {
    if (n == &ancestor) return true;
  }
  return false;
}

void Node::SetParent(Node* parent, bool worldPositionStays) {
  Node* target = parent;
  if (!target) target = _scene ? &_scene->Root() : &_world->Limbo();
  if (target == _parent) return;
  if (target == this || target->IsDescendantOf(*this)) {
    Log::Error("SetParent: \"", _name, "\" cannot become a child of itself or of its own descendant \"", target->_name,
               "\"");
    return;
  }
  const Vec3 worldPosition = Position();
  const Quat worldRotation = Rotation();
  const Vec3 worldScale = LossyScale();

  std::unique_ptr<Node> self = DetachFromParent();
  _parent = target;
  target->_children.push_back(std::move(self));
  _world->NoteStructureChange();
  if (target->_scene != _scene) SetSceneRecursive(target->_scene);

  if (worldPositionStays) {
    const Quat parentRotation = target->Rotation();
    const Vec3 parentScale = target->LossyScale();
    const auto safeDiv = [](Vec3 a, Vec3 b) {
      return Vec3(b.x != 0 ? a.x / b.x : 0.0f, b.y != 0 ? a.y / b.y : 0.0f, b.z != 0 ? a.z / b.z : 0.0f);
    };
    _localPosition = target->InverseTransformPoint(worldPosition);
    _localRotation = glm::normalize(glm::inverse(parentRotation) * worldRotation);
    _localScale = safeDiv(worldScale, parentScale);
    _localMatrixDirty = true;
    _localTurnDirty = true;
    ++_placementStamp;
  }
  MarkWorldDirty();
  if (!_world->Building()) _world->ApplyActivation(*this);
}

Node* Node::Find(std::string_view nameOrPath) const {
  if (nameOrPath.find('/') != std::string_view::npos) {
    const Node* current = this;
    size_t start = 0;
    while (current && start <= nameOrPath.size()) {
      const size_t slash = nameOrPath.find('/', start);
      const std::string_view step =
          nameOrPath.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
      const Node* next = nullptr;
      for (const auto& child : current->_children) {
        if (child->_name == step) {
          next = child.get();
          break;
        }
      }
      current = next;
      if (slash == std::string_view::npos) break;
      start = slash + 1;
    }
    return const_cast<Node*>(current == this ? nullptr : current);
  }
  const Node* found = nullptr;
  WalkOutOfLine(true, [&](const Node& n) {
    if (&n != this && n._name == nameOrPath) {
      found = &n;
      return false;
    }
    return true;
  });
  return const_cast<Node*>(found);
}

void Node::SetLocalPosition(Vec3 position) {
  // The same bits again (a follower writing every frame) change nothing: what was worked out from
  // the placement still holds.
  if (std::memcmp(&_localPosition, &position, sizeof(position)) == 0) return;
  _localPosition = position;
  _localMatrixDirty = true;
  ++_placementStamp;
  MarkWorldDirty();
}

void Node::SetLocalCoordinate(int axis, float value) {
  // By address rather than through the vector's own indexing, which picks the coordinate by a switch.
  float& coordinate = glm::value_ptr(_localPosition)[axis];
  // Bits, not values (-0 and +0 differ, as in SetLocalPosition); compared as one word, which the
  // page's size-tuned code would otherwise leave to a memcmp call for every arrow's wiggle.
  if (__builtin_bit_cast(uint32_t, coordinate) == __builtin_bit_cast(uint32_t, value)) return;
  coordinate = value;
  _localMatrixDirty = true;
  ++_placementStamp;
  MarkWorldDirty();
}

void Node::SetLocalRotation(Quat rotation) {
  if (std::memcmp(&_localRotation, &rotation, sizeof(rotation)) == 0) return;
  _localRotation = rotation;
  _localMatrixDirty = true;
  _localTurnDirty = true;
  ++_placementStamp;
  MarkWorldDirty();
}

void Node::SetLocalScale(Vec3 scale) {
  if (std::memcmp(&_localScale, &scale, sizeof(scale)) == 0) return;
  _localScale = scale;
  _localMatrixDirty = true;
  _localTurnDirty = true;
  ++_placementStamp;
  MarkWorldDirty();
}

Quat Node::Rotation() const {
  Quat rotation = _localRotation;
  for (const Node* n = _parent; n; n = n->_parent) rotation = n->_localRotation * rotation;
  return rotation;
}

Vec3 Node::LossyScale() const {
  Vec3 scale = _localScale;
  for (const Node* n = _parent; n; n = n->_parent) scale *= n->_localScale;
  return scale;
}

void Node::SetPosition(Vec3 position) {
  SetLocalPosition(_parent ? _parent->InverseTransformPoint(position) : position);
}

void Node::SetRotation(Quat rotation) {
  SetLocalRotation(_parent ? glm::normalize(glm::inverse(_parent->Rotation()) * rotation) : rotation);
}

void Node::SetPositionAndRotation(Vec3 position, Quat rotation) {
  SetPosition(position);
  SetRotation(rotation);
}

const Mat4& Node::BuildLocalToWorld() const {
  // The local part is kept apart: a swarm riding along moves the parent, not each arrow in it.
  if (_localMatrixDirty) {
    BuildLocalMatrix();
    _localMatrixDirty = false;
  }
  _localToWorld = _parent ? Product(_parent->LocalToWorld(), _localMatrix) : _localMatrix;
  _worldDirty = false;
  ++_worldStamp;
  return _localToWorld;
}

void Node::BuildLocalMatrix() const {
  // translate * rotate * scale, bit for bit. In that product the position reaches the rotation and
  // scale columns only through terms multiplied by an exact zero, which can only give a zero its
  // sign; and the translation column comes out as the position itself (-0 read as +0). So while
  // the rotation and scale stay and every number is finite, a move that keeps each coordinate's
  // sign leaves the first three columns as they are and writes the fourth alone.
  const uint8_t signs = SignsOf(_localPosition);
  if (!_localTurnDirty && signs == _localSigns && IsFinite(_localPosition)) {
    _localMatrix[3] = Vec4(_localPosition.x + 0.0f, _localPosition.y + 0.0f, _localPosition.z + 0.0f, 1.0f);
    return;
  }
  _localMatrix = glm::translate(Mat4(1.0f), _localPosition) * glm::mat4_cast(_localRotation) *
                 glm::scale(Mat4(1.0f), _localScale);
  bool finite = true;  // an overflow or a non-finite number spreads through every column
  for (int c = 0; c < 4; ++c) {
    for (int r = 0; r < 4; ++r) finite = finite && std::isfinite(_localMatrix[c][r]);
  }
  _localTurnDirty = !finite;  // then build in full every time
  _localSigns = signs;
}

void Node::MarkWorldDirty() {
  if (_worldDirty) return;  // its descendants are dirty already
  _worldDirty = true;
  for (auto& child : _children) child->MarkWorldDirty();
}

bool Node::WalkVisiting(bool includeInactive, Visitor visit, void* held) const {
  if (!includeInactive && !ActiveInHierarchy()) return true;
  return WalkVisitingFrom(includeInactive, visit, held);
}

bool Node::WalkVisitingFrom(bool includeInactive, Visitor visit, void* held) const {
  if (!visit(held, *this)) return false;
  for (size_t i = 0; i < _children.size(); ++i) {
    const Node& child = *_children[i];
    if (!includeInactive && !child._activeSelf) continue;
    if (!child.WalkVisitingFrom(includeInactive, visit, held)) return false;
  }
  return true;
}

void Node::Adopt(Component& component, const ComponentType* type, uint8_t noSteps) {
  component._type = type;
  component._noUpdate = (noSteps & NO_UPDATE) != 0;
  component._noLateUpdate = (noSteps & NO_LATE_UPDATE) != 0;
  component._triggerSteps = static_cast<uint8_t>(((noSteps & NO_TRIGGER_ENTER) ? 0 : Component::TRIGGER_ENTER) |
                                                 ((noSteps & NO_TRIGGER_STAY) ? 0 : Component::TRIGGER_STAY) |
                                                 ((noSteps & NO_TRIGGER_EXIT) ? 0 : Component::TRIGGER_EXIT));
  component._node = this;
  _components.push_back(std::unique_ptr<Component>(&component));
  _world->NoteStructureChange();
  _world->RegisterComponent(component);
}

void Node::SetSceneRecursive(Scene* scene) {
  _scene = scene;
  for (auto& child : _children) child->SetSceneRecursive(scene);
}

std::unique_ptr<Node> Node::DetachFromParent() {
  assert(_parent);
  auto& siblings = _parent->_children;
  auto it = std::find_if(siblings.begin(), siblings.end(), [&](const auto& p) { return p.get() == this; });
  assert(it != siblings.end());
  std::unique_ptr<Node> self = std::move(*it);
  siblings.erase(it);
  _parent = nullptr;
  _worldDirty = false;
  MarkWorldDirty();
  return self;
}

}  // namespace quiver
