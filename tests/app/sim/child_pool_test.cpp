/*
 * Runs small tasks through the process pool and checks what it reports of each child: its lines,
 * its exit code or signal, and the last lines of its stderr. RunTasks wraps RunInChildren, files
 * the outcomes by task index and notes the highest number running at once. The tests give it tasks
 * that finish, that crash or throw, and that wait until a signal comes. A task's body runs in
 * another process, so changes it makes to variables do not reach the test.
 */
#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <map>
#include <stdexcept>
#include <string>

#include <unistd.h>

#include "app/sim/ChildPool.h"

namespace isle::sim::test {
namespace {

// Writes straight to the descriptor, so no line waits in a stdio buffer when the task kills
// itself.
void WriteLine(int fd, const std::string& line) {
    const std::string text = line + "\n";
    ASSERT_EQ(write(fd, text.data(), text.size()), ssize_t(text.size()));
}

struct PoolRun {
    std::map<int, ChildOutcome> outcomes;
    int mostRunning = 0;
    int started = 0;
};

PoolRun RunTasks(int count, int jobs, const ChildTask& task, std::function<bool(int started)> stop = nullptr) {
    PoolRun run;
    ChildPoolHooks hooks;
    hooks.finished = [&](ChildOutcome&& o) {
        EXPECT_FALSE(run.outcomes.count(o.index)) << "task " << o.index << " reported twice";
        run.outcomes[o.index] = std::move(o);
    };
    // Kept from the latest progress report: finished plus running children is the number started
    // so far, which is what stop is asked about.
    int done = 0, running = 0;
    hooks.progress = [&](int d, int r) {
        done = d, running = r;
        run.mostRunning = std::max(run.mostRunning, r);
    };
    if (stop) hooks.stopRequested = [&] { return stop(done + running); };
    run.started = RunInChildren(count, jobs, task, hooks);
    return run;
}

TEST(ChildPool, RunsEveryTaskOnceInItsOwnProcessAtMostJobsAtATime) {
    const pid_t parent = getpid();
    const PoolRun run = RunTasks(6, 2, [parent](int index, int fd) {
        WriteLine(fd, "task " + std::to_string(index));
        WriteLine(fd, getpid() != parent ? "in a child" : "in the parent");
        std::fprintf(stdout, "stdout of %d\n", index);  // kept with stderr, off the parent's stdout
        // The index doubles as the exit code, which ties each outcome to its own task.
        return index;
    });
    EXPECT_EQ(run.started, 6);
    EXPECT_LE(run.mostRunning, 2);
    ASSERT_EQ(run.outcomes.size(), 6u);
    for (const auto& [index, o] : run.outcomes) {
        EXPECT_TRUE(o.exited);
        EXPECT_EQ(o.exitCode, index);
        EXPECT_EQ(o.lines, (std::vector<std::string>{"task " + std::to_string(index), "in a child"}));
        EXPECT_EQ(o.stderrTail, (std::vector<std::string>{"stdout of " + std::to_string(index)}));
    }
}

TEST(ChildPool, ACrashedOrThrowingChildIsReportedWithItsLastLines) {
    const PoolRun run = RunTasks(3, 3, [](int index, int fd) -> int {
        WriteLine(fd, "before");
        if (index == 1) {
            for (size_t i = 0; i < kStderrTailLines + 10; ++i) std::fprintf(stderr, "line %zu\n", i);
            // SIGKILL leaves stdio no chance to write out its buffers, so this has to be done
            // before it.
            std::fflush(stderr);
            kill(getpid(), SIGKILL);  // no handler can soften this one
        }
        if (index == 2) throw std::runtime_error("no island");
        return 0;
    });
    ASSERT_EQ(run.outcomes.size(), 3u);
    const ChildOutcome& killed = run.outcomes.at(1);
    EXPECT_FALSE(killed.exited);
    EXPECT_EQ(killed.signal, SIGKILL);
    EXPECT_NE(DescribeEnd(killed).find("killed by signal 9"), std::string::npos) << DescribeEnd(killed);
    EXPECT_EQ(killed.lines, std::vector<std::string>{"before"});
    ASSERT_EQ(killed.stderrTail.size(), kStderrTailLines);
    EXPECT_EQ(killed.stderrTail.front(), "line 10");
    EXPECT_EQ(killed.stderrTail.back(), "line " + std::to_string(kStderrTailLines + 9));

    const ChildOutcome& threw = run.outcomes.at(2);
    EXPECT_TRUE(threw.exited);
    EXPECT_NE(threw.exitCode, 0);
    ASSERT_FALSE(threw.stderrTail.empty());
    EXPECT_NE(threw.stderrTail.back().find("no island"), std::string::npos);

    // The child that neither crashed nor threw must end as usual beside the two that did.
    EXPECT_TRUE(run.outcomes.at(0).exited);
    EXPECT_EQ(run.outcomes.at(0).exitCode, 0);
}

TEST(ChildPool, AStopStartsNoMoreAndEndsTheRunningChildren) {
    const PoolRun run = RunTasks(
        10, 2,
        [](int, int) -> int {
            for (;;) pause();  // only a signal ends it
        },
        [](int started) { return started >= 2; });
    // Neither of the two running children ends by itself, so without the stop the pool would wait
    // for ever.
    EXPECT_EQ(run.started, 2);
    ASSERT_EQ(run.outcomes.size(), 2u);
    for (const auto& [index, o] : run.outcomes) EXPECT_EQ(o.signal, SIGTERM) << DescribeEnd(o);
}

}  // namespace
}  // namespace isle::sim::test
