#include "game/content/level/LevelFile.h"

namespace quiver {

void LevelTrack::Read(JsonReader& reader) {
  reader.Field("name", Name);
  reader.Field("points", Points);
  reader.Field("width", Width);
}

void LevelJunctionConnection::Read(JsonReader& reader) {
  reader.Field("track", Track);
  HasPoint = reader.Has("point");
  reader.Field("point", Point);
}

void LevelJunction::Read(JsonReader& reader) {
  reader.Field("name", Name);
  reader.Field("connections", Connections);
}

void LevelAnalyzerZone::Read(JsonReader& reader) {
  reader.Field("track", Track);
  HasFrom = reader.Has("from");
  HasTo = reader.Has("to");
  reader.Field("from", From);
  reader.Field("to", To);
}

void LevelMovingGate::Read(JsonReader& reader) {
  HasDuration = reader.Has("duration");
  reader.Field("duration", Duration);
}

void LevelGate::Read(JsonReader& reader) {
  Present = true;
  reader.Field("op", Op);
  HasAmount = reader.Has("amount");
  reader.Field("amount", Amount);
  HasX = reader.Has("x");
  reader.Field("x", X);
  HasWidth = reader.Has("width");
  reader.Field("width", Width);
  Moving = reader.Has("moving");
  reader.Field("moving", Move);
}

void LevelGateRow::Read(JsonReader& reader) {
  reader.Field("track", Track);
  HasAt = reader.Has("at");
  reader.Field("at", At);
  reader.Field("left", Left);
  reader.Field("middle", Middle);
  reader.Field("right", Right);
}

void LevelEnemy::Read(JsonReader& reader) {
  reader.Field("kind", Kind);
  reader.Field("track", Track);
  HasAt = reader.Has("at");
  reader.Field("at", At);
  reader.Field("x", X);
  reader.Field("paysCoins", PaysCoins);
}

void LevelFinishLine::Read(JsonReader& reader) {
  reader.Field("track", Track);
  HasAt = reader.Has("at");
  reader.Field("at", At);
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

void LevelFile::Read(JsonReader& reader) {
  reader.Field("format", Format);
  reader.Field("name", Name);
  reader.Field("startTrack", StartTrack);
  reader.Field("tracks", Tracks);
  reader.Field("junctions", Junctions);
  reader.Field("analyzerZones", AnalyzerZones);
  reader.Field("gates", Gates);
  reader.Field("enemies", Enemies);
  HasFinishLine = reader.Has("finishLine");
  reader.Field("finishLine", FinishLine);
  reader.Field("arrows", Arrows);
  reader.Field("steering", Steering);
  reader.Field("camera", Camera);
}

}  // namespace quiver
