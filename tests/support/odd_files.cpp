#include "support/odd_files.h"

#include <sys/stat.h>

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
    }
    return ec ? ec.message() : "";
}
