#pragma once
// The files read for the page on show, each with its stamp: size, time and
// a hash of its bytes (and, for an INI file, of the page's section). An
// apply compares them with the files as they are now, so that a change made
// by another program since the page was loaded (a text editor, a checkout,
// the shell) is never silently written over. The editor's own writes move
// the stamps along.

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace kae::ini {

struct FileStamp {
    bool exists = false;
    uint64_t size = 0;
    int64_t modifiedNs = 0;
    uint64_t hash = 0;         // of the whole file
    uint64_t sectionHash = 0;  // of the lines of the page's section (INI files), else the whole hash
};

// A 64-bit hash of bytes: files equal in it are taken as unchanged.
uint64_t hashBytes(std::string_view bytes);
// The hash of the lines of every `[section]` of `bytes` (names compared
// without case), the header lines left out; 0 when there is none.
uint64_t sectionHash(std::string_view bytes, std::string_view section);

class PageFiles {
public:
    PageFiles();  // the editor's one: every reader and writer tells it
    ~PageFiles();
    PageFiles(const PageFiles&) = delete;
    PageFiles& operator=(const PageFiles&) = delete;

    // The files read while it lives are the page's (those before are forgotten).
    class Recording {
    public:
        Recording(PageFiles& files, std::string section);
        ~Recording();
        Recording(const Recording&) = delete;
        Recording& operator=(const Recording&) = delete;

    private:
        PageFiles& files_;
    };

    struct Change {
        std::string path;
        bool sectionChanged = true;  // false: only other sections of the INI file changed
    };
    // The remembered files that differ from their stamps now.
    std::vector<Change> changedOutside();
    // Takes every remembered file's stamp as it is now.
    void restamp();
    void forget() { files_.clear(); }
    std::vector<std::string> paths() const;

    // Called by the readers and the writers of atomic_file and file_io.
    static void noteRead(const std::string& path, std::string_view bytes);
    static void noteWritten(const std::string& path, std::string_view bytes);
    static void noteRemoved(const std::string& path);

    // The files this process wrote or removed since the last call, each with
    // its size and time after the write (a removed one as missing), so that a
    // watcher of the folder tells the editor's own changes from others'.
    struct OwnChange {
        bool exists = false;
        uint64_t size = 0;
        int64_t modifiedNs = 0;
        friend bool operator==(const OwnChange&, const OwnChange&) = default;
    };
    std::map<std::string, OwnChange> takeOwnChanges();
    static OwnChange timesOf(const std::string& path);

private:
    FileStamp stampOf(const std::string& path, std::string_view bytes) const;
    std::map<std::string, FileStamp> files_;
    std::map<std::string, OwnChange> ownChanges_;
    std::string section_;
    bool recording_ = false;
    PageFiles* outer_;
};

}  // namespace kae::ini
