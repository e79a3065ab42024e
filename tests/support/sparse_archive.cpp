/*
 * Makes an archive whose entries claim any size while little is written to disk. A tree of empty
 * files goes through the archive writer, then each entry's address and size are changed in the
 * finished image, and the file on disk is stretched to the claimed end, where it reads as zeros.
 * An empty result means success, otherwise it says which step failed.
 */
#include "support/sparse_archive.h"

#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <optional>
#include <string_view>

#include "kitdata/archive_format.h"
#include "kitdata/archive_reader.h"
#include "kitdata/archive_writer.h"
#include "kitdata/codepage.h"

std::string writeSparseArchive(const std::string& hostPath, const std::vector<SparseEntry>& entries) {
    kitdata::ArchiveNode root;
    root.directory = true;
    for (const SparseEntry& e : entries) {
        kitdata::ArchiveNode* folder = &root;
        std::string_view rest = e.path;
        // Walks the folders of the path: "a/b/c.bin" goes through a and b and leaves "c.bin" in
        // `rest`.
        for (std::size_t sep; (sep = rest.find('/')) != std::string_view::npos; rest = rest.substr(sep + 1)) {
            const std::string name(rest.substr(0, sep));
            auto it =
                std::find_if(folder->children.begin(), folder->children.end(),
                             [&](const kitdata::ArchiveNode& n) { return n.directory && n.name == name; });
            if (it == folder->children.end()) {
                kitdata::ArchiveNode made;
                made.name = name;
                made.directory = true;
                it = folder->children.insert(folder->children.end(), made);
            }
            // The insert may have moved this folder's children, so the pointer comes from the
            // iterator it returned.
            folder = &*it;
        }
        kitdata::ArchiveNode file;
        file.name = std::string(rest);
        folder->children.push_back(file);
    }
    kitdata::ArchiveWriteOptions options;
    // The table has to stay plain and uncompressed, since its entries are rewritten in place
    // further down.
    options.mode = kitdata::ArchiveFileMode::Raw;
    options.scramble = false;
    options.compressTable = false;
    std::vector<std::uint8_t> bytes;
    std::string error;
    if (!kitdata::BuildArchive(root, options, bytes, &error)) return "cannot build the archive: " + error;

    // Each entry is given its size, its bytes placed one after the other past the archive's own end.
    std::uint64_t end = bytes.size();
    {
        kitdata::Archive archive;
        if (kitdata::OpenArchiveImage(archive, bytes.data(), bytes.size(), true, false) != 0)
            return "cannot read the archive just built";
        for (const SparseEntry& e : entries) {
            std::string inside;
            if (!kitdata::Utf8ToCodePage(e.path, archive.codePage, inside))
                return "no name in the archive's code page for " + e.path;
            // The lookup takes backslashes between folders, the callers' paths use slashes.
            std::replace(inside.begin(), inside.end(), '/', '\\');
            const std::optional<kitdata::ArchiveLookup> found = kitdata::FindArchiveEntry(archive, inside);
            if (!found) return "no entry " + e.path + " in the archive just built";
            kitdata::ArchiveFileEntry entry = found->entry;
            // Addresses count from dataStart, not from the file's start. With an image of 1000
            // bytes, dataStart 64 and sizes 500 and 300, the entries get addresses 936 and 1436,
            // and `end` finishes at 1800.
            entry.dataAddress = end - archive.header.dataStart;
            entry.dataSize = e.size;
            kitdata::WriteArchiveFileEntry(entry, bytes.data() + archive.header.tableStart +
                                                      archive.header.fileTableOffset + found->entryAddress);
            end += e.size;
        }
    }
    std::ofstream out(hostPath, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    out.close();
    // The stream is closed first, so that a failed last write shows in its state and no buffered
    // bytes are left when the file is stretched.
    if (!out || ::truncate(hostPath.c_str(), static_cast<off_t>(end)) != 0) return "cannot write " + hostPath;
    return "";
}
