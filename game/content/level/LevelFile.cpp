#include "game/content/level/LevelFile.h"

#include "game/content/level/ends/LevelEnds.h"

namespace quiver {
namespace {

// Reads the optional member `name` into value and says whether the file gave it (value keeps its
// default otherwise).
template <class T>
bool FieldIfGiven(JsonReader& reader, const char* name, T& value) {
  const bool given = reader.Has(name);
  reader.Field(name, value);
  return given;
}

}  // namespace

void LevelTrack::Read(JsonReader& reader) {
  reader.Field("name", Name);
  reader.Field("points", Points);
  reader.Field("width", Width);
}

void LevelJunctionConnection::Read(JsonReader& reader) {
  reader.Field("track", Track);
  HasPoint = FieldIfGiven(reader, "point", Point);
}

void LevelJunction::Read(JsonReader& reader) {
  reader.Field("name", Name);
  reader.Field("connections", Connections);
}

void LevelAnalyzerZone::Read(JsonReader& reader) {
  reader.Field("track", Track);
  HasFrom = FieldIfGiven(reader, "from", From);
  HasTo = FieldIfGiven(reader, "to", To);
}

void LevelMovingGate::Read(JsonReader& reader) { HasDuration = FieldIfGiven(reader, "duration", Duration); }

void LevelGate::Read(JsonReader& reader) {
  Present = true;
  reader.Field("op", Op);
  HasAmount = FieldIfGiven(reader, "amount", Amount);
  HasX = FieldIfGiven(reader, "x", X);
  HasWidth = FieldIfGiven(reader, "width", Width);
  Moving = FieldIfGiven(reader, "moving", Move);
}

void LevelGateRow::Read(JsonReader& reader) {
  reader.Field("track", Track);
  HasAt = FieldIfGiven(reader, "at", At);
  reader.Field("left", Left);
  reader.Field("middle", Middle);
  reader.Field("right", Right);
}

void LevelEnemy::Read(JsonReader& reader) {
  reader.Field("kind", Kind);
  reader.Field("track", Track);
  HasAt = FieldIfGiven(reader, "at", At);
  reader.Field("x", X);
  reader.Field("paysCoins", PaysCoins);
}

void LevelRider::Read(JsonReader& reader) {
  reader.Field("kind", Kind);
  reader.Field("track", Track);
  HasAt = FieldIfGiven(reader, "at", At);
  reader.Field("x", X);
  reader.Field("speed", Speed);
  reader.Field("direction", Direction);
  reader.Field("paysCoins", PaysCoins);
}

void LevelWalkTarget::Read(JsonReader& reader) {
  HasAt = FieldIfGiven(reader, "at", At);
  reader.Field("x", X);
}

void LevelWalker::Read(JsonReader& reader) {
  reader.Field("kind", Kind);
  reader.Field("track", Track);
  HasAt = FieldIfGiven(reader, "at", At);
  reader.Field("x", X);
  HasTarget = FieldIfGiven(reader, "target", Target);
  reader.Field("speed", Speed);
  reader.Field("paysCoins", PaysCoins);
}

void LevelFinishLine::Read(JsonReader& reader) {
  reader.Field("track", Track);
  HasAt = FieldIfGiven(reader, "at", At);
}

void LevelArrowPool::Read(JsonReader& reader) {
  reader.Field("pool", Pool);
  reader.Field("active", Active);
  reader.Field("spacing", Spacing);
  reader.Field("height", Height);
}

void LevelSteering::Read(JsonReader& reader) { reader.Field("curve", Curve); }

void LevelCamera::Read(JsonReader& reader) {
  reader.Field("priority", Priority);
  reader.Field("shoulderOffset", ShoulderOffset);
  reader.Field("distance", Distance);
  reader.Field("trackedOffset", TrackedOffset);
  reader.Field("fieldOfView", FieldOfView);
  reader.Field("damping", Damping);
}

void LevelEndCamera::Read(JsonReader& reader) {
  reader.Field("position", Position);
  reader.Field("lookAt", LookAt);
  reader.Field("fieldOfView", FieldOfView);
}

void LevelFile::Read(JsonReader& reader) {
  reader.Field("format", Format);
  reader.Field("name", Name);
  reader.Field("startTrack", StartTrack);
  reader.Field("tracks", Tracks);
  reader.Field("junctions", Junctions);
  reader.Field("analyzerZones", AnalyzerZones);
  reader.Field("gates", Gates);
  reader.Field("enemies", Enemies);
  reader.Field("riders", Riders);
  reader.Field("walkers", Walkers);
  HasFinishLine = FieldIfGiven(reader, "finishLine", FinishLine);
  reader.Field("arrows", Arrows);
  reader.Field("steering", Steering);
  reader.Field("camera", Camera);
  for (const LevelEnd& end : LEVEL_ENDS) end.Read(reader, *this);
}

}  // namespace quiver
