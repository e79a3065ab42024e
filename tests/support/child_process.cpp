/*
 * Runs a body in a forked child and brings back through one pipe what it wrote, then how it ended.
 * The parent closes its own write end and reads until the child's end is closed too, and waits
 * only after that, so a child that writes more than the pipe holds cannot block both sides.
 */
#include "support/child_process.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <exception>

ChildRun runInChild(const std::function<int(int out)>& body, unsigned seconds,
                    unsigned long long addressSpaceBytes) {
    int fds[2];
    if (::pipe(fds) != 0) return {};
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(fds[0]);
        ::alarm(seconds);
        if (addressSpaceBytes > 0) {
            const rlimit space{addressSpaceBytes, addressSpaceBytes};
            ::setrlimit(RLIMIT_AS, &space);
        }
        // Nothing leaves the child but its status: an exception must not go on into the test program's own
        // run of the tests.
        int status = kChildThrew;
        try {
            // An exit status carries eight bits, so a body's result of 256 comes back as 0.
            status = body(fds[1]) & 0xFF;
        } catch (const std::exception& e) {
            sayToParent(fds[1], std::string("threw ") + e.what());
        } catch (...) {
            sayToParent(fds[1], "threw");
        }
        ::_exit(status);
    }
    ::close(fds[1]);
    ChildRun r;
    if (pid < 0) {
        ::close(fds[0]);
        return r;
    }
    char buf[4096];
    for (ssize_t n; (n = ::read(fds[0], buf, sizeof buf)) > 0;)
        r.said.append(buf, static_cast<std::size_t>(n));
    ::close(fds[0]);
    int status = 0;
    if (::waitpid(pid, &status, 0) != pid) return r;
    // A child ended by its alarm died of a signal: ended stays false and status is -1.
    r.ended = WIFEXITED(status);
    r.status = r.ended ? WEXITSTATUS(status) : -1;
    return r;
}

void sayToParent(int out, const std::string& text) {
    const std::string line = text + "\n";
    (void)!::write(out, line.data(), line.size());
}
