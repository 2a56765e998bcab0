// ProcessLauncher: double fork so the launched program is re-parented to init, with a
// close-on-exec pipe that carries errno back when exec fails.
#include "platform/device/ProcessLauncher.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace dj {

Status ProcessLauncher::SpawnDetached(const std::vector<std::string>& argv) {
  if (argv.empty() || argv[0].empty()) return Status::Fail("no program to run");
  // Everything the child needs is prepared before fork: after it only async-signal-safe
  // calls are allowed in a threaded process.
  std::vector<char*> args;
  args.reserve(argv.size() + 1);
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);

  int errPipe[2];
  if (pipe2(errPipe, O_CLOEXEC) != 0) return Status::Fail(std::string("pipe: ") + std::strerror(errno));
  int devNull = open("/dev/null", O_RDWR | O_CLOEXEC);

  pid_t child = fork();
  if (child < 0) {
    int e = errno;
    close(errPipe[0]);
    close(errPipe[1]);
    if (devNull >= 0) close(devNull);
    return Status::Fail(std::string("fork: ") + std::strerror(e));
  }
  if (child == 0) {
    close(errPipe[0]);
    pid_t grandchild = fork();
    if (grandchild < 0) {
      int e = errno;
      (void)!write(errPipe[1], &e, sizeof e);
      _exit(1);
    }
    if (grandchild > 0) _exit(0);
    setsid();
    if (devNull >= 0) {
      dup2(devNull, STDIN_FILENO);
      dup2(devNull, STDOUT_FILENO);
      dup2(devNull, STDERR_FILENO);
    }
    execvp(args[0], args.data());
    int e = errno;
    (void)!write(errPipe[1], &e, sizeof e);
    _exit(127);
  }

  close(errPipe[1]);
  if (devNull >= 0) close(devNull);
  int status = 0;
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  int childErr = 0;
  ssize_t n;
  do {
    n = read(errPipe[0], &childErr, sizeof childErr);
  } while (n < 0 && errno == EINTR);
  close(errPipe[0]);
  if (n == static_cast<ssize_t>(sizeof childErr))
    return Status::Fail("cannot run " + argv[0] + ": " + std::strerror(childErr));
  return Status::Ok();
}

}  // namespace dj
