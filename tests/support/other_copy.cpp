/*
 * Forks a child that tries to lock the whole file and reports the outcome over one pipe, then
 * sleeps on a second pipe until the parent closes its end. The constructor returns only after that
 * report, or after the child ended without one, so holds() is settled by then.
 */
#include "support/other_copy.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

OtherCopy::OtherCopy(const std::string& lockFile) {
    int ready[2], release[2];
    if (::pipe2(ready, O_CLOEXEC) != 0) return;
    if (::pipe2(release, O_CLOEXEC) != 0) {
        ::close(ready[0]);
        ::close(ready[1]);
        return;
    }
    const pid_t pid = ::fork();
    if (pid == 0) {
        // Only calls that are safe between fork and exec: the test program may run other threads.
        ::close(ready[0]);
        ::close(release[1]);
        char took = 0;
        const int fd = ::open(lockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        struct flock whole {};
        whole.l_type = F_WRLCK;
        whole.l_whence = SEEK_SET;
        if (fd >= 0 && ::fcntl(fd, F_SETLK, &whole) == 0) took = 1;
        if (::write(ready[1], &took, 1) != 1) ::_exit(1);
        char c;
        // Nothing is ever written to this pipe: the read blocks until its last write end closes,
        // then returns 0.
        while (::read(release[0], &c, 1) > 0) {
        }
        ::_exit(0);
    }
    ::close(ready[1]);
    ::close(release[0]);
    if (pid < 0) {
        ::close(ready[0]);
        ::close(release[1]);
        return;
    }
    pid_ = pid;
    release_ = release[1];
    char took = 0;
    holds_ = ::read(ready[0], &took, 1) == 1 && took == 1;
    ::close(ready[0]);
}

OtherCopy::~OtherCopy() {
    // The close has to come before the wait, or the child would never end.
    if (release_ >= 0) ::close(release_);
    if (pid_ > 0) ::waitpid(pid_, nullptr, 0);
}
