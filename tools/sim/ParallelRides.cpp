/*
 * Runs each ride as a child process and gathers its report lines, keeping a limited number of
 * children alive at once. Start spawns a child with two pipes, one poll loop drains the pipes of
 * all running children, and Finish turns the collected text and exit status into a result. A child
 * moves from one step to the next through its descriptors: once both have reached end of file it
 * is waited for, and its slot goes to the next ride. The ride's index travels with the child, so
 * results land in the order of the rides whichever child ends first.
 */
#include "tools/sim/ParallelRides.h"

#include <fcntl.h>
#include <poll.h>
#include <sched.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <deque>
#include <utility>

#include "tools/sim/ReportLine.h"

extern char** environ;

namespace quiver::sim {
namespace {

// The tail of the child's log kept for the reason of a failed ride.
constexpr size_t LOG_TAIL_BYTES = 4096;

// One running ride. A descriptor of -1 means closed, and a Pid of -1 means no process exists, so
// there is nothing to wait for.
struct Child {
  size_t Index = 0;  // into the rides
  pid_t Pid = -1;
  int Out = -1;  // the child's standard output (the report lines)
  int Err = -1;  // its standard error (the game's log)
  std::string OutText;
  std::string ErrTail;
  std::string StartError;  // the child could not be started
};

// Resets the descriptor to -1, so closing twice does nothing and the poll loop stops listing it.
void CloseFd(int& fd) {
  if (fd >= 0) close(fd);
  fd = -1;
}

// Skips line breaks at the end first, so a log that ends in blank lines still yields text. For
// "a\nbcd\n\n" the last character kept is at 4 and the break before it at 1, which gives the 3
// characters from 2, "bcd".
std::string LastLine(const std::string& text) {
  size_t end = text.find_last_not_of("\r\n");
  if (end == std::string::npos) return "";
  const size_t start = text.find_last_of('\n', end);
  return text.substr(start == std::string::npos ? 0 : start + 1,
                     end - (start == std::string::npos ? 0 : start + 1) + 1);
}

// Starts rides[index]; on failure the child holds StartError and no process.
Child Start(const std::string& program, const Ride& ride, size_t index) {
  Child child;
  child.Index = index;
  int out[2];
  int err[2];
  if (pipe2(out, O_CLOEXEC) != 0) {
    child.StartError = std::string("no pipe for the ride: ") + std::strerror(errno);
    return child;
  }
  if (pipe2(err, O_CLOEXEC) != 0) {
    child.StartError = std::string("no pipe for the ride: ") + std::strerror(errno);
    close(out[0]);
    close(out[1]);
    return child;
  }
  // Every pipe end is close-on-exec, so a child holds only its own two (as its 1 and 2): a
  // sibling keeping a write end open would never let this one's reader see the end.
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The child's standard input is empty, so it can neither wait for the terminal nor take input
  // meant for the parent.
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  posix_spawn_file_actions_adddup2(&actions, err[1], 2);

  std::vector<std::string> args;
  args.push_back(program);
  args.insert(args.end(), ride.Args.begin(), ride.Args.end());
  std::vector<char*> argv;
  // The pointers lead into the strings of args, so args must be complete before this loop and stay
  // untouched until the spawn returns.
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);

  pid_t pid = -1;
  const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // The parent gives up its write ends whether or not the spawn worked; while it held them, its
  // own reads would never reach end of file.
  close(out[1]);
  close(err[1]);
  if (spawned != 0) {
    // posix_spawn returns its error number directly, so the text comes from that value and not
    // from errno.
    child.StartError = "cannot start " + program + ": " + std::strerror(spawned);
    close(out[0]);
    close(err[0]);
    return child;
  }
  child.Pid = pid;
  child.Out = out[0];
  child.Err = err[0];
  return child;
}

// Reads what is there; closes the end at end of file.
void Drain(int& fd, std::string& into, bool keepTail) {
  char buffer[8192];
  const ssize_t n = read(fd, buffer, sizeof buffer);
  if (n > 0) {
    into.append(buffer, static_cast<size_t>(n));
    // The log is cut only once it passes 8192 bytes, and then to its last 4096, so bytes aren't
    // moved on every read.
    if (keepTail && into.size() > 2 * LOG_TAIL_BYTES) into.erase(0, into.size() - LOG_TAIL_BYTES);
    return;
  }
  // An interrupted read is left for the next round of poll; any other error is treated like the
  // end of the output.
  if (n < 0 && (errno == EINTR || errno == EAGAIN)) return;
  CloseFd(fd);
}

std::string DescribeStatus(int status) {
  if (WIFSIGNALED(status)) {
    const int sig = WTERMSIG(status);
    const char* name = strsignal(sig);  // "Segmentation fault", "Killed", ...
    return std::string("the ride crashed (signal ") + std::to_string(sig) + (name ? std::string(", ") + name : "") +
           ")";
  }
  if (WIFEXITED(status)) return "the ride exited with status " + std::to_string(WEXITSTATUS(status));
  return "the ride ended oddly (status " + std::to_string(status) + ")";
}

// Builds the result from whatever the child managed to print. The checks run from cause to
// symptom, so a crash is named as such and not as the missing reports it led to. With 3 expected
// and 1 printed before a crash, the result holds the real report and two placeholders carrying the
// problem.
RideResult Finish(Child& child, const Ride& ride, int status, bool waited) {
  RideResult result;
  std::string parseProblem;
  size_t start = 0;
  while (start < child.OutText.size()) {
    size_t end = child.OutText.find('\n', start);
    if (end == std::string::npos) end = child.OutText.size();
    const std::string_view line(child.OutText.data() + start, end - start);
    start = end + 1;
    if (line.find_first_not_of(" \r\t") == std::string_view::npos) continue;
    LevelReport report;
    std::string error;
    if (ParseReportLine(line, report, error)) {
      // Reports beyond the expected number are dropped, which keeps the size of the result fixed.
      if (result.Reports.size() < static_cast<size_t>(ride.Expected)) result.Reports.push_back(std::move(report));
    } else if (parseProblem.empty()) {
      parseProblem = "the ride printed a line that is no report (" + error + ")";
    }
  }

  if (!child.StartError.empty()) {
    result.Problem = child.StartError;
  } else if (!waited) {
    result.Problem = "the ride could not be waited for";
  } else if (!(WIFEXITED(status) && WEXITSTATUS(status) == 0)) {
    result.Problem = DescribeStatus(status);
  } else if (!parseProblem.empty()) {
    result.Problem = parseProblem;
  } else if (result.Reports.size() < static_cast<size_t>(ride.Expected)) {
    result.Problem = result.Reports.empty() ? "the ride printed no report"
                                            : "the ride printed " + std::to_string(result.Reports.size()) + " of " +
                                                  std::to_string(ride.Expected) + " reports";
  }
  if (!result.Problem.empty()) {
    const std::string log = LastLine(child.ErrTail);
    if (!log.empty()) result.Problem += "; its log ends: " + log;
  }
  while (result.Reports.size() < static_cast<size_t>(ride.Expected)) {
    LevelReport missing;
    // A placeholder is numbered by its position in the ride, counted from 1.
    missing.RawLevel = static_cast<int32_t>(result.Reports.size()) + 1;
    missing.Outcome = Outcome::NOT_FINISHED;
    missing.Reason = result.Problem;
    result.Reports.push_back(std::move(missing));
  }
  return result;
}

}  // namespace

