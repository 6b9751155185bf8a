#include "tools/ffmpeg/Front.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/random.h>
#include <sys/signalfd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tools/ffmpeg/OutputTarget.h"
#include "tools/ffmpeg/StderrFilter.h"

namespace ffront {

namespace {

using Clock = std::chrono::steady_clock;

constexpr std::array<int, 3> kStopSignals = {SIGTERM, SIGINT, SIGHUP};

// How long a stopped ffmpeg may take to end by itself before it is killed: one blocked in
// open() (a FIFO, a hung network mount) never does. Well inside the time the application's
// shell gives the whole chain before it kills everything and no one cleans up.
constexpr auto kKillGrace = std::chrono::milliseconds(1000);

[[noreturn]] void DieOf(int signalNumber) {
    signal(signalNumber, SIG_DFL);
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, signalNumber);
    sigprocmask(SIG_UNBLOCK, &only, nullptr);
    raise(signalNumber);
    _exit(128 + signalNumber);
}

bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

void Complain(const std::string& text) {
    WriteAll(STDERR_FILENO, "ffmpeg: " + text + "\n");
}

// A descriptor 0, 1 or 2 that came closed would be handed out again for our pipe and our
// files, and ffmpeg would then write its messages into them.
void OpenStandardDescriptors() {
    for (int fd = 0; fd <= 2; ++fd) {
        if (fcntl(fd, F_GETFD) < 0 && open("/dev/null", O_RDWR) < 0) {
            _exit(1);
        }
    }
}

std::string RandomLetters(std::size_t count) {
    static constexpr std::string_view kAlphabet =
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::string letters(count, 'x');
    std::vector<unsigned char> noise(count);
    if (getrandom(noise.data(), noise.size(), 0) != static_cast<ssize_t>(noise.size())) {
        for (auto& byte : noise) {
            byte = static_cast<unsigned char>(random());
        }
    }
    for (std::size_t i = 0; i < count; ++i) {
        letters[i] = kAlphabet[noise[i] % kAlphabet.size()];
    }
    return letters;
}

// Tries hidden names beside `output` until `take` succeeds with one, or fails for another
// reason than the name being taken (errno tells it); the name it took.
template <typename Take>
std::optional<std::string> TakeHiddenName(const std::string& output, Take take) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string path = TemporaryPathFor(output, RandomLetters(6));
        if (take(path)) {
            return path;
        }
        if (errno != EEXIST) {
            return std::nullopt;
        }
    }
    return std::nullopt;
}

// The file that ffmpeg writes in place of the output, in the output's folder so that the
// rename over the output stays within one file system.
struct TemporaryFile {
    std::string path;  // as ffmpeg is told it
    int descriptor = -1;
    // Without a name until it is kept: ffmpeg writes it through the /proc path of the
    // descriptor it inherits, and when we die the kernel frees it.
    bool unnamed = false;
    // With a name, a process of its own removes it should we be killed outright: it waits on
    // a pipe that only we and ffmpeg can write, and removes the file when both have gone
    // without a word from us.
    pid_t sweeper = -1;
    int tellSweeper = -1;
};

// Starts the sweeper of the named `file`. It leaves our process group, which the chain's
// owner ends as a whole, and ignores the signals that stop us: it ends when we do, and only
// after ffmpeg, which may still create the file by its name until it dies.
bool StartSweeper(TemporaryFile& file) {
    std::array<int, 2> ends{};
    if (pipe2(ends.data(), O_CLOEXEC) != 0) {
        return false;
    }
    const pid_t pid = fork();
    if (pid == 0) {
        setpgid(0, 0);
        for (int signalNumber : kStopSignals) {
            signal(signalNumber, SIG_IGN);
        }
        // Holding nothing of ours, least of all the stream that our reader waits to see end.
        dup2(ends[0], STDIN_FILENO);
        close_range(STDOUT_FILENO, ~0U, 0);
        char word = 0;
        ssize_t n = 0;
        while ((n = read(STDIN_FILENO, &word, 1)) < 0 && errno == EINTR) {
        }
        if (n == 0) {
            unlink(file.path.c_str());
        }
        _exit(0);
    }
    close(ends[0]);
    if (pid < 0) {
        close(ends[1]);
        return false;
    }
    file.sweeper = pid;
    file.tellSweeper = ends[1];
    return true;
}

// Once the file is renamed or removed, its name is no longer ours to remove.
void ReleaseSweeper(const TemporaryFile& file) {
    if (file.sweeper < 0) {
        return;
    }
    WriteAll(file.tellSweeper, "done");
    close(file.tellSweeper);
    while (waitpid(file.sweeper, nullptr, 0) < 0 && errno == EINTR) {
    }
}

