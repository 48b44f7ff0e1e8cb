#pragma once
// BonusCameraFraming: the bonus run's camera follows the swarm from behind, and a big enemy
// standing off to the side of the bonus track, or a platform's number, could fall off the
// picture's edge. While the run is under way this widens the bonus camera's field of view just
// enough that every standing enemy and every platform number up to LOOK_AHEAD metres ahead is in
// the picture, with a margin, and lets it ease back as they are passed. Only the picture changes.
//
// Steps:
//   Start()        takes the bonus end beside it and its camera's own field of view
//   LateUpdate()   while the bonus camera is the one shown: eases the field of view towards the
//                  narrowest (never below its own) that frames everything ahead

#include <vector>

#include "engine/camera/CameraState.h"
#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace quiver {

class LevelEndBonusWithMultipliers;

class BonusCameraFraming : public Component {
 public:
  static constexpr float LOOK_AHEAD = 40.0f;    // metres
  static constexpr float NEAREST = 2.5f;        // metres: nearer enemies are being passed
  static constexpr float LABEL_NEAREST = 9.0f;  // metres: nearer platform numbers are being ridden over
  static constexpr float MARGIN = 0.86f;        // of the half picture a point may reach
  static constexpr float MAX_FIELD_OF_VIEW = 84.0f;
  static constexpr float EASE_PER_SECOND = 5.0f;

  void Start() override;
  void LateUpdate() override;

  // A point to keep in the picture from Nearest metres ahead out to LOOK_AHEAD.
  struct FramePoint {
    Vec3 At;
    float Nearest = NEAREST;
  };

  // The narrowest vertical field of view (degrees, at least minimum) in which camera sees every
  // point within MARGIN of the picture's edges, for a picture aspect wide by 1 tall. Points nearer
  // than their Nearest or farther than LOOK_AHEAD ahead are left out.
  [[nodiscard]] static float FieldOfViewFraming(const CameraState& camera, float aspect,
                                                const std::vector<FramePoint>& points, float minimum);

  // What must be in the picture now: the top and sides of each standing enemy's box and its
  // hit-point number, and each platform number.
  [[nodiscard]] std::vector<FramePoint> PointsToFrame() const;

 private:
  // PointsToFrame into points (emptied first), so a frame of the run reuses the last one's room.
  void GatherPointsToFrame(std::vector<FramePoint>& points) const;

  std::vector<FramePoint> _points;
  LevelEndBonusWithMultipliers* _bonus = nullptr;
  float _ownFieldOfView = 60.0f;
};

}  // namespace quiver
