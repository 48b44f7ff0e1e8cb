#pragma once
// AnimationController: plays named states, each an AnimationClip, on its node or a descendant.
//
//   auto& anim = enemy.AddComponent<AnimationController>();
//   anim.AddState("Death", AnimationClips::FallOver());
//   anim.Play("Death");            // at once: the first pose is applied inside the call
//
// One state plays at a time; Play switches at once (no cross-fade) and restarts a state that is
// already playing. Playing a state the controller does not have writes a warning naming the state
// and the node, and changes nothing. Time is game time (UnscaledTime: real time), advanced in the
// controller's Update; a paused game (time scale 0) holds the pose.
//
// A state whose target node is destroyed stops quietly.

#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/core/Event.h"
#include "engine/core/NodeRef.h"
#include "engine/scene/Component.h"

namespace quiver {

class AnimationController : public Component {
 public:
  // Played when the controller starts, unless something was played before. "" plays nothing.
  std::string EntryState;
  bool UnscaledTime = false;

  // A non-looping state reached its end (after its last pose is applied).
  Event<const std::string&> OnStateFinished;

  // Adds a state, or replaces the clip of a state with that name.
  void AddState(std::string name, AnimationClip clip);
  [[nodiscard]] bool HasState(std::string_view name) const;

  void Play(std::string_view name);
  // Stops advancing; the node keeps its current pose.
  void Stop();

  [[nodiscard]] bool IsPlaying() const { return _playing; }
  // The state last played ("" if none), whether it still plays or has finished.
  [[nodiscard]] const std::string& CurrentState() const { return _current; }
  [[nodiscard]] float NormalizedTime() const;

  // -- steps --
  void Start() override;
  void Update() override;

 private:
  struct State {
    std::string Name;
    AnimationClip Clip;
    bool HasRest = false;
    LocalPose Rest;
  };

  // A controller holds a state or two: a scan of the list finds one.
  [[nodiscard]] const State* FindState(std::string_view name) const;
  [[nodiscard]] State* FindState(std::string_view name) {
    return const_cast<State*>(static_cast<const AnimationController*>(this)->FindState(name));
  }
  void Apply(State& state, float t);
  [[nodiscard]] Node* ResolveTarget(const State& state);

  std::vector<State> _states;
  std::string _current;
  float _elapsed = 0.0f;
  bool _playing = false;
  bool _playedAny = false;
  NodeRef _target;
};

}  // namespace quiver
