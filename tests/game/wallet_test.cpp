/*
 * Checks how the one shared wallet scales, rounds, caps, holds back and stores coins. The fixtures
 * reset that wallet around each test and attach a memory store before first use, because the
 * balance is read from the store just once. Payouts go straight into the balance and the store
 * until the finish line is passed; after that they gather in a temporary sum, which the level's
 * ending pays out or drops. The cycle tests drive this through a level's own events, and the last
 * group covers the component that ties the wallet to the world's store and writes on pause.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/prefs/MemoryPreferenceStore.h"
#include "engine/prefs/Preferences.h"
#include "engine/scene/World.h"
#include "game/core/Gameplay.h"
#include "game/base/CoinArithmetic.h"
#include "game/economy/WalletAPI.h"
#include "game/economy/WalletPersistence.h"
#include "host/headless/HeadlessHost.h"

namespace quiver {
namespace {

constexpr int32_t MAX = std::numeric_limits<int32_t>::max();
constexpr int32_t MIN = std::numeric_limits<int32_t>::min();

// A memory store that also counts how often the balance was written.
class CountingStore : public MemoryPreferenceStore {
 public:
  void SetInt(std::string_view key, int32_t value) override {
    // Counts calls, not changes, so writing the same balance again shows up too. Other keys are
    // passed on uncounted.
    if (key == "Coins") ++CoinWrites;
    MemoryPreferenceStore::SetInt(key, value);
  }
  int CoinWrites = 0;
};

// A fresh wallet over a memory store per test, with every balance change recorded.
class WalletTest : public ::testing::Test {
 protected:
  void SetUp() override { WalletAPI::ResetForTests(); }
  // Runs before the fixture's members are destroyed, so the wallet lets go of the store and of the
  // recording callback, which captures this fixture, while both still exist.
  void TearDown() override { WalletAPI::ResetForTests(); }

  // Creates the wallet, optionally over a stored balance, and starts recording its updates.
  WalletAPI& Open(int32_t storedCoins) {
    // The seed must be in the store before the wallet is first used, since a later value would not
    // be read.
    store.SetInt("Coins", storedCoins);
    return Open();
  }
  WalletAPI& Open() {
    // Attaching comes before Instance, so that the first read of the balance finds this store.
    WalletAPI::Attach(store);
    WalletAPI& wallet = WalletAPI::Instance();
    wallet.OnWalletUpdated.Subscribe([this](WalletUpdate update) { updates.push_back(update); });
    // Setting the count back leaves out the seeding write, so tests see only the writes they cause
    // themselves.
    store.CoinWrites = 0;
    return wallet;
  }

  CountingStore store;
  std::vector<WalletUpdate> updates;
};

TEST_F(WalletTest, FirstStartWithoutStoredCoinsHasZeroBalanceAndPaysDirectly) {
  WalletAPI& wallet = Open();
  EXPECT_EQ(wallet.Coins(), 0);
  EXPECT_EQ(wallet.TemporaryCoins(), 0);
  EXPECT_EQ(wallet.Multiplier, 1.0f);
  EXPECT_TRUE(wallet.PaysDirectly());
}

TEST_F(WalletTest, ReadsTheStoredBalanceOnceWhenFirstUsed) {
  WalletAPI& wallet = Open(250);
  store.SetInt("Coins", 9);  // later changes of the store are not read back
  EXPECT_EQ(wallet.Coins(), 250);
  EXPECT_EQ(&WalletAPI::Instance(), &wallet);
}

TEST_F(WalletTest, WithoutAStoreTheBalanceLivesInMemoryAndOneWarningSaysSo) {
  LogCapture log;
  log.SetQuiet(true);
  WalletAPI& wallet = WalletAPI::Instance();
  wallet.UpdateCoins(5);
  wallet.Flush();
  EXPECT_EQ(wallet.Coins(), 5);
  // Two calls run without a store, yet the warning is given once for the wallet and not once per
  // call.
  EXPECT_EQ(log.Count(LogLevel::Warning), 1);
}

// Multiplier x delta in single precision, exact halves to the even neighbour.
struct RoundingCase {
  float multiplier;
  int32_t delta;
  int32_t added;
};

TEST_F(WalletTest, ScalesEveryPayoutByTheMultiplierRoundingHalvesToEven) {
  const RoundingCase cases[] = {
      {1.5f, 3, 4},    // 4.5 -> 4
      {1.5f, 5, 8},    // 7.5 -> 8
      {0.5f, 5, 2},    // 2.5 -> 2
      {0.5f, 3, 2},    // 1.5 -> 2
      {0.5f, 1, 0},    // 0.5 -> 0
      {0.5f, -5, -2},  // -2.5 -> -2
      {0.5f, -7, -4},  // -3.5 -> -4
      {1.3f, 1, 1},    // 1.3 -> 1
      {1.7f, 1, 2},    // 1.7 -> 2
      {3.6f, 5, 18},   // single precision lands on 18
      {1.0f, -50, -50}, {1.0f, 0, 0},
  };
  for (const RoundingCase& c : cases) {
    WalletAPI::ResetForTests();
    // The recorded updates belong to the fixture and survive the wallet's reset, so they are
    // cleared by hand. Otherwise the count of one update per row would fail from the second row
    // on.
    updates.clear();
    WalletAPI& wallet = Open(120);
    wallet.Multiplier = c.multiplier;
    wallet.UpdateCoins(c.delta);
    SCOPED_TRACE(testing::Message() << c.multiplier << " x " << c.delta);
    // For 1.5 x 3 the product 4.5 rounds to 4, so the balance goes from 120 to 124 and the update
    // carries both numbers.
    EXPECT_EQ(wallet.Coins(), 120 + c.added);
    ASSERT_EQ(updates.size(), 1u);  // raised for 0 too
    EXPECT_EQ(updates[0], (WalletUpdate{120, 120 + c.added}));
  }
}

TEST(CoinArithmetic, RoundsHalvesToEvenAndSaturatesOutOfRangeValues) {
  // Converting a float outside the integer range is undefined in C++, so the limits have to be
  // applied before the conversion. 2147483648 is one above MAX and must be capped, while
  // -2147483648 is exactly MIN. 8388607.5 lies in the last range where a float can still hold a
  // half, and it goes to the even neighbour. Not-a-number becomes 0.
  const struct {
    float value;
    int32_t rounded;
  } cases[] = {
      {0.0f, 0},
      {-0.0f, 0},
      {2.5f, 2},
      {3.5f, 4},
      {-2.5f, -2},
      {-3.5f, -4},
      {2.49f, 2},
      {2.51f, 3},
      {-0.5f, 0},
      {8388607.5f, 8388608},
      {1e10f, MAX},
      {-1e10f, MIN},
      {2147483648.0f, MAX},
      {-2147483648.0f, MIN},
      {std::numeric_limits<float>::infinity(), MAX},
      {-std::numeric_limits<float>::infinity(), MIN},
      {std::nanf(""), 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(coins::RoundHalfToEven(c.value), c.rounded) << c.value;
  }
}

// Balances and held-back amounts never wrap around.
struct SaturationCase {
  const char* name;
  int32_t start;
  float multiplier;
  // Chooses which amount the row checks: the temporary sum after the finish line, or the balance.
  bool heldBack;
  int32_t delta;
  int32_t expected;  // the balance, or the held-back amount when heldBack
};

TEST_F(WalletTest, CoinArithmeticSaturatesInsteadOfWrapping) {
  // MAX - 5 plus 10 would pass the top by 5 and wrap to a negative balance; it has to stop at MAX.
  // A not-a-number multiplier counts as a payout of 0, so 7 stays 7.
  const SaturationCase cases[] = {
      {"balance near the top", MAX - 5, 1.0f, false, 10, MAX},
      {"payment below the bottom", MIN + 5, 1.0f, false, -10, MIN},
      {"huge multiplier", 0, 1e10f, false, 1, MAX},
      {"huge negative multiplier", 0, -1e10f, false, 1, MIN},
      {"infinite multiplier", 7, std::numeric_limits<float>::infinity(), false, 1, MAX},
      {"broken multiplier pays nothing", 7, std::nanf(""), false, 5, 7},
      {"held back near the top", 0, 1.0f, true, MAX, MAX},
  };
  for (const SaturationCase& c : cases) {
    SCOPED_TRACE(c.name);
    WalletAPI::ResetForTests();
    WalletAPI& wallet = Open(c.start);
    wallet.Multiplier = c.multiplier;
    if (c.heldBack) {
      wallet.HandlePassedFinishLine(0);
      wallet.UpdateCoins(c.delta);
      // The first payout of MAX only fills the held-back sum; the second is the one that would
      // overflow it.
      wallet.UpdateCoins(c.delta);
      EXPECT_EQ(wallet.TemporaryCoins(), c.expected);
    } else {
      wallet.UpdateCoins(c.delta);
      EXPECT_EQ(wallet.Coins(), c.expected);
    }
  }
}

TEST_F(WalletTest, AMultipliedPayoutOfHeldBackCoinsSaturates) {
  WalletAPI& wallet = Open(1000);
  wallet.HandlePassedFinishLine(0);
  wallet.UpdateCoins(2'000'000'000);
  // 2,000,000,000 times 3 is 6,000,000,000, beyond the 32-bit range even before the 1000 already
  // in the balance is added. The product needs a cap as well as the sum.
  wallet.MoveTemporaryToRegular(3);
  EXPECT_EQ(wallet.Coins(), MAX);
  EXPECT_EQ(wallet.TemporaryCoins(), 0);
}

// -- the hold-back cycle of one level, driven through its Gameplay's events --

enum class Ending { Decline, ClaimPaid, Restart, NextWithoutPayout, QuitFlush, PauseThenKilled };

struct CycleCase {
  const char* name;
  std::vector<int32_t> killsAfterFinish;
  // Applied to each kill as it is held back, so heldBack below is already scaled.
  float multiplierAfterFinish;  // the bonus run's, when there is one
  // Set after the kills, to show that the multiplier in force at the ending does not scale the
  // held-back coins a second time.
  float multiplierAtEnding;     // what is in force when the level ends
  Ending ending;
  int32_t claimFactor;  // "LevelEndMultiplier" for ClaimPaid
  int32_t heldBack;     // after the kills
  int32_t finalBalance;
  int32_t storedBalance;  // "Coins" afterwards
};

class WalletCycleTest : public WalletTest {
 protected:
  World world;
  Gameplay& NewLevel() {
    Node& node = world.CreateNode("Gameplay");
    node.SetTag("Gameplay");
    return node.AddComponent<Gameplay>();
  }
};

TEST_F(WalletCycleTest, HoldsBackFromTheFinishLineThenPaysOutOrDropsTheCoins) {
  // Start: 100 stored; the gate run kills for 10 (paid at once) before the finish line.
  const std::vector<int32_t> eightFives = {5, 5, 5, 5, 5, 5, 5, 5};
  // Every row reaches 110 before the finish line. Eight kills of 5 hold back 40, so declining
  // gives 110 + 40 = 150 and a claim with factor 3 gives 110 + 120 = 230. In the bonus run 5 x 3.6
  // = 18 is held back, and 110 + 18 * 3 = 164.
  const CycleCase cases[] = {
      {"declined offer pays plain", eightFives, 1.0f, 1.0f, Ending::Decline, 0, 40, 150, 150},
      {"paid claim pays times the factor", eightFives, 1.0f, 1.0f, Ending::ClaimPaid, 3, 40, 230, 230},
      {"bonus run scales what is held back", {5}, 3.6f, 1.0f, Ending::ClaimPaid, 3, 18, 164, 164},
      {"restart drops the held-back coins", eightFives, 1.0f, 1.0f, Ending::Restart, 0, 40, 110, 110},
      {"unpaid video then next drops them", eightFives, 1.0f, 1.0f, Ending::NextWithoutPayout, 0, 40, 110, 110},
      {"quitting in the bonus run pays the held-back coins as they stand",
       {5},
       2.0f,
       2.0f,
       Ending::QuitFlush,
       0,
       10,
       120,
       120},
      {"quitting after the multiplier rose further still pays them once",
       {5, 5},
       2.0f,
       7.0f,
       Ending::QuitFlush,
       0,
       20,
       130,
       130},
      {"a kill while paused loses only the held-back coins", eightFives, 1.0f, 1.0f, Ending::PauseThenKilled, 0, 40,
       110, 110},
      {"nothing held back still reports one payout", {}, 1.0f, 1.0f, Ending::Decline, 0, 0, 110, 110},
  };
  for (const CycleCase& c : cases) {
    SCOPED_TRACE(c.name);
    WalletAPI::ResetForTests();
    updates.clear();
    WalletAPI& wallet = Open(100);
    Gameplay& level = NewLevel();
    // The world keeps the levels of earlier rows, so the wallet must be pointed at this row's
    // level before its events are raised.
    wallet.SetGameplay(level);

    wallet.UpdateCoins(10);
    EXPECT_EQ(wallet.Coins(), 110);
    EXPECT_EQ(store.GetInt("Coins"), 110) << "a kill on the track is written at once";

    level.RaisePassedFinishLine(25);
    EXPECT_FALSE(wallet.PaysDirectly());
    wallet.Multiplier = c.multiplierAfterFinish;
    for (int32_t kill : c.killsAfterFinish) wallet.UpdateCoins(kill);
    EXPECT_EQ(wallet.TemporaryCoins(), c.heldBack);
    EXPECT_EQ(wallet.Coins(), 110);
    // The single update so far is the payout of 10 made before the finish line.
    EXPECT_EQ(updates.size(), 1u) << "held-back coins raise no update";
    EXPECT_EQ(store.GetInt("Coins"), 110) << "held-back coins are never written";
    // In the row that rises from 2 to 7, two kills of 5 were held back as 20. Quitting must add
    // those 20 for 130, not scale them again by 7.
    wallet.Multiplier = c.multiplierAtEnding;

    const size_t updatesBefore = updates.size();
    switch (c.ending) {
      case Ending::Decline:
        wallet.MoveTemporaryToRegular(1);
        level.RaiseNextLevelRequested();
        break;
      case Ending::ClaimPaid:
        // The claim event alone pays nothing; the coins arrive with the factor in the next call.
        // The NextWithoutPayout ending leaves that call out and loses them.
        level.RaiseClaimedLevelEndMultiplyOffer();
        wallet.MoveTemporaryToRegular(c.claimFactor);
        level.RaiseNextLevelRequested();
        break;
      case Ending::Restart:
        level.RaiseRestartLevelRequested();
        break;
      case Ending::NextWithoutPayout:
        level.RaiseClaimedLevelEndMultiplyOffer();
        level.RaiseNextLevelRequested();
        break;
      case Ending::QuitFlush:
        // Flush pays out what is held back with a factor of 1 and also writes the new balance.
        wallet.Flush();
        break;
      case Ending::PauseThenKilled:
        // Writes only the balance of 110. The 40 held-back coins stay in memory, so they are lost
        // if the process dies but not if the player returns.
        wallet.StoreBalance();
        break;
    }
    const bool paidOut = c.ending == Ending::Decline || c.ending == Ending::ClaimPaid || c.ending == Ending::QuitFlush;
    // A payout raises one update for the whole sum, however many kills went into it, and even when
    // the sum is 0. Dropping coins raises none.
    EXPECT_EQ(updates.size(), updatesBefore + (paidOut ? 1u : 0u));
    if (paidOut) {
      EXPECT_EQ(updates.back(), (WalletUpdate{110, c.finalBalance}));
    }
    EXPECT_EQ(wallet.Coins(), c.finalBalance);
    EXPECT_EQ(store.GetInt("Coins"), c.storedBalance);
    // Pausing does not end the level, so holding back must go on afterwards; the other endings
    // clear the sum and return to direct payment.
    if (c.ending != Ending::PauseThenKilled) {
      EXPECT_EQ(wallet.TemporaryCoins(), 0);
      EXPECT_TRUE(wallet.PaysDirectly());
    }
  }
}

TEST_F(WalletCycleTest, PaysDirectlyAgainOnTheNextLevelAfterAReset) {
  WalletAPI& wallet = Open(0);
  Gameplay& first = NewLevel();
  wallet.SetGameplay(first);
  first.RaisePassedFinishLine(3);
  wallet.UpdateCoins(7);
  first.RaiseRestartLevelRequested();
  wallet.UpdateCoins(4);
  // The 7 held back are dropped by the restart, and only the 4 paid after it reach the balance.
  EXPECT_EQ(wallet.Coins(), 4);
  EXPECT_EQ(wallet.TemporaryCoins(), 0);
}

TEST_F(WalletCycleTest, FollowsOnlyTheLevelLoadedLastOnceTheEarlierOneIsGone) {
  HeadlessHost host(world);
  WalletAPI& wallet = Open(0);
  Gameplay& first = NewLevel();
  wallet.SetGameplay(first);
  first.GetNode().Destroy();
  // Runs a frame after Destroy, so the first level is gone before the second one is created.
  host.RunFrame();

  Gameplay& second = NewLevel();
  wallet.SetGameplay(second);
  second.RaisePassedFinishLine(1);
  wallet.UpdateCoins(6);
  EXPECT_EQ(wallet.TemporaryCoins(), 6);
  second.RaiseNextLevelRequested();
  EXPECT_EQ(wallet.TemporaryCoins(), 0);
  EXPECT_TRUE(wallet.PaysDirectly());
}

// -- what reaches the preference store --

TEST_F(WalletTest, WritesTheBalanceOnEveryDirectChangeButNotForNothing) {
  WalletAPI& wallet = Open(50);
  wallet.UpdateCoins(5);
  wallet.UpdateCoins(-20);  // an upgrade payment
  EXPECT_EQ(store.GetInt("Coins"), 35);
  EXPECT_EQ(store.CoinWrites, 2);
  wallet.UpdateCoins(0);
  // A change of 0 still raises an update, the third, but the balance is the same and the store is
  // left alone.
  EXPECT_EQ(store.CoinWrites, 2);
  EXPECT_EQ(updates.size(), 3u);
}

TEST_F(WalletTest, AttachingAnotherStoreMovesLaterWritesThere) {
  WalletAPI& wallet = Open(10);
  CountingStore other;
  WalletAPI::Attach(other);
  wallet.UpdateCoins(1);
  // The other store was empty, so 11 shows that attaching keeps the balance in memory and does not
  // load a new one.
  EXPECT_EQ(other.GetInt("Coins"), 11);
  EXPECT_EQ(store.GetInt("Coins"), 10);
  WalletAPI::Detach(store);  // not the attached one: no effect
  wallet.UpdateCoins(1);
  EXPECT_EQ(other.GetInt("Coins"), 12);
}

// The main scene's persistence component: bound to the World's store, writing on pause.
class WalletPersistenceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    WalletAPI::ResetForTests();
    // Stored before the component is added, so the 70 is already there whenever the wallet first
    // reads its balance.
    world.GetSystem<Preferences>().Store().SetInt("Coins", 70);
    world.CreateNode("Main").AddComponent<WalletPersistence>();
  }
  void TearDown() override { WalletAPI::ResetForTests(); }

  // Looks the store up on every call, because SetStore replaces it and a reference kept from
  // earlier would point to the old one.
  PreferenceStore& Store() { return world.GetSystem<Preferences>().Store(); }

  World world;
};

TEST_F(WalletPersistenceTest, BindsTheWalletToTheWorldsStore) {
  WalletAPI& wallet = WalletAPI::Instance();
  EXPECT_EQ(wallet.Coins(), 70);
  wallet.UpdateCoins(5);
  EXPECT_EQ(Store().GetInt("Coins"), 75);
}

TEST_F(WalletPersistenceTest, FollowsTheHostWhenItSwapsInItsOwnStore) {
  WalletAPI& wallet = WalletAPI::Instance();
  // The new store starts empty, so the 75 found in it is the 70 the wallet kept in memory plus 5.
  world.GetSystem<Preferences>().SetStore(std::make_unique<MemoryPreferenceStore>());
  wallet.UpdateCoins(5);
  EXPECT_EQ(Store().GetInt("Coins"), 75);
}

TEST_F(WalletPersistenceTest, PausingWritesTheBalanceAndKeepsHeldBackCoinsHeldBack) {
  WalletAPI& wallet = WalletAPI::Instance();
  // With the key gone, any write shows up as the key coming back.
  Store().DeleteKey("Coins");  // e.g. a write the device lost
  wallet.HandlePassedFinishLine(0);
  wallet.UpdateCoins(30);

  world.NotifyApplicationPause(false);  // resuming writes nothing
  EXPECT_FALSE(Store().HasKey("Coins"));

  world.NotifyApplicationPause(true);
  // The default of -1 tells a missing key from a stored balance. The result is 70 and not 100,
  // since the 30 held back are not part of what is written.
  EXPECT_EQ(Store().GetInt("Coins", -1), 70);
  EXPECT_EQ(wallet.TemporaryCoins(), 30);
  EXPECT_FALSE(wallet.PaysDirectly());
}

TEST_F(WalletPersistenceTest, DetachesWhenMainGoesSoTheWalletNeverWritesToADeadStore) {
  WalletAPI& wallet = WalletAPI::Instance();
  {
    LogCapture log;
    log.SetQuiet(true);
    world.FindByName("Main")->Destroy();
    // A short-lived host runs one frame so that the removal of Main takes effect before the wallet
    // is used again.
    HeadlessHost(world).RunFrame();
    wallet.UpdateCoins(1);
    // The wallet now has 71 in memory, while the store keeps 70 because nothing is attached; the
    // single warning below reports that.
    EXPECT_EQ(Store().GetInt("Coins"), 70);
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
  }
}

}  // namespace
}  // namespace quiver
