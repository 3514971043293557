/*
 * Reads whole regular files into memory and sends every write through the INI store's atomic
 * replace. Each complete read is also reported to PageFiles with its bytes. A copy is a read
 * followed by a write, so it takes both paths.
 */
#include "core/files/file_io.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/error.h"
#include "core/files/atomic_file.h"
#include "core/files/page_files.h"
#include "core/files/theme_jail.h"

namespace kae::formats {

namespace {

std::string reason(int error) { return std::strerror(error); }

// Closes a descriptor on every path out of the reader.
struct Descriptor {
    // Stays -1 when the open fails, and the destructor then closes nothing.
    int fd = -1;
    ~Descriptor() {
        if (fd >= 0) ::close(fd);
    }
};

}  // namespace

std::vector<uint8_t> readFile(const std::string& path) {
    Descriptor file;
    // Non-blocking, so that a FIFO or device under a theme's file name is refused, not waited on.
    file.fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (file.fd < 0) throw FileError("Cannot open file \"" + path + "\". " + reason(errno));
    struct stat info {};
    // Asks the open descriptor, not the path, so the type checks concern the very file that is
    // read even if the name is replaced meanwhile.
    if (::fstat(file.fd, &info) != 0) throw FileError("Cannot read file \"" + path + "\". " + reason(errno));
    if (S_ISDIR(info.st_mode)) throw FileError("Cannot open file \"" + path + "\". It is a folder.");
    if (!S_ISREG(info.st_mode)) throw FileError("Cannot open file \"" + path + "\". It is not a regular file.");
    std::vector<uint8_t> bytes;
    // The size is only a hint for the allocation; the loop reads until end of file, so a file that
    // grows or shrinks meanwhile is still taken as found.
    bytes.reserve(size_t(info.st_size > 0 ? info.st_size : 0));
    uint8_t buffer[65536];
    for (;;) {
        ssize_t got = ::read(file.fd, buffer, sizeof buffer);
        if (got < 0) {
            // A signal came before any byte was read, so the same read is tried again.
            if (errno == EINTR) continue;
            throw FileError("Cannot read file \"" + path + "\". " + reason(errno));
        }
        if (got == 0) break;
        bytes.insert(bytes.end(), buffer, buffer + got);
    }
    ini::PageFiles::noteRead(path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    return bytes;
}

void writeFileAtomically(const std::string& path, const std::vector<uint8_t>& bytes) {
    // One atomic replace for every store of the editor: the INI store's.
    ini::replaceFileAtomically(path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

void writeChosenFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    // Needs a name: an unnamed temporary would be destroyed before the write below starts.
    const ini::ChosenFileFolder chosenFolder(path);
    writeFileAtomically(path, bytes);
}

// The source is read to its end before the write begins, so a failed read leaves `to` untouched.
void copyFileAtomically(const std::string& from, const std::string& to) { writeFileAtomically(to, readFile(from)); }

}  // namespace kae::formats
