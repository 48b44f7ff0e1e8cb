/*
 * Poses one target node from the clip of the current named state. Play finds the state and its
 * target, captures the rest pose if none is held and applies the first pose; Update then advances
 * the elapsed time and passes it on to Apply as a fraction of the duration. The state is
 * remembered by name and the target as a NodeRef, and both are looked up again when needed, so no
 * raw pointer is kept between frames.
 */
#include "engine/anim/AnimationController.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/scene/Node.h"
#include "engine/scene/World.h"

namespace quiver {

namespace {

// "Level_3/Track/Enemy_2": enough to find the object in a level.
std::string PathOf(const Node& node) {
  std::string path = node.Name();
  for (const Node* p = node.Parent(); p; p = p->Parent()) path = p->Name() + "/" + path;
  return path;
}

}  // namespace

const AnimationController::State* AnimationController::FindState(std::string_view name) const {
  for (const State& state : _states) {
    if (state.Name == name) return &state;
  }
  return nullptr;
}

void AnimationController::AddState(std::string name, AnimationClip clip) {
  State* state = FindState(name);
  if (!state) {
    state = &_states.emplace_back();
    state->Name = std::move(name);
  }
  state->Clip = std::move(clip);
  // The new clip may animate another node, so the next Play captures the rest pose afresh.
  state->HasRest = false;
}

bool AnimationController::HasState(std::string_view name) const { return FindState(name) != nullptr; }

void AnimationController::Play(std::string_view name) {
  State* found = FindState(name);
  if (!found) {
    Log::Warning("Animation state \"", name, "\" not found on node \"", PathOf(GetNode()),
                 "\": add it to the node's AnimationController or play a state it has");
    return;
  }
  State& state = *found;
  // Set before the target is looked up: even a Play that fails on its target keeps Start from
  // playing EntryState.
  _playedAny = true;
  _current = state.Name;
  _elapsed = 0.0f;
  Node* target = ResolveTarget(state);
  if (!target) {
    Log::Warning("Animation state \"", name, "\" on node \"", PathOf(GetNode()), "\" animates \"",
                 state.Clip.TargetPath, "\", which is not below the node: fix the clip's TargetPath");
    _playing = false;
    return;
  }
  _target = target->Ref();
  // Must come before the first Apply, which already changes the node. Later plays reuse it: a
  // pulse restarted at scale 1.2 still swells from 1.0.
  if (!state.HasRest) {
    state.Rest = LocalPose::Of(*target);
    state.HasRest = true;
  }
  _playing = true;
  if (state.Clip.Duration <= 0.0f && !state.Clip.Loop) {
    Apply(state, 1.0f);
    // Cleared before the event, so a listener that calls Play from its handler is not stopped
    // again on return.
    _playing = false;
    OnStateFinished.Raise(_current);
    return;
  }
  Apply(state, 0.0f);
}

void AnimationController::Stop() { _playing = false; }

float AnimationController::NormalizedTime() const {
  const State* state = FindState(_current);
  if (!state) return 0.0f;
  const AnimationClip& clip = state->Clip;
  if (clip.Duration <= 0.0f) return 1.0f;
  const float t = _elapsed / clip.Duration;
  // Update has already wrapped a loop's elapsed time, so only a one-shot needs the cap.
  return clip.Loop ? t : std::min(t, 1.0f);
}

void AnimationController::Start() {
  if (!_playedAny && !EntryState.empty()) Play(EntryState);
}

void AnimationController::Update() {
  if (!_playing) return;
  State* found = FindState(_current);
  if (!found) {
    _playing = false;
    return;
  }
  State& state = *found;
  const Time& time = GetTime();
  _elapsed += UnscaledTime ? time.UnscaledDeltaTime : time.DeltaTime;
  const float duration = state.Clip.Duration;
  if (state.Clip.Loop) {
    if (duration <= 0.0f) return;
    // With a duration of 2 s, 2.1 s becomes 0.1 s and the pose is sampled at t = 0.05.
    _elapsed = std::fmod(_elapsed, duration);  // stays small: no drift over a long level
    Apply(state, _elapsed / duration);
    return;
  }
  if (duration > 0.0f && _elapsed < duration) {
    Apply(state, _elapsed / duration);
    return;
  }
  // The last step usually overshoots (0.65 s into a 0.6 s clip), so the end pose is applied at
  // exactly 1.
  Apply(state, 1.0f);
  _playing = false;
  OnStateFinished.Raise(_current);
}

Node* AnimationController::ResolveTarget(const State& state) {
  if (state.Clip.TargetPath.empty()) return &GetNode();
  return GetNode().Find(state.Clip.TargetPath);
}

void AnimationController::Apply(State& state, float t) {
  Node* target = GetWorld().Resolve(_target);
  if (!target) {
    _playing = false;  // the animated part was destroyed: nothing left to pose
    return;
  }
  if (state.Clip.Sample) state.Clip.Sample(*target, state.Rest, t);
}

}  // namespace quiver
