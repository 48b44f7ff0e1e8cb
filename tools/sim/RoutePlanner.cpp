/*
 * Works out where the mover, between -1 and 1, must stand to steer the swarm, and searches the
 * ways along a track map for the one that finishes with the most arrows. Places come from testing
 * the swarm's span at the points of a grid and taking the longest run that fits. Planner carries a
 * set of states along a track: Ride collects the rows and enemies up to the next fork or the
 * finish, Pass takes the states through them one by one, and Ride calls itself for the track
 * beyond a fork. Run then narrows the winning steps from the last one back.
 */
#include "tools/sim/RoutePlanner.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>

#include "game/base/GateOperations.h"
#include "tools/sim/GateArithmetic.h"

namespace quiver::sim {
namespace {

// Merges count towards the depth too. A way through more forks than this is given up as not
// reaching the finish, which also ends the recursion where tracks lead back into each other.
constexpr int MAX_FORK_DEPTH = 16;
constexpr float FORK_SIDE = 0.02f;  // the mover must be clearly off the centre line at a fork

// The grid of mover places.
std::vector<float> Grid(const PlanSettings& settings) {
  std::vector<float> grid;
  const float step = settings.Step > 0.001f ? settings.Step : 0.05f;
  // Rounding to a whole number of intervals puts both ends on the grid: a Step of 0.05 gives 40
  // intervals and 41 places, a Step of 0.3 gives 7 intervals of about 0.286.
  const int n = static_cast<int>(std::lround(2.0f / step));
  for (int i = 0; i <= n; ++i) grid.push_back(-1.0f + 2.0f * static_cast<float>(i) / static_cast<float>(n));
  return grid;
}

// Not the opposite of Clear: here the swarm must reach at least margin inside the edges, there it
// must stay at least margin outside them. With a left edge at 0.5 and a margin of 0.1, a span
// ending at 0.55 passes neither test, so its place counts neither as taking the gate nor as
// missing it.
bool Touches(const SwarmSpan& span, float left, float right, float margin) {
  return !span.Empty && span.Right >= left + margin && span.Left <= right - margin;
}

bool Clear(const SwarmSpan& span, float left, float right, float margin) {
  return span.Empty || span.Right <= left - margin || span.Left >= right + margin;
}

// The longest run of grid places where ok(index of the place) holds.
template <class Ok>
MoverRange LongestRun(const std::vector<float>& grid, Ok&& ok) {
  // The place that ends a run is put to ok a second time, so ok must answer the same each time.
  // Only a strictly longer run replaces the best, so the leftmost of equal runs stays. A run of
  // one place has Lo equal to Hi.
  MoverRange best;
  size_t bestLength = 0;
  size_t i = 0;
  while (i < grid.size()) {
    if (!ok(i)) {
      ++i;
      continue;
    }
    size_t j = i;
    while (j + 1 < grid.size() && ok(j + 1)) ++j;
    if (j - i + 1 > bestLength) {
      bestLength = j - i + 1;
      best = {true, grid[i], grid[j]};
    }
    i = j + 1;
  }
  return best;
}

float GateLeft(const MapGate& g, const std::vector<float>* liveX, size_t i) {
  return (liveX ? (*liveX)[i] : g.MinX()) - 0.5f * g.Width;
}
float GateRight(const MapGate& g, const std::vector<float>* liveX, size_t i) {
  return (liveX ? (*liveX)[i] : g.MaxX()) + 0.5f * g.Width;
}

// PlacesForGate and PlacesForEnemy over a grid, spanOf(i) giving the swarm's span at grid[i].
template <class SpanOf>
MoverRange GatePlaces(const std::vector<float>& grid, SpanOf&& spanOf, const MapRow& row, int32_t gate, float margin,
                      const std::vector<float>* liveX) {
  return LongestRun(grid, [&](size_t at) {
    const SwarmSpan span = spanOf(at);
    // Clear accepts an empty span, so without this test an empty swarm would fit between the gates
    // everywhere.
    if (span.Empty) return false;
    for (size_t i = 0; i < row.Gates.size(); ++i) {
      const MapGate& g = row.Gates[i];
      const float left = GateLeft(g, liveX, i);
      const float right = GateRight(g, liveX, i);
      const bool wanted = static_cast<int32_t>(i) == gate;
      // When gate is BETWEEN_GATES (-1) no index matches it, so every gate of the row has to be
      // clear.
      if (wanted ? !Touches(span, left, right, margin) : !Clear(span, left, right, margin)) return false;
    }
    return true;
  });
}

template <class SpanOf>
MoverRange EnemyPlaces(const std::vector<float>& grid, SpanOf&& spanOf, const MapEnemy& enemy, bool strike,
                       float margin) {
  const float left = enemy.X - 0.5f * enemy.Width;
  const float right = enemy.X + 0.5f * enemy.Width;
  return LongestRun(grid, [&](size_t at) {
    const SwarmSpan span = spanOf(at);
    if (span.Empty) return false;
    return strike ? Touches(span, left, right, margin) : Clear(span, left, right, margin);
  });
}

// One thing to pass on the way, with its choices.
struct Event {
  StepKind Kind;
  int32_t Index;
  double Distance;  // along its track
};

// One way through an event: Option is numbered as in PlanStep, and Arrows is the count after it.
struct Choice {
  int32_t Option;
  MoverRange Places;
  int32_t Arrows;
};

// One way ridden so far. Places is where the mover can be at the last step; the next step widens
// it by what the mover can slide after FreeFrom.
struct State {
  int32_t Arrows = 0;
  MoverRange Places;
  double FreeFrom = 0.0;  // track units along the way from where the mover may slide again
  std::vector<PlanStep> Steps;
};

class Planner {
 public:
  Planner(const TrackMap& map, const PlanSettings& settings) : _map(map), _settings(settings), _grid(Grid(settings)) {}

