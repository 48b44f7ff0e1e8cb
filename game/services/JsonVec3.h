#pragma once
// Reads a three-float vector written as a JSON object {"x": .., "y": .., "z": ..}; a missing
// coordinate keeps the value the vector had.

#include "engine/core/Math.h"
#include "engine/json/JsonReader.h"

namespace quiver {

struct JsonVec3 {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;

  static JsonVec3 From(Vec3 v) { return {v.x, v.y, v.z}; }
  [[nodiscard]] Vec3 ToVec3() const { return {x, y, z}; }
  void Read(JsonReader& reader) {
    reader.Field("x", x);
    reader.Field("y", y);
    reader.Field("z", z);
  }
};

// reader.Field(name, vector) for a Vec3 member.
inline void ReadVec3Field(JsonReader& reader, std::string_view name, Vec3& value) {
  JsonVec3 read = JsonVec3::From(value);
  reader.Field(name, read);
  value = read.ToVec3();
}

}  // namespace quiver
