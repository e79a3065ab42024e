// Loaded into a tool under test (LD_PRELOAD) in place of the C library's fsync, fdatasync and close: for the
// files whose path matches a pattern, one of them fails with EIO, as a disk that loses written bytes on their
// way out fails it after every write went through. A close that fails still lets the descriptor go, as
// Linux's does. Every other file is synced and closed as it would be.
//
//   VELMORA_FAILING_SYNC_PATH=PATTERN   the files: fnmatch(3) on the path the system gives the descriptor
//                                       (absolute, links resolved; "*" matches "/" too)
//   VELMORA_FAILING_SYNC_CALL=fsync|close   which call fails (fsync, the default, fails fdatasync too)
#include <fnmatch.h>
#include <limits.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

enum class Call { None, Sync, Close };

struct Failing {
    const char* pattern = nullptr;
    Call call = Call::None;
};

const Failing& failing() {
    static const Failing f = [] {
        Failing out;
        out.pattern = std::getenv("VELMORA_FAILING_SYNC_PATH");
        const char* call = std::getenv("VELMORA_FAILING_SYNC_CALL");
        if (out.pattern && *out.pattern)
            out.call = call && std::strcmp(call, "close") == 0 ? Call::Close : Call::Sync;
        return out;
    }();
    return f;
}

// Whether `call` on fd is one to fail. errno is left as it was.
bool fails(int fd, Call call) {
    const Failing& f = failing();
    if (f.call != call || fd < 0) return false;
    const int saved = errno;
    char link[64], path[PATH_MAX];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    const ssize_t n = ::readlink(link, path, sizeof path - 1);
    errno = saved;
    if (n <= 0) return false;
    path[n] = '\0';
    return ::fnmatch(f.pattern, path, 0) == 0;
}

int failWithEio() {
    errno = EIO;
    return -1;
}

}  // namespace

extern "C" {
int fsync(int fd) {
    if (fails(fd, Call::Sync)) return failWithEio();
    return static_cast<int>(::syscall(SYS_fsync, fd));
}
int fdatasync(int fd) {
    if (fails(fd, Call::Sync)) return failWithEio();
    return static_cast<int>(::syscall(SYS_fdatasync, fd));
}
int close(int fd) {
    const bool fail = fails(fd, Call::Close);
    const int r = static_cast<int>(::syscall(SYS_close, fd));
    return fail ? failWithEio() : r;
}
}
