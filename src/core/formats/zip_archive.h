#pragma once
// Zip archives, through libzip: a writer that gives the same bytes for the
// same files (fixed times and attributes, entries in the order given), and a
// reader that lists an archive's entries from its central directory and reads
// them with their sizes and checksums verified. Names are bytes as stored
// (UTF-8 when the archive says so, else the writer's code page), neither
// converted nor judged here: what a name may be is the caller's rule.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace kae::formats {

struct ZipFile {
    std::string name;  // '/' between folders
    std::string bytes;
};

// The archive of the files, compressed with deflate, every entry dated
// 1980-01-01 00:00 and marked as a plain file readable by all. Throws
// UserError when libzip refuses a name or runs out of memory.
std::string encodeZip(const std::vector<ZipFile>& files);

struct ZipEntry {
    std::string name;          // as stored
    uint64_t size = 0;         // unpacked, as the central directory says
    uint64_t packedSize = 0;
    bool directory = false;    // the name ends in '/'
    bool link = false;         // a symbolic link, by its Unix attributes
    bool special = false;      // a device, pipe or socket
    bool encrypted = false;
};

class ZipReader {
public:
    // Reads the central directory of the archive in data[0..size), which must
    // stay valid while the reader lives. `name` names it in messages. Throws
    // FormatError for bytes that are no zip archive or a damaged one.
    ZipReader(const uint8_t* data, size_t size, std::string name);
    ~ZipReader();
    ZipReader(const ZipReader&) = delete;
    ZipReader& operator=(const ZipReader&) = delete;

    const std::vector<ZipEntry>& entries() const { return entries_; }
    // The unpacked bytes of entry i, at most `limit` of them. Throws
    // FormatError naming the entry when its data is damaged, fails its
    // checksum, is encrypted or compressed by a method libzip lacks, or
    // unpacks to another size than its header says.
    std::string read(size_t index, uint64_t limit) const;

private:
    struct Handle;
    std::unique_ptr<Handle> handle_;
    std::string name_;
    std::vector<ZipEntry> entries_;
};

}  // namespace kae::formats
