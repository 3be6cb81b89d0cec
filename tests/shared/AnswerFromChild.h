#pragma once

#include <algorithm>
#include <csignal>
#include <string>

#include <poll.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

// Runs work in a forked child and returns the text it returns, so that what
// the child changes in itself (its user, limits, filters, computer name)
// stays there. A child that hangs is killed after a time, and one that dies
// mid-save must not read as an answer: those give a text in angle brackets,
// "<no answer within N s>", "<child killed by signal N>" or
// "<child exited with N>". Work ends the child with _exit to report a fault
// of its own set-up.
template <typename Work> std::string answerFromChild(Work work, int seconds)
{
    int fds[2];
    if (pipe(fds) != 0)
        return "<no pipe>";
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        const std::string answer = work();
        (void)!::write(fds[1], answer.data(), answer.size());
        _exit(0);
    }
    close(fds[1]);
    if (pid < 0) {
        close(fds[0]);
        return "<no child>";
    }
    std::string answer;
    char buffer[256];
    pollfd ready{fds[0], POLLIN, 0};
    ssize_t n = 1;
    while (n > 0 && poll(&ready, 1, seconds * 1000) == 1) {
        n = ::read(fds[0], buffer, sizeof buffer);
        answer.append(buffer, static_cast<std::size_t>(std::max<ssize_t>(n, 0)));
    }
    close(fds[0]);
    if (n > 0)
        kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    if (n > 0)
        return "<no answer within " + std::to_string(seconds) + " s>";
    if (WIFSIGNALED(status))
        return "<child killed by signal " + std::to_string(WTERMSIG(status)) + ">";
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return "<child exited with " + std::to_string(WEXITSTATUS(status)) + ">";
    return answer;
}
