/*
 * Copies a level's JSON into the records that validation and building work from, with one Read for
 * each record. Where it matters later whether a value was given, FieldIfGiven is used and its
 * result kept in a flag beside the value. Nothing is judged or resolved here: tracks, kinds and
 * operations stay as text until LevelLayout looks them up.
 */
#include "game/content/level/LevelFile.h"

#include "game/content/level/ends/LevelEnds.h"

namespace quiver {

void LevelTrack::Read(JsonReader& reader) {
  reader.Field("name", Name);
  reader.Field("points", Points);
  reader.Field("width", Width);
}

void LevelJunctionConnection::Read(JsonReader& reader) {
  reader.Field("track", Track);
  HasPoint = reader.FieldIfGiven("point", Point);
}

void LevelJunction::Read(JsonReader& reader) {
  reader.Field("name", Name);
  reader.Field("connections", Connections);
}

void LevelAnalyzerZone::Read(JsonReader& reader) {
  reader.Field("track", Track);
  HasFrom = reader.FieldIfGiven("from", From);
  HasTo = reader.FieldIfGiven("to", To);
}

void LevelMovingGate::Read(JsonReader& reader) { HasDuration = reader.FieldIfGiven("duration", Duration); }

void LevelGate::Read(JsonReader& reader) {
  // Marks that this Read ran for the slot; LevelLayout::Slots passes over a gate without it, which
  // also changes the default place and width of its neighbours.
  Present = true;
  reader.Field("op", Op);
  HasAmount = reader.FieldIfGiven("amount", Amount);
  // Without x or width, GateX and GateWidth work them out from the track: on one 6 wide, a left
  // and right pair stands at -1.5 and 1.5, each 2.8 wide.
  HasX = reader.FieldIfGiven("x", X);
  HasWidth = reader.FieldIfGiven("width", Width);
  // Giving "moving" is itself what makes the gate a moving one; whether its duration was given is
  // a separate flag inside Move.
  Moving = reader.FieldIfGiven("moving", Move);
}

void LevelGateRow::Read(JsonReader& reader) {
  reader.Field("track", Track);
  HasAt = reader.FieldIfGiven("at", At);
  // The three slots need no flags in the row, since each gate keeps its own Present.
  reader.Field("left", Left);
  reader.Field("middle", Middle);
  reader.Field("right", Right);
}

void LevelEnemy::Read(JsonReader& reader) {
  reader.Field("kind", Kind);
  reader.Field("track", Track);
  HasAt = reader.FieldIfGiven("at", At);
  reader.Field("x", X);
  reader.Field("paysCoins", PaysCoins);
}

void LevelRider::Read(JsonReader& reader) {
  reader.Field("kind", Kind);
  reader.Field("track", Track);
  HasAt = reader.FieldIfGiven("at", At);
  reader.Field("x", X);
  reader.Field("speed", Speed);
  // Kept as written; ParseRideDirection accepts just "forward" and "backward".
  reader.Field("direction", Direction);
  reader.Field("paysCoins", PaysCoins);
}

void LevelWalkTarget::Read(JsonReader& reader) {
  HasAt = reader.FieldIfGiven("at", At);
  reader.Field("x", X);
}

void LevelWalker::Read(JsonReader& reader) {
  reader.Field("kind", Kind);
  reader.Field("track", Track);
  HasAt = reader.FieldIfGiven("at", At);
  reader.Field("x", X);
  // Tells a missing target from one given without its "at", which the target's own HasAt records.
  HasTarget = reader.FieldIfGiven("target", Target);
  reader.Field("speed", Speed);
  reader.Field("paysCoins", PaysCoins);
}

void LevelFinishLine::Read(JsonReader& reader) {
  reader.Field("track", Track);
  HasAt = reader.FieldIfGiven("at", At);
}

void LevelArrowPool::Read(JsonReader& reader) {
  reader.Field("pool", Pool);
  reader.Field("active", Active);
  // FormationPlace uses this only when it holds exactly two numbers, across then up, and otherwise
  // falls back to 0.09 and 0.07.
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
  HasFinishLine = reader.FieldIfGiven("finishLine", FinishLine);
  reader.Field("arrows", Arrows);
  reader.Field("steering", Steering);
  reader.Field("camera", Camera);
  // Each end reads its own section into this same record, so an end added to LEVEL_ENDS is read
  // without a change here.
  for (const LevelEnd& end : LEVEL_ENDS) end.Read(reader, *this);
}

}  // namespace quiver