  Plan Run(const RideState& ride, double behind) {
    State start;
    start.Arrows = ride.Arrows;
    start.Places = {true, ride.MoverX, ride.MoverX};
    Plan plan;
    if (ride.Track < 0 || ride.Arrows <= 0) return plan;
    // Distances ridden count from the ride's own place, so a thing still taken in from behind gets
    // a negative one: with the ride at 50 and a row at 49.7, Ridden is -0.3. No sliding is
    // possible before such a row, so only choices open at the mover's present place remain.
    std::optional<State> best = Ride({start}, ride.Track, ride.Distance - behind, 0.0, ride.Distance, 0);
    if (!best) return plan;
    plan.ReachesFinish = true;
    plan.ArrowsAtFinish = best->Arrows;
    plan.Steps = std::move(best->Steps);
    NarrowToWhatLeadsOn(plan.Steps);
    return plan;
  }

 private:
  // The ride forward leaves each step the places reachable from the step before, but not every one
  // of them reaches the next step: between two rows close together only the near end of the first
  // gate leads on into the second. Walking back from the finish keeps just the places that lead on,
  // so a bot aiming anywhere in a step's places can still make the next one.
  void NarrowToWhatLeadsOn(std::vector<PlanStep>& steps) const {
    // Rebuilds the FreeFrom values of the forward ride: a row or an enemy holds the mover, a fork
    // only passes on an earlier hold that still lasts. This must stay in step with Pass and Ride,
    // or the places would be narrowed with another reach than the one they were planned with.
    std::vector<double> freeFrom(steps.size(), 0.0);
    for (size_t k = 0; k < steps.size(); ++k) {
      const double before = k > 0 ? freeFrom[k - 1] : 0.0;
      freeFrom[k] = steps[k].Kind == StepKind::Fork ? std::max(before, steps[k].Ridden) : HeldUntil(steps[k].Ridden);
    }
    // Goes from the last step down to the second, so next is already narrowed when it limits the
    // step before it. With the default settings and rows at 10 and 12, the mover is free from
    // 11.25 and reaches 0.45 * 0.75 = 0.3375; next places of -0.8 to -0.5 then cut -0.4 to 0.6
    // down to -0.4 to about -0.16.
    for (size_t k = steps.size(); k-- > 1;) {
      const PlanStep& next = steps[k];
      MoverRange& places = steps[k - 1].Places;
      const float reach = ReachOver(next.Ridden - freeFrom[k - 1]);
      const float lo = std::max(places.Lo, next.Places.Lo - reach);
      const float hi = std::min(places.Hi, next.Places.Hi + reach);
      if (lo <= hi) places = {true, lo, hi};
    }
  }

  // Where the mover may slide again after a row or an enemy at ridden.
  [[nodiscard]] double HeldUntil(double ridden) const {
    return ridden + static_cast<double>(std::max(0.0f, _settings.Held));
  }
  // How far the mover slides over a free stretch.
  [[nodiscard]] float ReachOver(double free) const { return _settings.Reach * static_cast<float>(std::max(0.0, free)); }

  const std::vector<SwarmSpan>& Spans(int32_t count) {
    // Counts above the size of FormationX share one cache entry, so the spans are worked out once
    // for all larger swarms.
    const int32_t key = std::min<int32_t>(count, static_cast<int32_t>(_map.Swarm.FormationX.size()));
    auto it = _spans.find(key);
    if (it != _spans.end()) return it->second;
    std::vector<SwarmSpan> spans;
    _map.Swarm.SpansAt(_grid, key, spans);
    return _spans.emplace(key, std::move(spans)).first->second;
  }