// Creates the temporary file, so that no one else can take its name, with the mode the output
// has (or would get); nothing, and `why` says it, when the output must not be replaced or its
// folder takes no new file. ffmpeg then writes nothing at all: an output it wrote in place
// would be cut short by a stop or a full disk, and one it opened would write through a link.
// A symbolic link at the output's name is replaced itself, as a rename replaces it: its target
// keeps its bytes, and whether it may be written does not matter, since nothing writes it.
// Anything else that is not a regular file (a FIFO, a device, a folder) is left as it is, and
// so is a regular file that we may not write (a rename would replace it all the same, with a
// file of our own).
std::optional<TemporaryFile> ReserveTemporary(const std::string& output, bool unnamed,
                                              std::string& why) {
    struct stat existing {};
    std::optional<mode_t> mode;
    if (lstat(output.c_str(), &existing) == 0) {
        if (S_ISREG(existing.st_mode)) {
            if (faccessat(AT_FDCWD, output.c_str(), W_OK, AT_EACCESS) != 0) {
                why = "will not replace '" + output + "': " + std::strerror(errno);
                return std::nullopt;
            }
            mode = existing.st_mode & 0777;
        } else if (!S_ISLNK(existing.st_mode)) {
            why = "will not write '" + output + "': it is not a regular file";
            return std::nullopt;
        }
    } else if (errno != ENOENT) {
        why = "cannot write '" + output + "': " + std::strerror(errno);
        return std::nullopt;
    }
    TemporaryFile file;
    if (unnamed) {
        // File systems without unnamed files refuse in several ways (EOPNOTSUPP, EISDIR,
        // EINVAL); any refusal leaves the named way, which says whether the folder takes files.
        file.descriptor = open(FolderOf(output).c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
        if (file.descriptor >= 0) {
            file.path = "/proc/self/fd/" + std::to_string(file.descriptor);
            file.unnamed = true;
            // Without /proc mounted, neither ffmpeg nor the link could reach it.
            if (access(file.path.c_str(), W_OK) != 0) {
                close(file.descriptor);
                file = TemporaryFile{};
            }
        }
    }
    if (file.descriptor < 0) {
        const auto path = TakeHiddenName(output, [&](const std::string& candidate) {
            file.descriptor =
                open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
            return file.descriptor >= 0;
        });
        if (!path) {
            why = "cannot make a file beside '" + output + "': " + std::strerror(errno);
            return std::nullopt;
        }
        file.path = *path;
        if (!StartSweeper(file)) {
            why = "cannot watch over '" + file.path + "': " + std::strerror(errno);
            unlink(file.path.c_str());
            close(file.descriptor);
            return std::nullopt;
        }
    }
    if (mode) {
        fchmod(file.descriptor, *mode);
    }
    return file;
}

// Done with the file, kept or removed: its name is no longer ours.
void Close(const TemporaryFile& file) {
    close(file.descriptor);
    ReleaseSweeper(file);
}

void Discard(const TemporaryFile& file) {
    if (!file.unnamed) {
        unlink(file.path.c_str());
    }
    Close(file);
}

// Puts what ffmpeg wrote in the output's place, in one rename, so that the output is the
// earlier file or the whole new one at every moment; the reason when it cannot.
std::optional<std::string> Keep(const TemporaryFile& file, const std::string& output) {
    struct stat written {};
    if (fstat(file.descriptor, &written) == 0 && written.st_size == 0) {
        Discard(file);
        return "nothing was written for '" + output + "'";
    }
    std::optional<std::string> named = file.path;
    if (file.unnamed) {
        named = TakeHiddenName(output, [&](const std::string& candidate) {
            return linkat(AT_FDCWD, file.path.c_str(), AT_FDCWD, candidate.c_str(),
                          AT_SYMLINK_FOLLOW) == 0;
        });
    }
    if (!named || rename(named->c_str(), output.c_str()) != 0) {
        const int error = errno;
        if (named) {
            unlink(named->c_str());
        }
        Close(file);
        return "cannot save the converted file as '" + output + "': " + std::strerror(error);
    }
    Close(file);
    return std::nullopt;
}

// The signals that stop the front are taken from a descriptor instead of a handler, so that
// the loop over ffmpeg's messages sees them between two reads. One that was ignored when we
// started stays ignored, for us and for ffmpeg.
sigset_t BlockStopSignals(int& descriptor) {
    sigset_t stop;
    sigemptyset(&stop);
    for (int signalNumber : kStopSignals) {
        struct sigaction current {};
        sigaction(signalNumber, nullptr, &current);
        if (current.sa_handler != SIG_IGN) {
            sigaddset(&stop, signalNumber);
        }
    }
    sigset_t original;
    sigprocmask(SIG_BLOCK, &stop, &original);
    descriptor = signalfd(-1, &stop, SFD_CLOEXEC | SFD_NONBLOCK);
    return original;
}

int TakeSignal(int descriptor) {
    signalfd_siginfo info{};
    if (read(descriptor, &info, sizeof info) != static_cast<ssize_t>(sizeof info)) {
        return 0;
    }
    return static_cast<int>(info.ssi_signo);
}

// Where the stop signals arrive, and what the front was started with, for ffmpeg.
struct Guard {
    int signals = -1;
    sigset_t originalMask{};
    struct sigaction originalPipe {};
};

std::optional<Guard> GuardTheFront() {
    OpenStandardDescriptors();
    Guard guard;
    guard.originalMask = BlockStopSignals(guard.signals);
    if (guard.signals < 0) {
        Complain(std::string("cannot watch for signals: ") + std::strerror(errno));
        return std::nullopt;
    }
    // The parent may have died between our start and the request; then no one would ever
    // send the signal.
    const pid_t parent = getppid();
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    if (getppid() != parent) {
        DieOf(SIGTERM);
    }
    // A reader that went away makes writes fail instead of killing us before the cleanup;
    // ffmpeg gets the disposition we were started with.
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGPIPE, &ignore, &guard.originalPipe);
    return guard;
}

