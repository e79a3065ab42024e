// Loaded into a tool under test (LD_PRELOAD) in place of the C library's positioned reads: the reads of some
// bytes of one file fail, as a disk's bad sector fails them, or find the file's end there, as a read of a
// file cut after it was opened does. The tool reads every other file, and every other byte of that one, as it
// would.
//
//   VELMORA_FAILING_FILE=PATH   the file (its device and inode when it is first read)
//   VELMORA_FAILING_AT=N        the first byte of it that cannot be read
//   VELMORA_FAILING_BYTES=N     how many bytes from there cannot be (1 unless given)
//   VELMORA_FAILING_AS=eio|end  a read of them fails with EIO (the default), or reads nothing, as at the end
//
// A read that starts before them gives the bytes before them, as a read stopped by a bad sector does.
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace {

struct Failing {
    bool any = false;
    dev_t device = 0;
    ino_t inode = 0;
    unsigned long long at = 0, end = 0;  // the bytes [at, end)
    bool ends = false;                   // they read as the file's end, not as an error
};

const Failing& failing() {
    static const Failing f = [] {
        Failing out;
        const char* file = std::getenv("VELMORA_FAILING_FILE");
        const char* at = std::getenv("VELMORA_FAILING_AT");
        const char* bytes = std::getenv("VELMORA_FAILING_BYTES");
        const char* as = std::getenv("VELMORA_FAILING_AS");
        struct stat st;
        if (!file || !at || ::stat(file, &st) != 0) return out;
        out.any = true;
        out.device = st.st_dev;
        out.inode = st.st_ino;
        out.at = std::strtoull(at, nullptr, 10);
        out.end = out.at + (bytes ? std::strtoull(bytes, nullptr, 10) : 1);
        out.ends = as && std::strcmp(as, "end") == 0;
        return out;
    }();
    return f;
}

ssize_t positionedRead(int fd, void* buffer, size_t count, off_t offset) {
    const int saved = errno;
    const Failing& f = failing();
    struct stat st;
    if (f.any && offset >= 0 && ::fstat(fd, &st) == 0 && st.st_dev == f.device && st.st_ino == f.inode) {
        const auto from = static_cast<unsigned long long>(offset);
        if (from >= f.at && from < f.end) {
            if (f.ends) return 0;
            errno = EIO;
            return -1;
        }
        if (from < f.at && from + count > f.at) count = static_cast<size_t>(f.at - from);
    }
    errno = saved;
    return ::syscall(SYS_pread64, fd, buffer, count, offset);
}

}  // namespace

extern "C" {
ssize_t pread(int fd, void* buffer, size_t count, off_t offset) {
    return positionedRead(fd, buffer, count, offset);
}
ssize_t pread64(int fd, void* buffer, size_t count, off_t offset) {
    return positionedRead(fd, buffer, count, offset);
}
}
