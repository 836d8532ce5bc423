/*
 * Starts a child process with pipes on its standard input and output, feeds and drains both from
 * one thread, then reaps it. `run_program` owns the pipe ends through `Fd`, hands the child its
 * two and leaves the transfer to `exchange`. One deadline, fixed before the pipes are made, bounds
 * that transfer; when it fails, the child is killed before the wait.
 */
#include "process.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <csignal>

extern char** environ;

namespace quillon::expand {
namespace {

// Owns one descriptor. -1 stands for none, so a second close does nothing and `exchange` can read
// `get() < 0` as a finished direction.
class Fd {
 public:
  Fd() = default;
  explicit Fd(int fd) : fd_(fd) {}
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  ~Fd() { close(); }
  void reset(int fd) {
    close();
    fd_ = fd;
  }
  int get() const { return fd_; }
  void close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }

 private:
  int fd_ = -1;
};

struct Pipe {
  Fd read, write;
};

bool make_pipe(Pipe& pipe) {
  int fds[2];
  // Close-on-exec keeps the original descriptors out of the child, while the copies made by dup2
  // stay open there. A child holding the write end of its own input would never see that input
  // end.
  if (::pipe2(fds, O_CLOEXEC) != 0) return false;
  pipe.read.reset(fds[0]);
  pipe.write.reset(fds[1]);
  return true;
}

// Writes `input` to `to` and reads `from` until the end, at the same time, so
// that neither side blocks on a full pipe.
bool exchange(Fd& to, Fd& from, std::string_view input, std::string& output,
              std::chrono::steady_clock::time_point deadline) {
  // Poll reports room for some bytes, not for all that are left, so a blocking write could still
  // stall while the child waits for its output to be read.
  fcntl(to.get(), F_SETFL, O_NONBLOCK);
  std::size_t written = 0;
  if (input.empty()) to.close();
  std::array<char, 65536> buffer;
  while (from.get() >= 0) {
    std::array<pollfd, 2> fds{{{from.get(), POLLIN, 0}, {to.get(), POLLOUT, 0}}};
    const nfds_t count = to.get() >= 0 ? 2 : 1;
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return false;
    const int ready = ::poll(fds.data(), count, static_cast<int>(left.count()));
    if (ready == 0) return false;
    if (ready < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (count == 2 && fds[1].revents != 0) {
      const ssize_t n = ::write(to.get(), input.data() + written, input.size() - written);
      if (n < 0 && errno != EAGAIN && errno != EINTR) return false;
      if (n > 0) written += static_cast<std::size_t>(n);
      if (written == input.size()) to.close();
    }
    // Tests for any event, not just POLLIN, since a hang-up may arrive alone; the read then
    // returns 0 and ends the loop.
    if (fds[0].revents != 0) {
      const ssize_t n = ::read(from.get(), buffer.data(), buffer.size());
      if (n < 0 && errno != EAGAIN && errno != EINTR) return false;
      if (n == 0) from.close();
      if (n > 0) output.append(buffer.data(), static_cast<std::size_t>(n));
    }
  }
  return written == input.size();
}

}  // namespace

std::optional<std::string> run_program(const std::vector<std::string>& argv,
                                       std::string_view input,
                                       std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  Pipe to_child, from_child;
  if (argv.empty() || !make_pipe(to_child) || !make_pipe(from_child)) return std::nullopt;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, to_child.read.get(), STDIN_FILENO);
  posix_spawn_file_actions_adddup2(&actions, from_child.write.get(), STDOUT_FILENO);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  std::vector<char*> args;
  for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
  args.push_back(nullptr);
  pid_t pid = 0;
  const int spawned =
      posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  to_child.read.close();
  // Must go before `exchange`: while the parent holds a write end, the read never reaches its end.
  from_child.write.close();
  if (spawned != 0) return std::nullopt;

  std::string output;
  const bool exchanged =
      exchange(to_child.write, from_child.read, input, output, deadline);
  to_child.write.close();
  from_child.read.close();
  // The child has not been waited for yet, so `pid` still names it.
  if (!exchanged) ::kill(pid, SIGKILL);
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  if (!exchanged || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
  return output;
}

}  // namespace quillon::expand
