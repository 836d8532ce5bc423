#include "rustfmt.h"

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
  if (::pipe2(fds, O_CLOEXEC) != 0) return false;
  pipe.read.reset(fds[0]);
  pipe.write.reset(fds[1]);
  return true;
}

// Writes `input` to `to` and reads `from` until the end, at the same time, so
// that neither side blocks on a full pipe.
bool exchange(Fd& to, Fd& from, std::string_view input, std::string& output,
              std::chrono::steady_clock::time_point deadline) {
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

std::optional<std::string> run_rustfmt(std::string_view code,
                                       std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  Pipe input, output;
  if (!make_pipe(input) || !make_pipe(output)) return std::nullopt;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, input.read.get(), STDIN_FILENO);
  posix_spawn_file_actions_adddup2(&actions, output.write.get(), STDOUT_FILENO);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  char program[] = "rustfmt";
  char edition_flag[] = "--edition";
  char edition[] = "2021";
  char emit_flag[] = "--emit";
  char emit[] = "stdout";
  char* argv[] = {program, edition_flag, edition, emit_flag, emit, nullptr};
  pid_t pid = 0;
  const int spawned = posix_spawnp(&pid, program, &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  input.read.close();
  output.write.close();
  if (spawned != 0) return std::nullopt;

  std::string formatted;
  const bool exchanged = exchange(input.write, output.read, code, formatted, deadline);
  input.write.close();
  output.read.close();
  if (!exchanged) ::kill(pid, SIGKILL);
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  if (!exchanged || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
  return formatted;
}

}  // namespace quillon::expand