// Alternates between filling free slots, waiting for output and collecting ended children, until
// no ride is left to start or running. Both pipes of every child are read as it plays, since a
// child blocks once a pipe it writes to is full.
std::vector<RideResult> PlayRides(const std::string& program, const std::vector<Ride>& rides, int32_t jobs) {
  std::vector<RideResult> results(rides.size());
  const size_t limit = jobs < 1 ? 1 : static_cast<size_t>(jobs);
  std::deque<Child> running;
  size_t next = 0;
  while (next < rides.size() || !running.empty()) {
    while (next < rides.size() && running.size() < limit) {
      Child child = Start(program, rides[next], next);
      ++next;
      if (child.Pid < 0) {
        // A ride that could not start gets its result at once and takes up no slot, so the loop
        // goes straight on to the next one.
        results[child.Index] = Finish(child, rides[child.Index], 0, false);
        continue;
      }
      running.push_back(std::move(child));
    }
    if (running.empty()) continue;

    std::vector<pollfd> fds;
    std::vector<std::pair<size_t, bool>> owners;  // (running index, is the log)
    for (size_t i = 0; i < running.size(); ++i) {
      if (running[i].Out >= 0) {
        fds.push_back({running[i].Out, POLLIN, 0});
        owners.emplace_back(i, false);
      }
      if (running[i].Err >= 0) {
        fds.push_back({running[i].Err, POLLIN, 0});
        owners.emplace_back(i, true);
      }
    }
    if (!fds.empty()) {
      // Waits without a time limit; a child that ends closes its pipe ends, which wakes the poll
      // too.
      const int ready = poll(fds.data(), fds.size(), -1);
      if (ready < 0 && errno != EINTR) {
        // Nothing sensible is left to wait on: let every child's pipes close.
        for (Child& c : running) {
          CloseFd(c.Out);
          CloseFd(c.Err);
        }
      }
      // The results of poll are read only when it succeeded, and the indices in owners hold
      // because no child is removed before this loop ends.
      for (size_t k = 0; ready > 0 && k < fds.size(); ++k) {
        if (!(fds[k].revents & (POLLIN | POLLHUP | POLLERR | POLLNVAL))) continue;
        Child& c = running[owners[k].first];
        if (owners[k].second) {
          Drain(c.Err, c.ErrTail, true);
        } else {
          Drain(c.Out, c.OutText, false);
        }
      }
    }
    // A child whose pipes are both closed has ended (or is ending): wait for it.
    for (size_t i = 0; i < running.size();) {
      Child& c = running[i];
      if (c.Out >= 0 || c.Err >= 0) {
        ++i;
        continue;
      }
      int status = 0;
      pid_t got = -1;
      do {
        got = waitpid(c.Pid, &status, 0);
      } while (got < 0 && errno == EINTR);
      results[c.Index] = Finish(c, rides[c.Index], status, got == c.Pid);
      // The index stays where it is, as the next child has moved into this place.
      running.erase(running.begin() + static_cast<std::ptrdiff_t>(i));
    }
  }
  return results;
}

std::string SelfProgram() {
  char path[4096];
  // readlink adds no terminating zero, so one byte is held back for it.
  const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
  if (n <= 0) return "/proc/self/exe";
  path[n] = '\0';
  return path;
}

int32_t ProcessorCount() {
  // The processors this process may run on (a CI runner or container may allow fewer than it has).
  cpu_set_t allowed;
  CPU_ZERO(&allowed);
  if (sched_getaffinity(0, sizeof allowed, &allowed) == 0 && CPU_COUNT(&allowed) > 0) return CPU_COUNT(&allowed);
  // Used when the affinity mask can't be read; a failed query gives -1, which becomes 1, and the
  // count is capped at 1024.
  const long n = sysconf(_SC_NPROCESSORS_ONLN);
  return n < 1 ? 1 : (n > 1024 ? 1024 : static_cast<int32_t>(n));
}

}  // namespace quiver::sim
