// Running the built game as a child process: with output captured (popen), or started
// and killed at a chosen moment (fork/exec, SIGKILL). The environment keeps it headless.
#pragma once

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

namespace dj::test {

struct ChildRun {
  int status = -1;
  std::string output;
  bool ok() const { return WIFEXITED(status) && WEXITSTATUS(status) == 0; }
};

/// Runs djdrive with `args` (already quoted as needed) and `env` ("A=1 B=2" prefix).
inline ChildRun RunGame(const std::string& args, const std::string& env = {}) {
  ChildRun r;
  const std::string cmd = env + (env.empty() ? "" : " ") + std::string(DJDRIVE_EXE) + " " + args + " 2>&1";
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return r;
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0) r.output.append(buf, n);
  r.status = pclose(p);
  return r;
}

/// Starts djdrive with `args` and the extra environment entries; returns the pid.
inline pid_t StartGame(const std::vector<std::string>& args, const std::vector<std::string>& env) {
  std::vector<std::string> all{DJDRIVE_EXE};
  all.insert(all.end(), args.begin(), args.end());
  pid_t pid = fork();
  if (pid == 0) {
    for (const std::string& e : env) putenv(const_cast<char*>(e.c_str()));
    std::vector<char*> argv;
    for (std::string& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    FILE* devnull = std::fopen("/dev/null", "w");
    if (devnull) {
      dup2(fileno(devnull), 1);
      dup2(fileno(devnull), 2);
    }
    execv(DJDRIVE_EXE, argv.data());
    _exit(127);
  }
  return pid;
}

/// Kills the child with SIGKILL after `delay` unless it ended first; true when killed.
inline bool KillAfter(pid_t pid, std::chrono::microseconds delay) {
  auto until = std::chrono::steady_clock::now() + delay;
  int status = 0;
  while (std::chrono::steady_clock::now() < until) {
    if (waitpid(pid, &status, WNOHANG) == pid) return false;
    std::this_thread::sleep_for(std::chrono::microseconds(500));
  }
  kill(pid, SIGKILL);
  waitpid(pid, &status, 0);
  return WIFSIGNALED(status);
}

}  // namespace dj::test
