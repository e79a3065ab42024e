/*
 * Makes a throwaway game folder, fills it with generated test data and points the kit at it while
 * the object lives. The constructor saves the kit's current folder before switching, and the
 * destructor puts it back before deleting the tree. Pictures and sounds are built as bytes in
 * memory and go through the text overload of writeFile, which makes missing parent folders. The
 * dating functions work on any host path and change real file times.
 */
#include "support/tempgame.h"

#include <fcntl.h>
#include <png.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <thread>

#include "kit/headless.h"
#include "kit/kit.h"

namespace fs = std::filesystem;

TempGame::TempGame(bool useHeadless) {
    std::string tmpl = (fs::temp_directory_path() / "velmora-game-XXXXXX").string();
    // mkdtemp writes the folder's final name over the X's, so it needs a writable buffer that ends
    // in a null byte.
    std::vector<char> buf(tmpl.begin(), tmpl.end());
    buf.push_back('\0');
    if (!::mkdtemp(buf.data())) throw std::runtime_error("cannot make a temporary game folder");
    root_ = buf.data();
    // Read before the switch, so a TempGame made inside another's lifetime gives the outer folder
    // back when it ends first.
    previousFolder_ = GameFolder();
    SetGameFolder(root_);
    if (useHeadless) headless_ = &UseHeadlessBackend();
}

TempGame::~TempGame() {
    SetGameFolder(previousFolder_);
    std::error_code ec;
    // The error_code form keeps a failed removal from throwing out of the destructor.
    fs::remove_all(root_, ec);
}

void DateBack(const std::string& hostPath, std::chrono::minutes age) {
    fs::last_write_time(hostPath, fs::file_time_type::clock::now() - age);
    // Setting the modification time itself moves a file's change time to now, hence the wait.
    // Folders skip it.
    if (fs::is_regular_file(hostPath)) AwaitSettledStamp(hostPath);
}

void AwaitSettledStamp(const std::string& hostPath) {
    const int fd = ::open(hostPath.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) throw std::runtime_error("cannot open " + hostPath);
    // Bounded, so a file system whose times never settle fails the test that counts on them, not hangs it.
    for (int tries = 0; tries < 2000; ++tries) {
        AssetFileStamp stamp;
        // Also stops when the stamp cannot be read. 2000 tries of 5 ms make about 10 s at most,
        // and the caller is not told which way the wait ended.
        if (!StampOpenHostFile(fd, hostPath, stamp) || stamp.settled) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ::close(fd);
}

void DateFoldersBack(const std::string& root) {
    // The recursive iterator does not yield the root itself, so it is dated here.
    DateBack(root);
    for (const fs::directory_entry& e : fs::recursive_directory_iterator(root))
        if (e.is_directory() && !e.is_symlink()) DateBack(e.path().string());
}

std::string TempGame::path(const std::string& rel) const {
    return root_ + "/" + rel;
}

void TempGame::makeFolder(const std::string& rel) {
    fs::create_directories(path(rel));
}

void TempGame::writeFile(const std::string& rel, const std::string& bytes) {
    fs::path p = path(rel);
    if (p.has_parent_path()) fs::create_directories(p.parent_path());
    std::ofstream f(p, std::ios::binary | std::ios::trunc);
    f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!f) throw std::runtime_error("cannot write " + p.string());
}

void TempGame::writeFile(const std::string& rel, const std::vector<std::uint8_t>& bytes) {
    writeFile(rel, std::string(bytes.begin(), bytes.end()));
}

std::string TempGame::readFile(const std::string& rel) const {
    std::ifstream f(path(rel), std::ios::binary);
    if (!f) return {};
    // An empty file gives "" just as a missing one does; exists() tells them apart.
    return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

bool TempGame::exists(const std::string& rel) const {
    return fs::exists(path(rel));
}

void TempGame::writePng(const std::string& rel, int w, int h, std::uint32_t rgba) {
    writeFile(rel, MakePngBytes(w, h, rgba));
}

void TempGame::writeWav(const std::string& rel, int ms, int rate) {
    // Widened before multiplying, so a long sound cannot overflow int. 100 ms at 22050 Hz gives
    // 2205 samples and 4410 data bytes.
    std::uint32_t samples = static_cast<std::uint32_t>(static_cast<long long>(rate) * ms / 1000);
    std::uint32_t dataBytes = samples * 2;
    std::string b;
    auto u32 = [&b](std::uint32_t v) {
        for (int i = 0; i < 4; ++i) b.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
    };
    auto u16 = [&b](std::uint16_t v) {
        b.push_back(static_cast<char>(v & 0xFF));
        b.push_back(static_cast<char>(v >> 8));
    };
    b += "RIFF";
    // The RIFF size counts what follows it: 4 bytes of "WAVE", 24 of the format chunk and 8 of the
    // data header, then the samples.
    u32(36 + dataBytes);
    b += "WAVEfmt ";
    u32(16);
    // PCM, then one channel.
    u16(1);
    u16(1);
    u32(static_cast<std::uint32_t>(rate));
    u32(static_cast<std::uint32_t>(rate) * 2);
    u16(2);
    u16(16);
    b += "data";
    u32(dataBytes);
    b.append(dataBytes, '\0');
    writeFile(rel, b);
}

HeadlessBackend& TempGame::headless() {
    if (!headless_) throw std::logic_error("TempGame made without a headless backend");
    return *headless_;
}

namespace {
void pngWrite(png_structp png, png_bytep data, png_size_t n) {
    // The pointer is the output vector that MakePngBytes gave to png_set_write_fn.
    auto* out = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + n);
}
void pngFlush(png_structp) {}
}  // namespace

std::vector<std::uint8_t> MakePngBytes(int w, int h, std::uint32_t rgba) {
    std::vector<std::uint8_t> out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng reports an error by jumping back here, where both structs are freed before the throw.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        throw std::runtime_error("png encoding failed");
    }
    png_set_write_fn(png, &out, pngWrite, pngFlush);
    png_set_IHDR(png, info, static_cast<png_uint_32>(w), static_cast<png_uint_32>(h), 8, PNG_COLOR_TYPE_RGBA,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    std::vector<std::uint8_t> row(static_cast<std::size_t>(w) * 4);
    for (int x = 0; x < w; ++x) {
        // The top byte is red: 0x11223344 gives the bytes 11 22 33 44. One row is built and
        // written h times.
        row[x * 4 + 0] = static_cast<std::uint8_t>(rgba >> 24);
        row[x * 4 + 1] = static_cast<std::uint8_t>(rgba >> 16);
        row[x * 4 + 2] = static_cast<std::uint8_t>(rgba >> 8);
        row[x * 4 + 3] = static_cast<std::uint8_t>(rgba);
    }
    for (int y = 0; y < h; ++y) png_write_row(png, row.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

// Each value is made unsigned before shifting, so negatives keep their two's complement bytes: -2
// becomes FE FF FF FF.
std::string Le32Bytes(std::initializer_list<std::int32_t> values) {
    std::string s;
    for (std::int32_t v : values)
        for (int i = 0; i < 4; ++i) s += static_cast<char>(static_cast<std::uint32_t>(v) >> (8 * i));
    return s;
}