struct Ffmpeg {
    pid_t pid = -1;
    int messages = -1;  // the read end of its error stream
};

// Starts ffmpeg with `args`, its error stream into a pipe in packet mode, where each read gives
// one of its writes whole. ffmpeg is asked to begin each message with its level, in a write
// of its own: the filter tells its lines by that from what it prints inside them. Arguments
// of the caller's that set the level come later and win; where they drop the level, no line
// passes, and the conversion is otherwise the same.
std::optional<Ffmpeg> StartFfmpeg(const char* ffmpeg, std::vector<std::string>& args,
                                  const Guard& guard, const TemporaryFile* temporary,
                                  std::string& why) {
    std::vector<char*> childArgv;
    childArgv.push_back(const_cast<char*>(ffmpeg));
    std::string loglevel = "-loglevel";
    std::string withLevels = "+level";
    childArgv.push_back(loglevel.data());
    childArgv.push_back(withLevels.data());
    for (auto& arg : args) {
        childArgv.push_back(arg.data());
    }
    childArgv.push_back(nullptr);
    const std::string execFailed = std::string("ffmpeg: cannot run ") + ffmpeg + "\n";

    std::array<int, 2> messages{};
    if (pipe2(messages.data(), O_CLOEXEC | O_DIRECT) != 0) {
        why = std::string("cannot make a pipe: ") + std::strerror(errno);
        return std::nullopt;
    }
    const pid_t front = getpid();
    const pid_t child = fork();
    if (child == 0) {
        sigprocmask(SIG_SETMASK, &guard.originalMask, nullptr);
        sigaction(SIGPIPE, &guard.originalPipe, nullptr);
        // Not SIGTERM: an ffmpeg blocked in open() ignores that, and no one would be left to
        // follow it with SIGKILL.
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (getppid() != front) {
            _exit(128 + SIGKILL);
        }
        if (temporary && temporary->unnamed && fcntl(temporary->descriptor, F_SETFD, 0) != 0) {
            _exit(127);
        }
        if (temporary && temporary->sweeper > 0 && fcntl(temporary->tellSweeper, F_SETFD, 0) != 0) {
            _exit(127);
        }
        // Colours would wrap the level of each message in escapes of their own.
        setenv("AV_LOG_FORCE_NOCOLOR", "1", 1);
        // ffmpeg reads keys from its standard input while it works.
        const int nothing = open("/dev/null", O_RDONLY);
        if (nothing < 0 || dup2(nothing, STDIN_FILENO) < 0 ||
            dup2(messages[1], STDERR_FILENO) < 0) {
            _exit(127);
        }
        execv(ffmpeg, childArgv.data());
        WriteAll(STDERR_FILENO, execFailed);
        _exit(127);
    }
    close(messages[1]);
    if (child < 0) {
        why = std::string("cannot start: ") + std::strerror(errno);
        close(messages[0]);
        return std::nullopt;
    }
    return Ffmpeg{child, messages[0]};
}

struct Ending {
    int status = 0;     // ffmpeg's wait status
    int stoppedBy = 0;  // the signal that stopped the run, if one did
};

