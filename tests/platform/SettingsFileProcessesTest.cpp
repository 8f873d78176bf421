/*
 * Runs the settings store in child processes and checks what survives concurrent writers, killed
 * writers, an unreadable file and a failing file system. A child's body returns an exit code and
 * fills a report; the parent judges these together with the files left in the folder. Where a test
 * needs special rights, a child that cannot get them returns kSetUpImpossible and the test is
 * skipped rather than failed. The dropped rights and the mounts stay inside the child, so the
 * parent and later tests are unaffected.
 */
#include <grp.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "ChildProcess.h"
#include "SettingsTestFolder.h"
#include "platform/FileSettingsStore.h"

namespace twintilt {
namespace {

namespace fs = std::filesystem;

// Must differ from the other codes the bodies return, 0 to 3, or a real failure would pass as a
// skip.
constexpr int kSetUpImpossible = 77;  // the child could not arrange what the test needs
constexpr int kPadKeys = 60;          // makes the file long enough that a torn write shows
constexpr int kNobody = 65534;

std::string Reason(int code) { return std::system_category().message(code); }

std::string PadLines() {
    std::string text;
    // Starting at 100 gives every key three digits, pad100 to pad159, so number order and text
    // order agree. Each line has 9 bytes, 540 in all.
    for (int i = 0; i < kPadKeys; ++i) text += "pad" + std::to_string(100 + i) + "=7\n";
    return text;
}

// Writers only set their own stamp over the pads, so every whole file is the pads followed by
// stamp lines. Empty when `text` is such a file.
std::string WholeFileProblem(const std::string& text) {
    static const std::string pads = PadLines();
    if (text.empty()) return "empty file";
    if (!text.starts_with(pads)) return "pads torn: \"" + text + "\"";
    // Either stamp may be missing, but stamp1 must come before stamp2. The match covers the whole
    // rest, so a line cut before its newline, such as "stamp1=2", is refused.
    static const std::regex stamps("(stamp1=[0-9]+\n)?(stamp2=[0-9]+\n)?");
    const std::string rest = text.substr(pads.size());
    if (!std::regex_match(rest, stamps)) return "bad stamp lines: \"" + rest + "\"";
    return {};
}

// Gives the number of the first stamp line, or 0 when there is none. For "stamp2=41" it skips the
// seven characters up to and including "=" and parsing stops at the newline, giving 41.
int StampOf(const std::string& text) {
    const std::size_t at = text.find("stamp");
    if (at == std::string::npos) return 0;
    int value = 0;
    const char* digits = text.data() + at + std::string_view("stampN=").size();
    std::from_chars(digits, text.data() + text.size(), value);
    return value;
}

ChildProcess::Body StampWriter(const fs::path& file, const std::string& key, int writes) {
    // The captures are copies because the body runs after StampWriter has returned.
    return [file, key, writes](std::string& report) {
        FileSettingsStore store(file, [&report](const std::string& warning) { report += warning + "\n"; });
        for (int i = 1; i <= writes; ++i) store.Set(key, i);
        // The report holds nothing but warnings here, so a single warning makes the child fail.
        return report.empty() ? 0 : 1;
    };
}

class SettingsFileProcessesTest : public ::testing::Test, protected SettingsTestFolder {};

TEST_F(SettingsFileProcessesTest, TwoGamesWritingAtOnceNeverShowAReaderATornOrEmptyFile) {
    constexpr int kWrites = 300;
    // The pads must be there before the writers start: each store loads them, and the first read
    // already expects a whole file.
    WriteFile(file, PadLines());
    ChildProcess first(StampWriter(file, "stamp1", kWrites));
    ChildProcess second(StampWriter(file, "stamp2", kWrites));

    int reads = 0;
    int torn = 0;
    std::string firstProblem;
    // Reads go on as long as either writer lives, so they fall between and during writes of both.
    while (first.Running() || second.Running()) {
        const std::string problem = WholeFileProblem(ReadFile(file));
        ++reads;
        // Counts every bad read but keeps only the first description.
        if (!problem.empty() && torn++ == 0) firstProblem = problem;
    }
    EXPECT_EQ(torn, 0) << torn << " of " << reads << " reads were not whole, first: " << firstProblem;
    EXPECT_EQ(first.Wait(), 0) << first.Report();
    EXPECT_EQ(second.Wait(), 0) << second.Report();

    const std::string last = ReadFile(file);
    EXPECT_EQ(WholeFileProblem(last), "");
    // The file is the last write of one of them.
    EXPECT_NE(last.find("=" + std::to_string(kWrites) + "\n"), std::string::npos) << last;
    // Writers that end normally must leave no temporary file behind.
    EXPECT_EQ(Entries(folder), std::vector<std::string>{"settings.txt"});
}

TEST_F(SettingsFileProcessesTest, WritersKilledMidWriteLeaveAWholeFile) {
    constexpr int kRounds = 25;
    // Far more writes than a round needs, so the children are stopped by Kill and not by
    // finishing.
    constexpr int kEndlessWrites = 1'000'000;
    WriteFile(file, PadLines());
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        ChildProcess first(StampWriter(file, "stamp1", kEndlessWrites));
        ChildProcess second(StampWriter(file, "stamp2", kEndlessWrites));
        // Kill once both are writing, at whatever point of a write they are.
        int seen = 0;
        // The target runs from 3 to 7 with the round number, which moves the kill to different
        // moments. The loop also ends if a child exits early.
        while (seen < 3 + round % 5 && first.Running() && second.Running()) {
            const int stamp = StampOf(ReadFile(file));
            if (stamp > 0 && stamp != seen) ++seen;
        }
        first.Kill();
        second.Kill();
        EXPECT_EQ(WholeFileProblem(ReadFile(file)), "");
    }
    // A killed write may leave its temporary file behind, never a part of the real one.
    for (const std::string& name : Entries(folder)) {
        if (name != "settings.txt") {
            EXPECT_TRUE(name.ends_with(".tmp")) << name;
        }
    }
    std::vector<std::string> warnings;
    FileSettingsStore reopened(file, [&warnings](const std::string& text) { warnings.push_back(text); });
    EXPECT_TRUE(warnings.empty());
    // No writer sets this key, so its value can only come from the pads that survived every round.
    EXPECT_EQ(reopened.Get("pad100"), 7);
}

// Drops root, under which a mode 000 file would still be readable.
bool BecomeAnOrdinaryUser(std::string& why) {
    // Without root there is nothing to drop, and the file's mode already applies.
    if (::geteuid() != 0) return true;
    // The groups must go first: once setuid has given up root, the process may no longer change
    // them.
    if (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0) {
        why = "cannot drop root: " + Reason(errno);
        return false;
    }
    return true;
}

TEST_F(SettingsFileProcessesTest, AFileTheGameCannotReadIsNeverReplaced) {
    // The folder is writable by anyone, so nothing but the store's own rule keeps the file.
    fs::permissions(folder, fs::perms::all);
    WriteFile(file, "sfx=1\n");
    fs::permissions(file, fs::perms::none);

    ChildProcess game([this](std::string& report) {
        if (!BecomeAnOrdinaryUser(report)) return kSetUpImpossible;
        // Some rights can still open a file with mode 000; the test would then prove nothing, so
        // it is skipped.
        if (::access(file.c_str(), R_OK) == 0) {
            report = "the file stays readable with mode 000";
            return kSetUpImpossible;
        }
        FileSettingsStore store(file, [&report](const std::string& warning) { report += warning + "\n"; });
        store.Set("music", -1);
        store.Set("sfx", -1);
        store.Delete("sfx");
        store.Save();
        // Reads the value from memory. A lost change would show as 0, not -1.
        report += "music=" + std::to_string(store.Get("music").value_or(0)) + "\n";
        return 0;
    });
    const int code = game.Wait();
    if (code == kSetUpImpossible) GTEST_SKIP() << game.Report();
    ASSERT_EQ(code, 0) << game.Report();

    const std::string& report = game.Report();
    EXPECT_TRUE(report.starts_with("cannot read settings file " + file.string() + ": " + Reason(EACCES)))
        << report;
    // Said once, and the change lives on in memory.
    EXPECT_EQ(std::count(report.begin(), report.end(), '\n'), 2) << report;
    // The leading newline ties this to a line of its own, right after the single warning.
    EXPECT_TRUE(report.ends_with("\nmusic=-1\n")) << report;

    // A replacement would be a new file with other permissions, so the untouched mode shows that
    // the old one is still there.
    EXPECT_EQ(fs::status(file).permissions(), fs::perms::none);
    EXPECT_EQ(Entries(folder), std::vector<std::string>{"settings.txt"});
    // The content can be compared only after the owner may read again.
    fs::permissions(file, fs::perms::owner_read);
    EXPECT_EQ(ReadFile(file), "sfx=1\n");
}

// Gives this process mounts of its own, so that it can mount a small or read-only file system.
bool EnterOwnMounts(std::string& why) {
    // The ids must be read before unshare; in a new user namespace without mappings the real ones
    // are no longer visible.
    const uid_t uid = ::geteuid();
    const gid_t gid = ::getegid();
    // Root needs only a mount namespace. An ordinary user also needs a user namespace, inside
    // which it has the right to mount.
    if (::unshare(uid == 0 ? CLONE_NEWNS : CLONE_NEWUSER | CLONE_NEWNS) != 0) {
        why = "cannot have mounts of its own: " + Reason(errno);
        return false;
    }
    if (uid != 0) {
        // The kernel refuses an unprivileged gid_map until setgroups is denied, so this write
        // comes first.
        std::ofstream("/proc/self/setgroups") << "deny";
        // Maps one id: user 0 inside is the caller outside, for example "0 1000 1".
        std::ofstream("/proc/self/uid_map") << "0 " << uid << " 1";
        std::ofstream("/proc/self/gid_map") << "0 " << gid << " 1";
    }
    // Without this, mounts made here could spread to the namespace the process came from.
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
        why = "cannot make its mounts private: " + Reason(errno);
        return false;
    }
    return true;
}

