#pragma once

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

// Processes as /proc shows them, for tests that check what is left running, the one way
// tests signal a process, and a program run to its end.
namespace testproc {

// Runs a program found on PATH to its end, its standard error discarded; whether it exited
// with 0. What it printed, less the last line break, goes to out.
inline bool RunProgram(const std::vector<std::string>& argv, std::string* out = nullptr) {
    int pipeEnds[2];
    if (pipe2(pipeEnds, O_CLOEXEC) != 0) {
        return false;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    std::vector<char*> args;
    for (const std::string& a : argv) {
        args.push_back(const_cast<char*>(a.c_str()));
    }
    args.push_back(nullptr);
    pid_t pid = -1;
    const int spawned = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(pipeEnds[1]);
    std::string text;
    char buffer[4096];
    for (ssize_t n; spawned == 0 && (n = read(pipeEnds[0], buffer, sizeof buffer)) != 0;) {
        if (n > 0) {
            text.append(buffer, static_cast<std::size_t>(n));
        } else if (errno != EINTR) {
            break;
        }
    }
    close(pipeEnds[0]);
    int status = 0;
    if (spawned != 0 || waitpid(pid, &status, 0) != pid) {
        return false;
    }
    if (!text.empty() && text.back() == '\n') {
        text.pop_back();
    }
    if (out != nullptr) {
        *out = text;
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Signals one process; false, with nothing sent, where there is none to signal. A pid of 0 or
// below names a group: 0 the test's own, which a ctest run shares, and -1 every process that
// may be signalled. QProcess::processId() gives 0 once the process has ended, and a failed
// fork -1.
inline bool Signal(pid_t pid, int signal) {
    return pid > 0 && ::kill(pid, signal) == 0;
}

// Signals every process of the group that `leader` leads, never the test's own group.
inline bool SignalGroup(pid_t leader, int signal) {
    return leader > 1 && leader != ::getpgrp() && ::getpgid(leader) == leader &&
           ::kill(-leader, signal) == 0;
}

// All of a /proc file already open, or nothing when it cannot be read: a process that ends
// after its file was opened makes the read fail (ESRCH), and that means it is gone.
inline bool ReadProcFile(int fd, std::string& text) {
    text.clear();
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n == 0) {
            return true;
        }
        if (n < 0 && errno != EINTR) {
            return false;
        }
        if (n > 0) {
            text.append(buffer, static_cast<std::size_t>(n));
        }
    }
}

inline bool ReadProcFile(const std::string& path, std::string& text) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    const bool read = ReadProcFile(fd, text);
    ::close(fd);
    return read;
}

// The state letter and parent process id of a /proc/PID/stat text; the name before them may
// hold spaces and parentheses, so the fields are read after its last ')'.
inline bool ParseStat(const std::string& text, char& state, pid_t& parent) {
    const auto close = text.rfind(')');
    if (close == std::string::npos) {
        return false;
    }
    std::istringstream fields(text.substr(close + 1));
    long ppid = 0;
    if (!(fields >> state >> ppid)) {
        return false;
    }
    parent = static_cast<pid_t>(ppid);
    return true;
}

// False when there is no such process.
inline bool ReadStat(pid_t pid, char& state, pid_t& parent) {
    std::string text;
    return ReadProcFile("/proc/" + std::to_string(pid) + "/stat", text) &&
           ParseStat(text, state, parent);
}

// Alive and not a zombie.
inline bool Running(pid_t pid) {
    char state = 0;
    pid_t parent = 0;
    return ReadStat(pid, state, parent) && state != 'Z' && state != 'X';
}

inline bool GoneWithin(pid_t pid, std::chrono::milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (Running(pid)) {
        if (std::chrono::steady_clock::now() > end) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

// Whether the process waits in open() for the other end of a FIFO, which no signal that it
// handles ends. The kernel names the place it waits in.
inline bool BlockedOpeningAFifo(pid_t pid) {
    std::string where;
    return ReadProcFile("/proc/" + std::to_string(pid) + "/wchan", where) &&
           (where == "wait_for_partner" || where == "fifo_open");
}

}  // namespace testproc
