/*
 * Turns the mover's side into a connection number each frame and spends that number when the
 * follower reports a junction. Update and SetBruteLeftRight both write leftOrRight, with bruteSet
 * deciding whether Update may, and the junction handler only reads it. Awake has to find the
 * follower before OnEnable runs, since OnEnable subscribes only if there is one.
 */
#include "game/run/JunctionSwitcher.h"

#include "engine/core/Log.h"
#include "engine/scene/Node.h"
#include "engine/scene/World.h"
#include "engine/spline/Spline.h"
#include "engine/spline/SplineFollower.h"
#include "engine/spline/SplineJunction.h"
#include "game/base/SceneTags.h"

namespace quiver {

JunctionSwitcher* JunctionSwitcher::Instance = nullptr;

void JunctionSwitcher::Awake() {
  Instance = this;
  leftRightMover = GetWorld().FindWithTag(Tags::LEFT_RIGHT_MOVER);
  if (leftRightMover) {
    splineFollower = leftRightMover->GetComponentInParent<SplineFollower>(true);
    if (splineFollower) _followerNode = splineFollower->GetNode().Ref();
  }
  if (!splineFollower) {
    Log::Error(
        "JunctionSwitcher: no SplineFollower on the object tagged \"LeftRightMover\" or above it; forks "
        "will not switch the swarm");
  }
  leftOrRight = RIGHT_PATH;
}

void JunctionSwitcher::OnEnable() {
  if (splineFollower) splineFollower->OnJunctionPassed.Subscribe(this, &JunctionSwitcher::HandleJunctionPassed);
}

void JunctionSwitcher::OnDisable() {
  // The follower is held as a raw pointer, so its node is resolved first and the pointer is used
  // only while that node exists and is not being destroyed.
  Node* node = GetWorld().Resolve(_followerNode);
  if (splineFollower && node && !node->IsDestroying()) {
    splineFollower->OnJunctionPassed.Unsubscribe(this, &JunctionSwitcher::HandleJunctionPassed);
  }
}

void JunctionSwitcher::OnDestroy() {
  // A newer switcher may have taken Instance in its own Awake, and that one must stay reachable.
  if (Instance == this) Instance = nullptr;
}

void JunctionSwitcher::Update() {
  if (bruteSet || !leftRightMover) return;
  const float x = leftRightMover->LocalPosition().x;
  if (x > 0.0f) {
    leftOrRight = RIGHT_PATH;
  } else if (x < 0.0f) {
    leftOrRight = LEFT_PATH;
  }
}

void JunctionSwitcher::SetBruteLeftRight(bool settingUp) {
  // Path 1 is set when settingUp is false too; the next Update replaces it unless x is exactly 0
  // or there is no mover.
  leftOrRight = LEFT_PATH;
  bruteSet = settingUp;
  Log::Info("Setting path number ", settingUp ? "True" : "False", " ");
}

void JunctionSwitcher::HandleJunctionPassed(const std::vector<JunctionPass>& passed) {
  if (passed.empty() || !passed.front().Junction || !splineFollower) return;
  const JunctionPass& pass = passed.front();
  SplineJunction& junction = *pass.Junction;
  Log::Info(junction.GetNode().Name(), " at point ", pass.PointIndex);

  Spline* current = splineFollower->GetSpline();
  if (!current || current->PointCount() < 2) return;
  const JunctionConnection next = junction.Connection(leftOrRight);
  if (!next.Track || next.Track->PointCount() < 2) {
    Log::Error("JunctionSwitcher: fork \"", junction.GetNode().Name(), "\" has no track on connection ", leftOrRight,
               "; the swarm stays on its track (forks need connections 0, 1 left and 2 right)");
    return;
  }

  // Point percents in single precision, as the tracks are authored.
  const auto nodePercent =
      static_cast<double>(static_cast<float>(pass.PointIndex) / static_cast<float>(current->PointCount() - 1));
  const double pastNode = current->CalculateLength(nodePercent, splineFollower->Percent());
  const auto entryPercent =
      static_cast<double>(static_cast<float>(next.PointIndex) / static_cast<float>(next.Track->PointCount() - 1));
  // The distance past the fork carries over as a length, not a percent, because the same percent
  // covers different distances on tracks of different length.
  const double target = next.Track->Travel(entryPercent, pastNode, splineFollower->Direction);
  splineFollower->SetSpline(next.Track, target);
}

}  // namespace quiver