// Hands ffmpeg's messages to `filter` until ffmpeg has closed its end, passing on a stop
// signal meanwhile (and SIGKILL after the grace); then reaps it.
Ending Pump(const Ffmpeg& child, int signals, StderrFilter& filter) {
    Ending ending;
    // While a stopped ffmpeg has not been killed yet.
    bool killPending = false;
    Clock::time_point killAt;
    auto stop = [&](int signalNumber) {
        if (signalNumber == 0) {
            return;
        }
        if (ending.stoppedBy == 0) {
            ending.stoppedBy = signalNumber;
            killPending = true;
            killAt = Clock::now() + kKillGrace;
        }
        kill(child.pid, signalNumber);
    };
    // Larger than the pieces a pipe in packet mode cuts a write into, which a smaller read
    // would cut short.
    std::array<char, 64 * 1024> buffer{};
    std::array<pollfd, 2> watched = {pollfd{child.messages, POLLIN, 0}, pollfd{signals, POLLIN, 0}};
    for (;;) {
        int timeoutMs = -1;
        if (killPending) {
            const auto left =
                std::chrono::ceil<std::chrono::milliseconds>(killAt - Clock::now()).count();
            if (left <= 0) {
                kill(child.pid, SIGKILL);
                killPending = false;
            } else {
                timeoutMs = static_cast<int>(left);
            }
        }
        if (poll(watched.data(), watched.size(), timeoutMs) < 0) {
            if (errno == EINTR) {
                continue;
            }
            break;
        }
        if (watched[1].revents & POLLIN) {
            stop(TakeSignal(signals));
        }
        if (watched[0].revents != 0) {
            const ssize_t n = read(child.messages, buffer.data(), buffer.size());
            if (n > 0) {
                filter.Feed(std::string_view(buffer.data(), static_cast<std::size_t>(n)));
            } else if (n == 0 || errno != EINTR) {
                break;
            }
        }
    }
    filter.Finish();
    close(child.messages);
    while (waitpid(child.pid, &ending.status, 0) < 0 && errno == EINTR) {
    }
    // A signal that came while ffmpeg was ending still means the run was stopped.
    if (ending.stoppedBy == 0) {
        ending.stoppedBy = TakeSignal(signals);
    }
    return ending;
}

// Keeps what ffmpeg wrote where it succeeded whole, removes it otherwise, and gives back what
// the front exits with; dies of the signal that ended the run instead.
int Conclude(const Ending& ending, bool cutShort, const std::optional<TemporaryFile>& temporary,
             const std::string& output) {
    const int status = ending.status;
    const bool exitedWell = WIFEXITED(status) && WEXITSTATUS(status) == 0 && ending.stoppedBy == 0;
    const bool succeeded = exitedWell && !cutShort;
    if (temporary) {
        if (!succeeded) {
            Discard(*temporary);
        } else if (const auto failure = Keep(*temporary, output)) {
            // A success that kept the earlier output must not look like one.
            Complain(*failure);
            return 1;
        }
    }
    if (ending.stoppedBy != 0) {
        DieOf(ending.stoppedBy);
    }
    if (WIFSIGNALED(status)) {
        DieOf(WTERMSIG(status));
    }
    if (exitedWell && !succeeded) {
        Complain("could not write the whole of '" + output + "'");
        return 1;
    }
    return WEXITSTATUS(status);
}

}  // namespace

int RunFront(const char* ffmpeg, int argc, char** argv, Temporary kind) {
    const std::optional<Guard> guard = GuardTheFront();
    if (!guard) {
        return 1;
    }
    std::vector<std::string> args(argv + 1, argv + argc);
    std::optional<TemporaryFile> temporary;
    std::string output;
    std::string why;
    if (const std::optional<std::size_t> outputAt = FindOutputArgument(args)) {
        output = args[*outputAt];
        // ffmpeg takes the format from the output's extension unless told it, and a /proc
        // path has none.
        temporary = ReserveTemporary(
            output, kind == Temporary::UnnamedWherePossible && OutputFormatNamed(args, *outputAt),
            why);
        if (!temporary) {
            Complain(why);
            return 1;
        }
        args[*outputAt] = temporary->path;
    }
    const std::optional<Ffmpeg> child =
        StartFfmpeg(ffmpeg, args, *guard, temporary ? &*temporary : nullptr, why);
    if (!child) {
        Complain(why);
        if (temporary) {
            Discard(*temporary);
        }
        return 1;
    }
    bool readerGone = false;
    StderrFilter filter(
        [&](std::string_view line) {
            // ffmpeg itself goes on when its messages can no longer be written; so do we.
            readerGone = readerGone || !WriteAll(STDERR_FILENO, line);
        },
        temporary ? temporary->path : std::string());
    const Ending ending = Pump(*child, guard->signals, filter);
    return Conclude(ending, filter.OutputCutShort(), temporary, output);
}

}  // namespace ffront
