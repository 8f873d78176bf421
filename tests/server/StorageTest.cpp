/*
 * Runs the same storage tests on both database backends, each test on a fresh database. A
 * submission goes from CreatePlayer through CreateRun, Submit and ClaimNext to Finish, which
 * either puts a time on the boards or refuses it. Clock times are passed in as plain numbers, so
 * leases can run out without waiting. In the board calls an empty day means the all-time board, a
 * date means that day's, and a larger time ranks higher.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <thread>
#include <vector>

#include "TestDatabase.h"
#include "server/Sql.h"
#include "server/SqliteConnection.h"
#include "server/Storage.h"

namespace twintilt::server::testing {
namespace {

class StorageTest : public ::testing::TestWithParam<Backend> {
protected:
    // A verified time for a new player on the all-time board (and a day's, when given).
    std::int64_t Verified(std::int64_t timeCs, const std::string& daily = "", std::int64_t player = 0) {
        // Player 0 asks for a new player. The counter gives each one a different token hash, so
        // that later lookups can't mix them up.
        if (player == 0) player = storage->CreatePlayer("hash-" + std::to_string(++players), 1);
        const RunRecord run = storage->CreateRun(player, 99, daily, 1000);
        const auto id = storage->Submit(run, "replay", 2000);
        EXPECT_TRUE(id);
        // ClaimNext takes whatever the queue offers, so this helper counts on nothing else waiting
        // when it is called.
        const auto claimed = storage->ClaimNext(1, 3000);
        EXPECT_TRUE(claimed);
        if (claimed) storage->Finish(*claimed, timeCs, "", 4000 + timeCs);
        return player;
    }

    // Must stay above storage: members are built in this order and destroyed in reverse, so
    // storage opens an existing database and closes before it is dropped.
    TestDatabase database{GetParam()};
    std::unique_ptr<Storage> storage = OpenStorage(database.Location());
    int players = 0;
};

TEST_P(StorageTest, KeepsWhatItStoresAcrossReopening) {
    const std::int64_t player = storage->CreatePlayer("abc", 5);
    storage->SetName(player, "Ann");
    // The seed's top bit is set: read as a signed 64-bit integer it is -81985529216486896, which
    // must turn back into the same unsigned value.
    const RunRecord run = storage->CreateRun(player, 0xFEDCBA9876543210ULL, "2026-12-25", 77);
    storage.reset();
    storage = OpenStorage(database.Location());
    const auto found = storage->PlayerByTokenHash("abc");
    ASSERT_TRUE(found);
    EXPECT_EQ(found->first, player);
    EXPECT_EQ(found->second, "abc");
    EXPECT_FALSE(storage->PlayerByTokenHash("abd"));
    const auto again = storage->Run(run.id);
    ASSERT_TRUE(again);
    // Seeds use all 64 bits; the database's integers are signed.
    EXPECT_EQ(again->seed, 0xFEDCBA9876543210ULL);
    EXPECT_EQ(again->daily, "2026-12-25");
    EXPECT_EQ(again->issuedAtMs, 77);
}

TEST_P(StorageTest, ARunIsSubmittedOnceAndItsReplayKeptByteForByte) {
    const std::int64_t player = storage->CreatePlayer("abc", 5);
    const RunRecord run = storage->CreateRun(player, 1, "", 10);
    // The length of 16 counts the zero byte in the middle; text handling that stops at a zero
    // would keep only "bytes".
    const std::string replay("bytes\0with\xff zero", 16);
    const auto first = storage->Submit(run, replay, 20);
    ASSERT_TRUE(first);
    // The second try gives an empty result, and the claim below must still carry the first replay.
    EXPECT_FALSE(storage->Submit(run, "other", 30));
    const auto claimed = storage->ClaimNext(42, 40);
    ASSERT_TRUE(claimed);
    EXPECT_EQ(claimed->replay, replay);
    EXPECT_EQ(claimed->run.seed, 1u);
    EXPECT_EQ(claimed->submission.submittedAtMs, 20);
    EXPECT_FALSE(storage->ClaimNext(43, 50)) << "a claimed submission is nobody else's";

    // A worker that died gives its claim back to the queue.
    storage->Requeue(42);
    const auto reclaimed = storage->ClaimNext(43, 60);
    ASSERT_TRUE(reclaimed);
    // No time means a refusal: the reason is kept with the submission and nothing reaches the
    // board.
    storage->Finish(*reclaimed, std::nullopt, "bad seed", 70);
    const auto done = storage->Submission(*first);
    ASSERT_TRUE(done);
    EXPECT_EQ(done->status, "refused");
    EXPECT_EQ(done->reason, "bad seed");
    EXPECT_TRUE(storage->Top("", 10).empty());
}

// A server that died mid re-run leaves a claim no worker will finish: once its lease is over it is
// queued again, and the late verdict of its first holder changes nothing.
TEST_P(StorageTest, AClaimPastItsLeaseGoesToAnotherWorker) {
    const std::int64_t player = storage->CreatePlayer("abc", 5);
    const auto submission = storage->Submit(storage->CreateRun(player, 1, "", 10), "replay", 20);
    ASSERT_TRUE(submission);
    const auto lost = storage->ClaimNext(42, 100);
    ASSERT_TRUE(lost);
    // Claimed at 100, the submission is still held at exactly 100 + kClaimLeaseMs. One millisecond
    // later, in the next claim, it is free.
    EXPECT_FALSE(storage->ClaimNext(43, 100 + Storage::kClaimLeaseMs)) << "the lease is not over yet";

    const auto taken = storage->ClaimNext(43, 101 + Storage::kClaimLeaseMs);
    ASSERT_TRUE(taken);
    EXPECT_EQ(taken->submission.id, *submission);
    // The late verdict carries 999, better than the 500 that follows, so accepting it would show
    // on the board as well as in the status.
    storage->Finish(*lost, 999, "", 102 + Storage::kClaimLeaseMs);
    EXPECT_EQ(storage->Submission(*submission)->status, "running");
    storage->Finish(*taken, 500, "", 103 + Storage::kClaimLeaseMs);
    EXPECT_EQ(storage->Submission(*submission)->timeCs, 500);
    ASSERT_EQ(storage->Top("", 10).size(), 1u);
    EXPECT_EQ(storage->Top("", 10)[0].timeCs, 500);
}

TEST_P(StorageTest, WorkersRacingForTheQueueEachGetDifferentSubmissions) {
    const std::int64_t player = storage->CreatePlayer("abc", 5);
    constexpr int kSubmissions = 40;
    for (int i = 0; i < kSubmissions; ++i)
        ASSERT_TRUE(storage->Submit(storage->CreateRun(player, 1, "", 1), "r", 2));
    // Sized before the threads start: each one appends only to its own inner list, so no lock is
    // needed and the outer vector never moves.
    std::vector<std::vector<std::int64_t>> taken(4);
    std::vector<std::thread> workers;
    for (std::size_t w = 0; w < taken.size(); ++w) {
        // The index w is captured by value because the loop changes it while the threads run.
        workers.emplace_back([&, w] {
            // Each worker opens its own storage, so the race is settled in the database and not by
            // a shared object.
            const std::unique_ptr<Storage> own = OpenStorage(database.Location());
            // All claims use the same time, 3, so no lease can run out and hand a submission out
            // again.
            while (const auto claimed = own->ClaimNext(static_cast<std::int64_t>(w) + 1, 3)) {
                taken[w].push_back(claimed->submission.id);
            }
        });
    }
    for (std::thread& worker : workers) worker.join();
    std::vector<std::int64_t> all;
    for (const auto& mine : taken) all.insert(all.end(), mine.begin(), mine.end());
    // std::unique only finds equal neighbours, hence the sort. Forty ids without a repeat mean
    // that each submission was claimed exactly once.
    std::sort(all.begin(), all.end());
    EXPECT_EQ(all.size(), static_cast<std::size_t>(kSubmissions));
    EXPECT_EQ(std::unique(all.begin(), all.end()), all.end()) << "a submission was claimed twice";
}

TEST_P(StorageTest, BoardsKeepEachPlayersBestRankedWithTies) {
    const std::int64_t slow = Verified(1000);
    const std::int64_t tiedA = Verified(3000);
    const std::int64_t tiedB = Verified(3000);
    // A run with a day counts on that day's board and on the all-time board.
    const std::int64_t best = Verified(5000, "2026-12-25");
    Verified(800, "", slow);  // worse than the player's best: the board keeps 1000
    Verified(2000, "2026-12-25", slow);

    const std::vector<BoardEntry> top = storage->Top("", 10);
    ASSERT_EQ(top.size(), 4u);
    // Equal times share a rank and the next rank skips: slow has three better entries ahead of it,
    // so it is 4, not 3. Within the tie the earlier player comes first.
    const std::vector<std::pair<std::int64_t, std::int64_t>> expected = {
        {best, 1}, {tiedA, 2}, {tiedB, 2}, {slow, 4}};
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(top[i].playerId, expected[i].first) << i;
        EXPECT_EQ(top[i].rank, expected[i].second) << i;
    }
    EXPECT_EQ(top[3].timeCs, 2000) << "a better daily run betters the all-time best too";
    EXPECT_EQ(storage->Top("", 2).size(), 2u);

    const std::vector<BoardEntry> daily = storage->Top("2026-12-25", 10);
    ASSERT_EQ(daily.size(), 2u);
    EXPECT_EQ(daily[0].playerId, best);
    EXPECT_EQ(daily[1].playerId, slow);
    EXPECT_TRUE(storage->Top("2026-12-24", 10).empty());

    const auto standing = storage->Standing("", tiedB);
    ASSERT_TRUE(standing);
    EXPECT_EQ(standing->rank, 2);
    // A player without a time on that day has no standing there.
    EXPECT_FALSE(storage->Standing("2026-12-25", tiedA));
    // A rank is one more than the number of strictly better times. Only 5000 beats 3000, giving 2;
    // for 2999 the two ties beat it as well, giving 4.
    EXPECT_EQ(storage->RankOf("", 3000), 2);
    EXPECT_EQ(storage->RankOf("", 2999), 4);

    // One neighbour on each side plus the player. Ranks are those of the whole board, not
    // positions within this slice.
    const std::vector<BoardEntry> around = storage->Around("", tiedB, 1);
    ASSERT_EQ(around.size(), 3u);
    EXPECT_EQ(around[0].playerId, tiedA);
    EXPECT_EQ(around[0].rank, 2);
    EXPECT_EQ(around[1].playerId, tiedB);
    EXPECT_EQ(around[2].playerId, slow);
    EXPECT_EQ(around[2].rank, 4);
}

// Ranks come from per-second counts plus the entries of the time's own second: times on and beside
// second boundaries, ties and bests that move to another second rank as counting every entry would.
TEST_P(StorageTest, RanksMatchCountingEveryBetterTime) {
    const std::vector<std::int64_t> times = {99, 100, 101, 199, 200, 200, 250, 1000, 1099, 1100, 5};
    std::vector<std::int64_t> best;
    std::vector<std::int64_t> ids;
    for (const std::int64_t time : times) {
        ids.push_back(Verified(time));
        best.push_back(time);
    }
    // Three players improve: 99 becomes 1099 and ties with an existing time, 250 becomes 1250 and
    // takes the lead, and 5 becomes 1005. Each leaves its old second, whose count must drop, or
    // the ranks of slower times would be off.
    for (const std::size_t moved : {std::size_t{0}, std::size_t{6}, std::size_t{10}}) {
        best[moved] += 1000;
        Verified(best[moved], "", ids[moved]);
    }
    for (std::size_t i = 0; i < ids.size(); ++i) {
        // The expected rank is counted the slow way from the test's own list. For 1099 the better
        // times are 1250 and 1100, so its rank is 3.
        const std::int64_t better =
            std::count_if(best.begin(), best.end(), [&](std::int64_t t) { return t > best[i]; });
        const auto standing = storage->Standing("", ids[i]);
        ASSERT_TRUE(standing) << i;
        EXPECT_EQ(standing->timeCs, best[i]) << i;
        EXPECT_EQ(standing->rank, better + 1) << "time " << best[i];
        // Also asks for a time one hundredth higher, which may cross into the next second: 199
        // becomes 200, with six better times and so rank 7.
        EXPECT_EQ(
            storage->RankOf("", best[i] + 1),
            std::count_if(best.begin(), best.end(), [&](std::int64_t t) { return t > best[i] + 1; }) + 1)
            << "time " << best[i] + 1;
    }
    // The entries around a player are its neighbours in board order (time down, then player id up).
    std::vector<std::size_t> order(ids.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return best[a] != best[b] ? best[a] > best[b] : ids[a] < ids[b];
    });
    for (std::size_t at = 0; at < order.size(); ++at) {
        std::vector<std::int64_t> expected;
        // Up to two places on either side, cut off at the ends: place 0 expects places 0 to 2. The
        // test for at >= 2 keeps the unsigned subtraction from wrapping round.
        for (std::size_t k = at >= 2 ? at - 2 : 0; k < std::min(order.size(), at + 3); ++k)
            expected.push_back(ids[order[k]]);
        std::vector<std::int64_t> found;
        for (const BoardEntry& entry : storage->Around("", ids[order[at]], 2))
            found.push_back(entry.playerId);
        EXPECT_EQ(found, expected) << "around place " << at;
    }
}

TEST_P(StorageTest, RefusesASchemaNewerThanItKnows) {
    // The fixture's own storage is closed first, so that the only open connection is the raw one
    // that changes the version.
    storage.reset();
    { const std::unique_ptr<Storage> first = OpenStorage(database.Location()); }
    std::unique_ptr<SqlConnection> raw;
    if (GetParam() == Backend::Sqlite) {
        raw = std::make_unique<SqliteConnection>(database.Location());
    } else {
        raw = std::make_unique<PostgresConnection>(database.Location());
    }
    // Written past Storage, straight into its version table, to imitate a database left by a newer
    // server.
    raw->Query("UPDATE schema_version SET version = 999", {});
    raw.reset();
    // The inner catch checks that the message names the version found, then throws again so that
    // EXPECT_THROW still sees the error.
    EXPECT_THROW(
        {
            try {
                (void)OpenStorage(database.Location());
            } catch (const SqlError& error) {
                EXPECT_NE(std::string(error.what()).find("999"), std::string::npos) << error.what();
                throw;
            }
        },
        SqlError);
}

// Each test runs once per backend, with the backend's name at the end of the test's name.
INSTANTIATE_TEST_SUITE_P(Backends, StorageTest, ::testing::Values(Backend::Sqlite, Backend::Postgres),
                         BackendName);

}  // namespace
}  // namespace twintilt::server::testing
