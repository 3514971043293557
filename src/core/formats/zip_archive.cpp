/*
 * Builds a zip in memory and unpacks entries from another held in memory, both through libzip
 * handles that have to be released by hand. The writer adds each file to an archive laid over a
 * growing buffer, closes it so that libzip compresses and writes, then copies the buffer out. The
 * reader opens the caller's bytes once and copies the directory into a list, whose positions later
 * serve as libzip's own indices when an entry is unpacked. Failures become UserError on the
 * writing side and FormatError on the reading side.
 */
#include "core/formats/zip_archive.h"

#include <zip.h>

#include <cstdio>

#include "core/error.h"

namespace kae::formats {

namespace {

// 1980-01-01 00:00:00, the first moment a zip entry can carry: no clock and
// no time zone reaches the archive.
constexpr zip_uint16_t kDosDate = (0 << 9) | (1 << 5) | 1;
constexpr zip_uint16_t kDosTime = 0;
// A plain file, read and write for its owner, read for the others.
constexpr zip_uint32_t kFileAttributes = 0100644u << 16;

// The file type sits in the top bits of a Unix mode: 0120777 & 0170000 gives 0120000, a link.
constexpr zip_uint32_t kTypeMask = 0170000, kRegular = 0100000, kFolder = 0040000, kLink = 0120000;

// The text belongs to the error, so it is copied before the error is finished; call this once per
// error.
std::string errorText(zip_error_t* error) {
    std::string text = zip_error_strerror(error);
    zip_error_fini(error);
    return text;
}

// A source of libzip freed when it is not handed on.
struct SourceOwner {
    zip_source_t* source = nullptr;
    ~SourceOwner() {
        if (source) zip_source_free(source);
    }
};

}  // namespace

// The bytes of `files` are referenced, not copied, and libzip reads them only in zip_close, so
// they must stay unchanged until then.
std::string encodeZip(const std::vector<ZipFile>& files) {
    zip_error_t error;
    zip_error_init(&error);
    SourceOwner buffer{zip_source_buffer_create(nullptr, 0, 0, &error)};
    if (!buffer.source) throw UserError("cannot make an archive: " + errorText(&error));
    // Closing the archive drops its own reference to the buffer; without this second one the
    // result would be gone before it is read.
    zip_source_keep(buffer.source);  // read back after the archive is closed
    zip_t* archive = zip_open_from_source(buffer.source, ZIP_TRUNCATE, &error);
    if (!archive) throw UserError("cannot make an archive: " + errorText(&error));
    // Always throws. The message is taken first because zip_discard frees the archive that holds
    // it.
    auto fail = [&](const std::string& what) {
        std::string text = what + ": " + zip_strerror(archive);
        zip_discard(archive);
        throw UserError("cannot make an archive: " + text);
    };
    for (const ZipFile& file : files) {
        zip_source_t* data = zip_source_buffer(archive, file.bytes.data(), file.bytes.size(), 0);
        if (!data) fail(file.name);
        // On success the archive owns `data`; on failure it is still ours to free. A name already
        // added is refused, so duplicates end in an error.
        const zip_int64_t index = zip_file_add(archive, file.name.c_str(), data, ZIP_FL_ENC_GUESS);
        if (index < 0) {
            zip_source_free(data);
            fail(file.name);
        }
        const auto at = zip_uint64_t(index);
        if (zip_set_file_compression(archive, at, ZIP_CM_DEFLATE, 9) != 0 ||
            zip_file_set_dostime(archive, at, kDosTime, kDosDate, 0) != 0 ||
            zip_file_set_external_attributes(archive, at, 0, ZIP_OPSYS_UNIX, kFileAttributes) != 0)
            fail(file.name);
    }
    // A failed close leaves the archive open, so its message can still be read and the archive
    // discarded.
    if (zip_close(archive) != 0) fail("writing it");

    std::string bytes;
    if (zip_source_open(buffer.source) != 0) throw UserError("cannot read the archive made");
    char chunk[65536];
    for (zip_int64_t got; (got = zip_source_read(buffer.source, chunk, sizeof chunk)) > 0;)
        bytes.append(chunk, size_t(got));
    zip_source_close(buffer.source);
    return bytes;
}

struct ZipReader::Handle {
    zip_t* archive = nullptr;
    ~Handle() {
        if (archive) zip_discard(archive);
    }
};

// If anything below throws, the already built handle_ member still discards the archive.
ZipReader::ZipReader(const uint8_t* data, size_t size, std::string name)
    : handle_(std::make_unique<Handle>()), name_(std::move(name)) {
    zip_error_t error;
    zip_error_init(&error);
    SourceOwner source{zip_source_buffer_create(data, size, 0, &error)};
    if (!source.source) throw FormatError(name_ + ": " + errorText(&error));
    handle_->archive = zip_open_from_source(source.source, ZIP_RDONLY | ZIP_CHECKCONS, &error);
    if (!handle_->archive) throw FormatError(name_ + ": not a zip archive or a damaged one (" + errorText(&error) + ")");
    // Left set, the source would be freed here and again with the archive.
    source.source = nullptr;  // the archive owns it now
    zip_error_fini(&error);

    const zip_int64_t count = zip_get_num_entries(handle_->archive, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        const auto index = zip_uint64_t(i);
        zip_stat_t stat;
        const char* raw = zip_get_name(handle_->archive, index, ZIP_FL_ENC_RAW);
        if (!raw || zip_stat_index(handle_->archive, index, ZIP_FL_ENC_RAW, &stat) != 0)
            throw FormatError(name_ + ": damaged entry " + std::to_string(i + 1) + " (" +
                              zip_strerror(handle_->archive) + ")");
        ZipEntry entry;
        entry.name = raw;
        // libzip marks which fields it filled in; an unmarked one counts as 0.
        entry.size = (stat.valid & ZIP_STAT_SIZE) ? stat.size : 0;
        entry.packedSize = (stat.valid & ZIP_STAT_COMP_SIZE) ? stat.comp_size : 0;
        entry.encrypted = (stat.valid & ZIP_STAT_ENCRYPTION_METHOD) && stat.encryption_method != ZIP_EM_NONE;
        entry.directory = !entry.name.empty() && entry.name.back() == '/';
        zip_uint8_t system = 0;
        zip_uint32_t attributes = 0;
        // The upper 16 bits are a Unix mode only when the entry was made on Unix; otherwise link
        // and special stay false.
        if (zip_file_get_external_attributes(handle_->archive, index, 0, &system, &attributes) == 0 &&
            system == ZIP_OPSYS_UNIX) {
            // A pipe, 0010644, masks to 0010000 and is special; a type of 0 means that none was
            // recorded and is not.
            const zip_uint32_t type = (attributes >> 16) & kTypeMask;
            entry.link = type == kLink;
            entry.special = type != 0 && type != kRegular && type != kFolder && type != kLink;
        }
        entries_.push_back(std::move(entry));
    }
}

// Defined here, where Handle is complete, as unique_ptr needs to delete it.
ZipReader::~ZipReader() = default;

std::string ZipReader::read(size_t index, uint64_t limit) const {
    const ZipEntry& entry = entries_.at(index);
    auto fail = [&](const std::string& what) -> std::string {
        throw FormatError(name_ + ": entry '" + entry.name + "' " + what);
    };
    if (entry.encrypted) fail("is encrypted");
    zip_file_t* file = zip_fopen_index(handle_->archive, index, 0);
    if (!file) fail("does not read (" + std::string(zip_strerror(handle_->archive)) + ")");
    std::string bytes;
    char chunk[65536];
    // The loop holds at most one chunk beyond the limit: with a limit of 100000 it stops at 131072
    // bytes. An entry of exactly `limit` bytes gets one more read, which reaches the end, where
    // libzip checks the checksum.
    zip_int64_t got = 0;
    while (bytes.size() <= limit && (got = zip_fread(file, chunk, sizeof chunk)) > 0) bytes.append(chunk, size_t(got));
    // Copied before the close, which frees the file that owns the text.
    const std::string problem = got < 0 ? zip_file_strerror(file) : "";
    zip_fclose(file);
    if (!problem.empty()) fail("is damaged (" + problem + ")");
    if (bytes.size() > limit) fail("unpacks to more than " + std::to_string(limit) + " bytes");
    if (bytes.size() != entry.size)
        fail("unpacks to " + std::to_string(bytes.size()) + " bytes, not the " + std::to_string(entry.size) +
             " its header says");
    return bytes;
}

}  // namespace kae::formats
