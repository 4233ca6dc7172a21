#include "tests/editor/VirtualDisplay.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

namespace {

// How long Xvfb gets to leave on SIGTERM before it is killed: once it missed
// the signal and the suite stood still for minutes.
constexpr std::chrono::milliseconds kGraceTime{1000};
constexpr std::chrono::milliseconds kPollInterval{10};

}  // namespace

void VirtualDisplay::SetUp() {
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t test = getpid();
    server_ = fork();
    ASSERT_GE(server_, 0);
    if (server_ == 0) {
        // The server goes with the test process, however that ends, and
        // keeps none of its output open: a test runner waiting for that
        // output to close would otherwise wait for the server too.
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        if (getppid() != test) _exit(1);
        const int quiet = open("/dev/null", O_WRONLY);
        dup2(quiet, STDOUT_FILENO);
        dup2(quiet, STDERR_FILENO);
        // The server picks a free display number itself and writes it to the
        // pipe once it accepts clients, so parallel test runs never collide.
        close(ready[0]);
        const std::string fd = std::to_string(ready[1]);
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1024x768x24", "-nolisten", "tcp", "-noreset",
               static_cast<char*>(nullptr));
        _exit(127);
    }
    close(ready[1]);
    std::string number;
    pollfd watch{ready[0], POLLIN, 0};
    char c = 0;
    while (poll(&watch, 1, 10000) > 0 && read(ready[0], &c, 1) == 1 && c != '\n') number += c;
    close(ready[0]);
    ASSERT_FALSE(number.empty()) << "Xvfb did not start (scripts/setup.sh installs it)";
    setenv("DISPLAY", (":" + number).c_str(), 1);
}

void VirtualDisplay::TearDown() {
    if (server_ <= 0) return;
    kill(server_, SIGTERM);
    const auto deadline = std::chrono::steady_clock::now() + kGraceTime;
    while (waitpid(server_, nullptr, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() >= deadline) {
            kill(server_, SIGKILL);
            waitpid(server_, nullptr, 0);
            break;
        }
        std::this_thread::sleep_for(kPollInterval);
    }
    server_ = -1;
}