  // The choices at an event for a swarm of count.
  std::vector<Choice> Choices(const Event& event, int32_t count) {
    std::vector<Choice> choices;
    const std::vector<SwarmSpan>& spans = Spans(count);  // the same spans SwarmShape::SpanAt gives
    const auto spanOf = [&](size_t at) { return spans[at]; };
    if (event.Kind == StepKind::Row) {
      const MapRow& row = _map.Rows[static_cast<size_t>(event.Index)];
      // Starts at -1, so the gap is offered like a gate but leaves the count unchanged.
      for (int32_t g = BETWEEN_GATES; g < static_cast<int32_t>(row.Gates.size()); ++g) {
        const MoverRange places = GatePlaces(_grid, spanOf, row, g, _settings.Margin, nullptr);
        if (!places.Any) continue;
        const int32_t after = g == BETWEEN_GATES ? count
                                                 : ApplyGate(count, row.Gates[static_cast<size_t>(g)].Op,
                                                             row.Gates[static_cast<size_t>(g)].Amount)
                                                       .Count;
        choices.push_back({g, places, after});
      }
    } else if (event.Kind == StepKind::Enemy) {
      const MapEnemy& enemy = _map.Enemies[static_cast<size_t>(event.Index)];
      // 0 rides past, 1 strikes. Where no grid place clears the enemy, only the strike is offered,
      // and the other way round.
      for (int32_t strike = 0; strike <= 1; ++strike) {
        const MoverRange places = EnemyPlaces(_grid, spanOf, enemy, strike == 1, _settings.Margin);
        if (places.Any) choices.push_back({strike, places, strike == 1 ? ApplyStrike(count, enemy.HitPoints) : count});
      }
    }
    return choices;
  }

  // Takes every state through one choice-bearing place; for each choice keeps the best state.
  std::vector<State> Pass(const std::vector<State>& states, const Event& event, double ridden, int32_t track) {
    std::map<int32_t, State> best;
    for (const State& s : states) {
      // A hold that outlasts the stretch leaves no reach: for rows 1 apart with Held at 1.25 the
      // free stretch is -0.25, which ReachOver counts as 0, so both rows must be passed from the
      // same places.
      const float reach = ReachOver(ridden - s.FreeFrom);
      for (const Choice& c : Choices(event, s.Arrows)) {
        // The overlap of where the mover can get to and where the choice needs it: places 0 to 0.2
        // with a reach of 0.3 cover -0.3 to 0.5, and a gate wanting 0.4 to 0.9 leaves 0.4 to 0.5.
        const float lo = std::max(s.Places.Lo - reach, c.Places.Lo);
        const float hi = std::min(s.Places.Hi + reach, c.Places.Hi);
        if (lo > hi) continue;
        State next;
        next.Arrows = c.Arrows;
        next.Places = {true, lo, hi};
        next.FreeFrom = HeldUntil(ridden);
        auto it = best.find(c.Option);
        if (it != best.end()) {
          const State& kept = it->second;
          // More arrows win even with a narrower range. At equal counts the range must be wider by
          // more than 1e-6, so float rounding alone does not swap the states. The steps are copied
          // only after this test, which spares the copy for a state that loses.
          const bool better = next.Arrows > kept.Arrows ||
                              (next.Arrows == kept.Arrows && hi - lo > kept.Places.Hi - kept.Places.Lo + 1e-6f);
          if (!better) continue;
        }
        next.Steps = s.Steps;
        PlanStep step;
        step.Kind = event.Kind;
        step.Index = event.Index;
        step.Option = c.Option;
        step.Track = track;
        step.Distance = event.Distance;
        step.Ridden = ridden;
        step.Places = next.Places;
        step.ArrowsAfter = c.Arrows;
        next.Steps.push_back(step);
        best[c.Option] = std::move(next);
      }
    }
    std::vector<State> out;
    for (auto& [option, state] : best) {
      if (state.Arrows > 0) out.push_back(std::move(state));  // a swarm run out has lost the level
    }
    // An empty best means that no choice was in reach, and the states go on unchanged with no step
    // added. If there were choices but all of them left no arrows, best is filled, out stays empty
    // and Ride gives this way up.
    if (out.empty() && !states.empty() && best.empty()) {
      // Nothing can be steered into cleanly: ride on with the counts unknown to the plan.
      for (const State& s : states) out.push_back(s);
    }
    return out;
  }

