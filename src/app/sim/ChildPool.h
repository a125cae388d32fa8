#pragma once
// Runs numbered tasks in child processes, a few at a time. Every child is
// forked from this (single-threaded) process and gets a pipe for its lines;
// its stdout and stderr go to a second pipe, of which the last lines are
// kept to explain a crash. A child that crashes or is killed is reported
// like any other, with how it ended: nothing is dropped.
//
// A process per task, rather than a thread, because a task here is a whole
// game world with its singletons and its one random generator: processes
// keep rounds from sharing any state, and a crash ends one round only.

#include <functional>
#include <string>
#include <vector>

namespace isle::sim {

struct ChildOutcome {
    int index = 0;
    std::vector<std::string> lines;       // what it wrote to its line pipe
    std::vector<std::string> stderrTail;  // the last lines of its stdout and stderr
    bool exited = false;                  // else a signal ended it (or it never started)
    int exitCode = 0;                     // when it exited
    int signal = 0;                       // when a signal ended it
    std::string startError;               // when it could not be started
};

// What a child runs: index, the file descriptor for its lines. The return
// value becomes the child's exit code; an exception is printed and exits 70.
using ChildTask = std::function<int(int index, int lineFd)>;

struct ChildPoolHooks {
    std::function<void(ChildOutcome&&)> finished;        // in the parent, as each child ends
    std::function<void(int done, int running)> progress; // after every start and end
    std::function<bool()> stopRequested;                 // no new children once true; running ones get SIGTERM
};

// Tasks 0 .. count-1, started in order, at most `jobs` at once. Returns how
// many were started (fewer than `count` after a stop).
int RunInChildren(int count, int jobs, const ChildTask& task, const ChildPoolHooks& hooks);

// "exited with status 3", "killed by signal 11 (Segmentation fault)", ...
std::string DescribeEnd(const ChildOutcome& outcome);

inline constexpr size_t kStderrTailLines = 40;

}  // namespace isle::sim