TEST_F(SettingsFileProcessesTest, AFailedWriteNamesTheSystemsReasonAndTheNextWriteStoresEverything) {
    const fs::path filler = folder / "filler";
    // spoil makes the next write fail and mend undoes it; both return false if they had no effect.
    // They are plain function pointers, so the lambdas capture nothing and get the paths as
    // arguments.
    const struct Case {
        const char* name;
        int expected;
        bool (*spoil)(const fs::path& folder, const fs::path& filler);
        bool (*mend)(const fs::path& folder, const fs::path& filler);
    } cases[] = {
        {"full disk", ENOSPC,
         [](const fs::path&, const fs::path& fill) {
             // The settings file has the first of the two pages; the filler takes the second.
             WriteFile(fill, std::string(4096, 'x'));
             // A failed stream write is silent, so the size confirms that the filler really took
             // its 4096 of the 8192 bytes.
             return fs::file_size(fill) == 4096;
         },
         [](const fs::path&, const fs::path& fill) { return fs::remove(fill); }},
        {"read-only folder", EROFS,
         [](const fs::path& at, const fs::path&) {
             return ::mount(nullptr, at.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) == 0;
         },
         [](const fs::path& at, const fs::path&) {
             return ::mount(nullptr, at.c_str(), nullptr, MS_REMOUNT, "size=8k") == 0;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ChildProcess game([&](std::string& report) {
            if (!EnterOwnMounts(report)) return kSetUpImpossible;
            // The new file system covers the folder only for this child. The parent cannot see its
            // files, so their contents travel back in the report.
            if (::mount("tmpfs", folder.c_str(), "tmpfs", 0, "size=8k") != 0) {
                report = "cannot mount a small file system: " + Reason(errno);
                return kSetUpImpossible;
            }
            WriteFile(file, "sfx=1\n");
            // Spoiling comes after the file is written and before the store opens it: loading
            // still works and only the write fails.
            if (!c.spoil(folder, filler)) return 2;
            FileSettingsStore store(file,
                                    [&report](const std::string& warning) { report += warning + "\n"; });
            store.Set("music", 0);
            report += "|" + ReadFile(file) + "|";
            if (!c.mend(folder, filler)) return 3;
            // No value changes after mending, so Save must still know that the failed write is
            // owed.
            store.Save();
            report += ReadFile(file) + "|";
            for (const std::string& name : Entries(folder)) report += name + " ";
            return 0;
        });
        const int code = game.Wait();
        // Skipping leaves the whole test, so the remaining cases are not tried either.
        if (code == kSetUpImpossible) GTEST_SKIP() << game.Report();
        ASSERT_EQ(code, 0) << game.Report();
        const std::string& report = game.Report();
        // Everything before the first bar is warnings; the file contents and folder listing follow
        // it.
        const std::string warning = report.substr(0, report.find('|'));
        EXPECT_TRUE(warning.starts_with("cannot replace settings file " + file.string() + ": ")) << report;
        EXPECT_NE(warning.find(Reason(c.expected)), std::string::npos) << report;
        EXPECT_EQ(warning.find('\n'), warning.size() - 1) << "one warning: " << report;
        // The old file stayed whole; after mending, one write stored both values and nothing else.
        EXPECT_EQ(report.substr(warning.size()), "|sfx=1\n|music=0\nsfx=1\n|settings.txt ") << report;
    }
}

}  // namespace
}  // namespace twintilt