  static const State* Best(const std::vector<State>& states) {
    const State* best = nullptr;
    for (const State& s : states) {
      // Only a higher count replaces the best, so a tie goes to the earlier state; Pass lists its
      // results by Option, the gap before gate 0.
      if (!best || s.Arrows > best->Arrows) best = &s;
    }
    return best;
  }

  // Rides track from distance `from` (things after it count), ridden so far at entry `entry`.
  std::optional<State> Ride(std::vector<State> states, int32_t track, double from, double riddenAtEntry, double entry,
                            int depth) {
    if (depth > MAX_FORK_DEPTH || states.empty()) return std::nullopt;
    const size_t t = static_cast<size_t>(track);
    double limit = t < _map.TrackLengths.size() ? _map.TrackLengths[t] : 0.0;
    // Things exactly at from do not count as ahead, and that holds for the finish line as well.
    const bool finishHere = _map.FinishTrack == track && _map.FinishDistance > from;
    if (finishHere) limit = std::min(limit, _map.FinishDistance);
    const MapFork* fork = nullptr;
    for (size_t f = 0; f < _map.Forks.size(); ++f) {
      const MapFork& candidate = _map.Forks[f];
      if (candidate.Track == track && candidate.Distance > from && candidate.Distance <= limit &&
          (!fork || candidate.Distance < fork->Distance)) {
        fork = &candidate;
      }
    }
    // limit is already capped at the finish, so this test matters for a fork lying exactly on the
    // finish line: the finish wins and the fork is dropped.
    if (fork && (!finishHere || fork->Distance < _map.FinishDistance))
      limit = fork->Distance;
    else
      fork = nullptr;

    std::vector<Event> events;
    for (size_t r = 0; r < _map.Rows.size(); ++r) {
      const MapRow& row = _map.Rows[r];
      if (row.Track == track && row.Distance > from && row.Distance <= limit) {
        events.push_back({StepKind::Row, static_cast<int32_t>(r), row.Distance});
      }
    }
    for (size_t e = 0; e < _map.Enemies.size(); ++e) {
      const MapEnemy& enemy = _map.Enemies[e];
      if (enemy.Track == track && !enemy.Struck && enemy.Distance > from && enemy.Distance <= limit) {
        events.push_back({StepKind::Enemy, static_cast<int32_t>(e), enemy.Distance});
      }
    }
    // Rows were added before enemies and a stable sort keeps that order at equal distances, so a
    // row's gate changes the count before an enemy at the same place is met.
    std::stable_sort(events.begin(), events.end(),
                     [](const Event& a, const Event& b) { return a.Distance < b.Distance; });
    for (const Event& event : events) {
      // Turns a distance along this track into one along the whole ride: if the track was entered
      // at its distance 5 after 20 units ridden, a row at 12 is at 20 + (12 - 5) = 27.
      states = Pass(states, event, riddenAtEntry + (event.Distance - entry), track);
      if (states.empty()) return std::nullopt;
    }

    if (!fork) {
      if (!finishHere) return std::nullopt;  // the track ends short of the finish line
      const State* best = Best(states);
      return best ? std::optional<State>(*best) : std::nullopt;
    }

    const double riddenAtFork = riddenAtEntry + (fork->Distance - entry);
    const int32_t forkIndex = static_cast<int32_t>(fork - _map.Forks.data());
    // A merge offers no choice, so it adds no step and the states go on as they are, with their
    // holds, on the track it joins.
    if (fork->IsMerge()) {
      return Ride(std::move(states), fork->LeftTrack, fork->LeftDistance, riddenAtFork, fork->LeftDistance, depth + 1);
    }
    std::optional<State> best;
    for (int32_t side = 1; side <= 2; ++side) {
      // A forced fork has only the left branch, and the mover may then stand anywhere from -1 to 1
      // instead of on one side of the centre line.
      if (side == 2 && fork->ForcedLeft) break;
      const MoverRange places = fork->ForcedLeft ? MoverRange{true, -1.0f, 1.0f}
                                : side == 1      ? MoverRange{true, -1.0f, -FORK_SIDE}
                                                 : MoverRange{true, FORK_SIDE, 1.0f};
      std::vector<State> taken;
      // Every state that can reach the side goes on, not just the one with the most arrows: a
      // smaller swarm standing elsewhere may get through a row that the larger one cannot reach.
      for (const State& s : states) {
        const float reach = ReachOver(riddenAtFork - s.FreeFrom);
        const float lo = std::max(s.Places.Lo - reach, places.Lo);
        const float hi = std::min(s.Places.Hi + reach, places.Hi);
        if (lo > hi) continue;
        State next = s;
        next.Places = {true, lo, hi};
        // A fork does not hold the mover itself, but an earlier hold runs on through it: after a
        // row at 10 held until 11.25, a fork at 10.5 leaves FreeFrom at 11.25.
        next.FreeFrom = std::max(s.FreeFrom, riddenAtFork);
        PlanStep step;
        step.Kind = StepKind::Fork;
        step.Index = forkIndex;
        step.Option = side;
        step.Track = track;
        step.Distance = fork->Distance;
        step.Ridden = riddenAtFork;
        step.Places = next.Places;
        step.ArrowsAfter = s.Arrows;
        next.Steps.push_back(step);
        taken.push_back(std::move(next));
      }
      const int32_t branch = side == 1 ? fork->LeftTrack : fork->RightTrack;
      const double at = side == 1 ? fork->LeftDistance : fork->RightDistance;
      std::optional<State> result = Ride(std::move(taken), branch, at, riddenAtFork, at, depth + 1);
      // Sides are compared by their count at the finish, not at the fork. A tie keeps the left
      // branch, which was tried first.
      if (result && (!best || result->Arrows > best->Arrows)) best = std::move(result);
    }
    return best;
  }

