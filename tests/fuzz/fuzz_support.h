// What the fuzz targets of the game's readers share: a game folder of their own (removed at exit) on the
// headless kit, and writing an input into it as one of the game's files.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "asan_options.h"
#include "kit/headless.h"
#include "kit/kit.h"

namespace fuzzsupport {

inline std::string& FolderRef() {
    static std::string folder;
    return folder;
}

inline void RemoveFolder() {
    std::error_code ec;
    if (!FolderRef().empty()) std::filesystem::remove_all(FolderRef(), ec);
}

// A fresh temporary game folder, made the kit's game folder, with the headless backend active.
inline std::string MakeGameFolder() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "velmora-fuzz-XXXXXX").string();
    if (!mkdtemp(tmpl.data())) std::abort();
    FolderRef() = tmpl;
    std::atexit(RemoveFolder);
    SetGameFolder(tmpl);
    UseHeadlessBackend();
    return tmpl;
}

// A fresh headless backend that records nothing, so nothing piles up from one input to the next.
inline void FreshKit() {
    UseHeadlessBackend().setRecording(false);
}

// Replaces the file at a path relative to the game folder (folders made as needed).
inline void WriteGameFile(const std::string& rel, const std::uint8_t* data, std::size_t size) {
    const std::filesystem::path p = std::filesystem::path(FolderRef()) / rel;
    std::error_code ec;
    std::filesystem::create_directories(p.parent_path(), ec);
    std::FILE* f = std::fopen(p.c_str(), "wb");
    if (!f) std::abort();
    if (size > 0 && std::fwrite(data, 1, size, f) != size) std::abort();
    std::fclose(f);
}

inline void RemoveGameFile(const std::string& rel) {
    std::error_code ec;
    std::filesystem::remove(std::filesystem::path(FolderRef()) / rel, ec);
}

inline std::string ReadGameFile(const std::string& rel) {
    std::string out;
    std::FILE* f = std::fopen((std::filesystem::path(FolderRef()) / rel).c_str(), "rb");
    if (!f) return out;
    char buf[4096];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) out.append(buf, n);
    std::fclose(f);
    return out;
}

}  // namespace fuzzsupport
