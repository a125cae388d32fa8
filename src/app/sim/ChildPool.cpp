/*
 * Forks one child per task and gathers what each writes until all have ended. A single loop in the
 * parent does everything in turn: pass on a stop request, fill free places, poll the pipes, read
 * what arrived, and reap children whose two pipes have both closed. The end of the pipes, not a
 * signal, tells the parent that a child is finished, so it matters which process holds which pipe
 * end. Each outcome, including a failed start, leaves through the `finished` hook.
 */
#include "app/sim/ChildPool.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <deque>
#include <exception>
#include <list>

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace isle::sim {
namespace {

constexpr size_t kLongestKeptLine = 400;  // of a child's stderr

// The parent's record of one running child. The descriptors are the read ends of its pipes, set to
// -1 once closed; both at -1 means ready to reap. The partial strings hold text whose newline has
// not arrived yet.
struct Child {
    pid_t pid = -1;
    int lineFd = -1, errFd = -1;
    std::string linePartial, errPartial;
    std::deque<std::string> errTail;
    ChildOutcome outcome;
};

// Bounds what a noisy child can make the parent hold: each line is cut to 400 bytes plus dots, and
// the oldest line goes once there are more than kStderrTailLines.
void KeepErrLine(Child& c, std::string line) {
    if (line.size() > kLongestKeptLine) line = line.substr(0, kLongestKeptLine) + "...";
    c.errTail.push_back(std::move(line));
    if (c.errTail.size() > kStderrTailLines) c.errTail.pop_front();
}

// Reads what there is; false at the end of the pipe (or on an error).
bool Drain(int fd, std::string& partial, const std::function<void(std::string)>& line) {
    char buffer[65536];
    // One read per call: poll has reported the descriptor, so this does not wait, and anything
    // left over is reported by the next poll. With "ab" kept from before, reading "c\nde" delivers
    // "abc" and keeps "de".
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) return true;
    if (n <= 0) return false;
    partial.append(buffer, size_t(n));
    size_t start = 0;
    for (size_t end; (end = partial.find('\n', start)) != std::string::npos; start = end + 1)
        line(partial.substr(start, end - start));
    partial.erase(0, start);
    return true;
}

// Runs in the forked process and never returns, so the child cannot fall back into the parent's
// loop.
[[noreturn]] void BecomeChild(int index, const ChildTask& task, int lineFd, int errFd,
                              const std::list<Child>& others) {
    // Fork copied the parent's read ends of the other children's pipes. Held open here, they would
    // keep a sibling from getting a broken pipe after the parent is gone.
    for (const Child& other : others) {
        if (other.lineFd >= 0) close(other.lineFd);
        if (other.errFd >= 0) close(other.errFd);
    }
    // Whatever the task prints, to either stream, joins the kept tail; the
    // parent's stdout carries the summary lines only.
    dup2(errFd, STDOUT_FILENO);
    dup2(errFd, STDERR_FILENO);
    close(errFd);
    if (const int devNull = open("/dev/null", O_RDONLY); devNull >= 0) {
        dup2(devNull, STDIN_FILENO);
        close(devNull);
    }
    // Handlers set in the parent are inherited by fork. With the defaults back, the pool's SIGTERM
    // ends a child unless its task installs a handler of its own.
    std::signal(SIGINT, SIG_DFL);
    std::signal(SIGTERM, SIG_DFL);
    std::signal(SIGPIPE, SIG_DFL);
    int code = 70;
    try {
        code = task(index, lineFd);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "uncaught exception: %s\n", e.what());
    } catch (...) {
        std::fprintf(stderr, "uncaught exception\n");
    }
    // _exit does not flush stdio, so without this the last printed lines would be missing from the
    // kept tail.
    std::fflush(stdout);
    std::fflush(stderr);
    // No exit(): the atexit handlers and static destructors belong to the
    // parent's program state, copied into this process by fork.
    _exit(code);
}

}  // namespace

