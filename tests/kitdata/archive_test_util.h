// Shared by the archive tests: random folder trees, temporary folders, whole-file helpers.
#pragma once

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "kitdata/archive_writer.h"

namespace kitdata_test {

// root -> "img" -> "a.png" = "HELLO"; unscrambled, raw table, code page 932 (393 bytes).
inline const char* kTinyArchive =
    "4458080044010000400000000000000045000000000000002c000000000000000401000000000000a40300000300000000000000"
    "0000"
    "0000000000000000000048454c4c4f0100000000000000000000000100dd00494d4700696d670002005401412e504e4700000061"
    "2e70"
    "6e670000000000000000000000100000000000000000000000000000000000000000000000000000000000000000000000000000"
    "0000"
    "00000000000000ffffffffffffffffffffffffffffffff0c00000000000000100000000000000000000000000000000000000000"
    "0000"
    "00000000000000000020000000000000000000000000000000ffffffffffffffffffffffffffffffff1800000000000000200000"
    "0000"
    "00000000000000000000000000000000000000000000000000000000000000000000000500000000000000ffffffffffffffffff"
    "ffff"
    "ffffffffff0000000000000000ffffffffffffffff01000000000000004800000000000000480000000000000000000000000000"
    "0001"
    "000000000000009000000000000000";

// Takes two digits per byte. A single digit left at the end is ignored, and std::stoul throws on a
// pair that does not start with a number.
inline std::vector<uint8_t> Hex(const std::string& hex) {
    std::vector<uint8_t> out;
    for (size_t i = 0; i + 1 < hex.size(); i += 2)
        out.push_back(uint8_t(std::stoul(hex.substr(i, 2), nullptr, 16)));
    return out;
}

// Makes missing parent folders and replaces an existing file. The stream is closed on return, so
// the file can be opened right after the call.
inline void WriteFile(const std::filesystem::path& p, const std::vector<uint8_t>& bytes) {
    std::filesystem::create_directories(p.parent_path());
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// A file that cannot be opened gives an empty vector, the same as an empty file.
inline std::vector<uint8_t> ReadFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class TempFolder {
  public:
    TempFolder() {
        // mkdtemp writes the unique name over the X's, so it needs this writable string; the
        // result is copied into path_ before the string goes.
        std::string tmpl = (std::filesystem::temp_directory_path() / "velmora-kitdata-XXXXXX").string();
        path_ = mkdtemp(tmpl.data());
    }
    ~TempFolder() {
        std::error_code ec;
        // The form with an error code does not throw for a failed removal, which matters in a
        // destructor.
        std::filesystem::remove_all(path_, ec);
    }
    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
};

// A file of the tree with its path inside the archive ("img/sub/a.png").
struct TreeFile {
    std::string path;
    // Points into the tree and owns nothing: the tree must outlive the list and must not change
    // meanwhile.
    const std::vector<uint8_t>* data;
};

inline void CollectFiles(const kitdata::ArchiveNode& node, const std::string& prefix,
                         std::vector<TreeFile>& out) {
    // Goes depth first in the tree's order and appends to out. Folders give no entry of their own,
    // so an empty one leaves no trace in the list.
    for (const kitdata::ArchiveNode& c : node.children) {
        const std::string p = prefix.empty() ? c.name : prefix + "/" + c.name;
        if (c.directory) {
            CollectFiles(c, p, out);
        } else {
            out.push_back({p, &c.data});
        }
    }
}

// Random tree: nested folders, mixed-case names, empty files, sizes up to maxSize, random and repetitive
// data; plus fixed sizes around the partial-Huffman limits of `kib`.
inline kitdata::ArchiveNode RandomTree(std::mt19937& rng, size_t maxSize, unsigned kib) {
    kitdata::ArchiveNode root;
    root.directory = true;
    // Part of each random name, so no two names are equal even when case is ignored.
    int counter = 0;
    auto name = [&](bool dir) {
        static const char* stems[] = {"img", "Music", "se", "SHADER", "model", "Talk", "bg", "font"};
        std::string n = stems[rng() % 8] + std::to_string(counter++);
        for (char& c : n)
            if (rng() % 3 == 0) c = char(std::toupper(static_cast<unsigned char>(c)));
        return dir ? n : n + (rng() % 2 ? ".png" : ".OGG");
    };
    auto data = [&](size_t n) {
        std::vector<uint8_t> d(n);
        // Kind 0 is noise, 1 repeats a text of 15 characters, and 2 makes runs of 64 equal bytes
        // with values 0 to 3, starting over at byte 256.
        const int kind = int(rng() % 3);
        for (size_t i = 0; i < n; ++i)
            d[i] = kind == 0   ? uint8_t(rng())
                   : kind == 1 ? uint8_t("bullet pattern "[i % 15])
                               : uint8_t((i / 64) & 3);
        return d;
    };
    // A std::function because the lambda calls itself. Folders are made only at depths 0 to 2,
    // which ends the recursion, and a folder may stay empty.
    std::function<void(kitdata::ArchiveNode&, int)> fill = [&](kitdata::ArchiveNode& dir, int depth) {
        const int n = int(rng() % 6);
        for (int i = 0; i < n; ++i) {
            kitdata::ArchiveNode c;
            if (depth < 3 && rng() % 3 == 0) {
                c.directory = true;
                c.name = name(true);
                fill(c, depth + 1);
            } else {
                c.name = name(false);
                // A quarter of the files are empty; the rest are split evenly between sizes below
                // 4096 and sizes up to maxSize. The first group ignores maxSize, so 4095 bytes can
                // come up even with a limit of 3000.
                const size_t size = rng() % 4 == 0 ? 0 : rng() % 2 ? rng() % 4096 : rng() % (maxSize + 1);
                c.data = data(size);
            }
            dir.children.push_back(std::move(c));
        }
    };
    fill(root, 0);
    const size_t h = size_t(kib) * 1024;
    kitdata::ArchiveNode edge;
    edge.directory = true;
    edge.name = "Edge";
    // For kib 1 these are 1, 2048, 2049, 2560 and 3077 bytes.
    std::vector<size_t> sizes{1, 2 * h, 2 * h + 1, 2 * h + h / 2, 3 * h + 5};
    // File names are made from the sizes, so equal sizes would give two files one name. For kib 0
    // the list is 1, 0, 1, 0, 5 and becomes 0, 1, 5; std::unique drops only neighbours, hence the
    // sort first.
    std::sort(sizes.begin(), sizes.end());
    sizes.erase(std::unique(sizes.begin(), sizes.end()), sizes.end());
    for (size_t size : sizes) {
        kitdata::ArchiveNode f;
        f.name = "e" + std::to_string(size) + ".bin";
        f.data = data(size);
        edge.children.push_back(std::move(f));
    }
    // Added whatever the random part gave, so the tree has files even when fill made none.
    root.children.push_back(std::move(edge));
    return root;
}

}  // namespace kitdata_test
