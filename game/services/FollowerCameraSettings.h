#pragma once
// Where the camera that follows the swarm sits (key "ArrowFollowerCamera"): offsets from the
// followed swarm in its own frame, and the distance behind the shoulder point.

#include "engine/core/Math.h"
#include "engine/json/JsonReader.h"
#include "game/services/JsonVec3.h"

namespace quiver {

struct FollowerCameraSettings {
  Vec3 ShoulderOffset{0.0f, 4.08f, -0.14f};
  Vec3 TrackerOffset{0.0f, 1.0f, 7.0f};
  float CameraDistance = 5.0f;

  void Read(JsonReader& reader) {
    ReadVec3Field(reader, "ShoulderOffset", ShoulderOffset);
    ReadVec3Field(reader, "TrackerOffset", TrackerOffset);
    reader.Field("CameraDistance", CameraDistance);
  }
  friend bool operator==(const FollowerCameraSettings&, const FollowerCameraSettings&) = default;
};

}  // namespace quiver