int RunInChildren(int count, int jobs, const ChildTask& task, const ChildPoolHooks& hooks) {
    // With no place for even one child, the loop below would spin without starting anything.
    jobs = std::max(1, jobs);
    std::list<Child> running;
    int next = 0, done = 0;
    bool stopping = false;
    auto report = [&] {
        if (hooks.progress) hooks.progress(done, int(running.size()));
    };
    auto finish = [&](ChildOutcome&& outcome) {
        ++done;
        if (hooks.finished) hooks.finished(std::move(outcome));
        report();
    };

    while ((!stopping && next < count) || !running.empty()) {
        // `stopping` stays set, so the running children get SIGTERM once; the outer loop then goes
        // on until they have all been reaped.
        if (!stopping && hooks.stopRequested && hooks.stopRequested()) {
            stopping = true;
            for (const Child& c : running) kill(c.pid, SIGTERM);
        }
        while (!stopping && next < count && int(running.size()) < jobs) {
            const int index = next++;
            // Used only if the start fails. The index is spent either way, so a failed start
            // counts in `done` and in the returned number.
            ChildOutcome failed;
            failed.index = index;
            int linePipe[2], errPipe[2];
            if (pipe(linePipe) != 0) {
                failed.startError = std::string("no pipe: ") + std::strerror(errno);
                finish(std::move(failed));
                continue;
            }
            if (pipe(errPipe) != 0) {
                failed.startError = std::string("no pipe: ") + std::strerror(errno);
                close(linePipe[0]), close(linePipe[1]);
                finish(std::move(failed));
                continue;
            }
            // Buffered output would otherwise be written twice, once by each process.
            std::fflush(nullptr);
            const pid_t pid = fork();
            if (pid == 0) {
                close(linePipe[0]);
                close(errPipe[0]);
                BecomeChild(index, task, linePipe[1], errPipe[1], running);
            }
            // The parent must drop the write ends before the next fork. While any process holds
            // one, the pipe never reports its end, and this child would never be reaped.
            close(linePipe[1]);
            close(errPipe[1]);
            if (pid < 0) {
                failed.startError = std::string("could not start a process: ") + std::strerror(errno);
                close(linePipe[0]), close(errPipe[0]);
                finish(std::move(failed));
                continue;
            }
            Child& c = running.emplace_back();
            c.pid = pid;
            c.lineFd = linePipe[0];
            c.errFd = errPipe[0];
            c.outcome.index = index;
            report();
        }
        // Every start may have failed, or a stop came first; the loop condition then decides
        // whether anything is left to do.
        if (running.empty()) continue;

        std::vector<pollfd> fds;
        // Built in step with `fds`, so owners[i] belongs to fds[i]. The Child pointers stay valid
        // because a std::list does not move its elements, and none is erased until the reading is
        // done.
        std::vector<std::pair<Child*, bool>> owners;  // (child, is its line pipe)
        for (Child& c : running) {
            if (c.lineFd >= 0) fds.push_back({c.lineFd, POLLIN, 0}), owners.push_back({&c, true});
            if (c.errFd >= 0) fds.push_back({c.errFd, POLLIN, 0}), owners.push_back({&c, false});
        }
        // The timeout only bounds how late a stop request is seen.
        if (poll(fds.data(), fds.size(), 200) < 0 && errno != EINTR) {
            // Cannot happen with valid descriptors; end the children rather
            // than spin, and report them like any other.
            std::perror("islefall: poll");
            for (Child& c : running) {
                kill(c.pid, SIGKILL);
                if (c.lineFd >= 0) close(c.lineFd), c.lineFd = -1;
                if (c.errFd >= 0) close(c.errFd), c.errFd = -1;
            }
            stopping = true;
        }
        for (size_t i = 0; i < fds.size(); ++i) {
            // A hang-up is handled by reading too, since a child that has ended may have left data
            // in the pipe; only a read of zero bytes closes it.
            if (!(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
            Child& c = *owners[i].first;
            if (owners[i].second) {
                if (!Drain(c.lineFd, c.linePartial, [&](std::string l) { c.outcome.lines.push_back(std::move(l)); })) {
                    close(c.lineFd);
                    c.lineFd = -1;
                }
            } else if (!Drain(c.errFd, c.errPartial, [&](std::string l) { KeepErrLine(c, std::move(l)); })) {
                close(c.errFd);
                c.errFd = -1;
            }
        }
        for (auto it = running.begin(); it != running.end();) {
            Child& c = *it;
            if (c.lineFd >= 0 || c.errFd >= 0) {
                ++it;
                continue;
            }
            // Both pipes are closed: the child has ended or is about to.
            int status = 0;
            // An interrupted wait leaves status at 0, which would read as a normal exit with code
            // 0, so it is repeated.
            while (waitpid(c.pid, &status, 0) < 0 && errno == EINTR) {
            }
            // A last line without a newline, as a crash may leave it, is still delivered.
            if (!c.linePartial.empty()) c.outcome.lines.push_back(std::move(c.linePartial));
            if (!c.errPartial.empty()) KeepErrLine(c, std::move(c.errPartial));
            c.outcome.stderrTail.assign(c.errTail.begin(), c.errTail.end());
            c.outcome.exited = WIFEXITED(status);
            c.outcome.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 0;
            c.outcome.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
            // Taken out before the erase destroys the child, and reported after it, so the
            // progress hook no longer counts this child as running.
            ChildOutcome outcome = std::move(c.outcome);
            it = running.erase(it);
            finish(std::move(outcome));
        }
    }
    return next;
}

std::string DescribeEnd(const ChildOutcome& o) {
    // Checked first, because an outcome that never started has neither `exited` nor a signal set.
    if (!o.startError.empty()) return o.startError;
    if (o.exited) return "exited with status " + std::to_string(o.exitCode);
    if (o.signal) {
        const char* name = strsignal(o.signal);
        return "killed by signal " + std::to_string(o.signal) + (name ? std::string(" (") + name + ")" : "");
    }
    return "ended in an unknown way";
}

}  // namespace isle::sim