  // The map and the settings are only referred to, so both must outlive the planner, and the
  // cached spans hold only while the map's swarm shape stays the same.
  const TrackMap& _map;
  const PlanSettings& _settings;
  std::vector<float> _grid;
  std::map<int32_t, std::vector<SwarmSpan>> _spans;
};

}  // namespace

MoverRange PlacesForGate(const MapRow& row, int32_t gate, const SwarmShape& swarm, int32_t count,
                         const PlanSettings& settings, const std::vector<float>* liveX) {
  // Live centres are matched to gates by index, so a list of another length is ignored and the
  // gates count with their whole sweep.
  if (liveX && liveX->size() != row.Gates.size()) liveX = nullptr;
  const std::vector<float> grid = Grid(settings);
  std::vector<SwarmSpan> spans;
  swarm.SpansAt(grid, count, spans);
  return GatePlaces(
      grid, [&](size_t at) { return spans[at]; }, row, gate, settings.Margin, liveX);
}

MoverRange PlacesForEnemy(const MapEnemy& enemy, bool strike, const SwarmShape& swarm, int32_t count,
                          const PlanSettings& settings) {
  const std::vector<float> grid = Grid(settings);
  std::vector<SwarmSpan> spans;
  swarm.SpansAt(grid, count, spans);
  return EnemyPlaces(
      grid, [&](size_t at) { return spans[at]; }, enemy, strike, settings.Margin);
}

int32_t PickGreedyGate(const MapRow& row, int32_t count) {
  int32_t best = -1;
  int32_t bestArrows = 0;
  for (size_t i = 0; i < row.Gates.size(); ++i) {
    const MapGate& g = row.Gates[i];
    const int32_t arrows = ApplyGate(count, g.Op, g.Amount).Count;
    // The first gate is taken whatever it leaves, so a row with gates gets a pick even if each of
    // them would leave no arrows. Whether the mover can still reach the gate plays no part.
    const bool better = best < 0 || arrows > bestArrows ||
                        (arrows == bestArrows && std::fabs(g.X) < std::fabs(row.Gates[static_cast<size_t>(best)].X));
    if (better) {
      best = static_cast<int32_t>(i);
      bestArrows = arrows;
    }
  }
  return best;
}

Plan PlanRoute(const TrackMap& map, const RideState& ride, const PlanSettings& settings, double behind) {
  // A new planner for each call, so no cached spans are carried over from an earlier map.
  return Planner(map, settings).Run(ride, behind);
}

float SweepFraction(double seconds, float duration) {
  // Written as negated comparisons so that NaN gives 0 as well, and a zero duration never reaches
  // the division.
  if (!(duration > 0.0f) || !(seconds > 0.0)) return 0.0f;
  const double d = static_cast<double>(duration);
  // u runs from 0 to 2 over one trip out and back, and the second half is folded back. With a
  // duration of 2, 2.5 seconds give u = 1.25, folded to 0.75 and eased to 1 - 0.5 * 0.5 / 2 =
  // 0.875.
  double u = std::fmod(seconds, 2.0 * d) / d;
  if (u > 1.0) u = 2.0 - u;
  const double eased = u < 0.5 ? 2.0 * u * u : 1.0 - (-2.0 * u + 2.0) * (-2.0 * u + 2.0) / 2.0;
  return static_cast<float>(eased);
}

}  // namespace quiver::sim
