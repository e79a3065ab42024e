/*
 * Creates a file system entry of a chosen odd kind at a path and gives each kind a readable name.
 * Success is an empty string and failure the system's message; the kinds made through
 * std::filesystem leave their error in ec for the last line, while pipe and socket return theirs
 * at once.
 */
#include "support/odd_files.h"

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

const char* oddFileName(OddFile kind) {
    switch (kind) {
        case OddFile::NamedPipe:
            return "a named pipe";
        case OddFile::LinkToDevice:
            return "a link to a device";
        case OddFile::Folder:
            return "a folder";
        case OddFile::LinkToNothing:
            return "a link to nothing";
        case OddFile::Socket:
            return "a socket";
    }
    return "";
}

std::string makeOddFile(OddFile kind, const std::string& path, const std::string& nowhere) {
    namespace fs = std::filesystem;
    std::error_code ec;
    switch (kind) {
        case OddFile::NamedPipe:
            if (::mkfifo(path.c_str(), 0600) != 0) return std::strerror(errno);
            break;
        case OddFile::LinkToDevice:
            fs::create_symlink("/dev/zero", path, ec);
            break;
        case OddFile::Folder:
            fs::create_directory(path, ec);
            break;
        case OddFile::LinkToNothing:
            fs::create_symlink(nowhere.empty() ? path + ".nowhere" : nowhere, path, ec);
            break;
        case OddFile::Socket: {
            sockaddr_un address{};
            address.sun_family = AF_UNIX;
            // The address was zeroed and the path must be shorter than the field, so a terminating
            // zero always remains after the copy.
            if (path.size() >= sizeof address.sun_path) return "too long a path for a socket";
            path.copy(address.sun_path, path.size());
            const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
            if (fd < 0) return std::strerror(errno);
            const bool bound = ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
            // Kept before the close, which may change errno. Closing the descriptor leaves the
            // bound socket's entry at the path.
            const int error = errno;
            ::close(fd);
            if (!bound) return std::strerror(error);
            break;
        }
    }
    return ec ? ec.message() : "";
}
