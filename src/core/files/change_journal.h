#pragma once
// The change journal behind Undo and Redo. Every file the editor writes,
// creates or removes goes through its few doors (the atomic replace, the
// file copy and removal of atomic_file); while a step is open, each such
// change is recorded with the file's previous bytes (or that it did not
// exist) and the bytes written. One step is one user action that writes: an
// apply, an object operation, a picture command, a settings change. Callers
// only mark where a step begins and ends.
//
// Undo puts every file of a step back as it was, in reverse order, each
// atomically; Redo writes the step's bytes again. A file changed since by
// someone else (the shell, another program) is found by comparing its bytes
// with what the step left, and is not overwritten without the caller's yes.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kae::ini {

// What survives a crash in the middle of a step that writes several files
// (a move across desktops, a paste across files, a button with its picture
// file, an undo or redo of them): before a step first changes a file, the
// file's previous state is kept in the folder kJournalFolder of its write
// root (a hard link to the old file, or a copy where links cannot be made)
// and listed in the folder's "step" file, synced to disk. The end of the
// step removes the folder. A folder that is still there at the next start is
// a step that was cut off: every file of it is put back as it was before
// the step, last change first, so that an object is never on two desktops.
inline constexpr std::string_view kJournalFolder = ".kae-journal";

// The "step" file of a journal folder: a header line with the step's
// description, then one line for each file kept ("N\tP\tname": the file N of
// the folder holds its previous bytes; "N\tA\tname": it did not exist), names
// relative to the write root. '%', tab and line breaks in texts are %XX.
// Only whole lines count: a line cut off by a crash was never synced.
struct JournalEntry {
    std::string kept;      // the name of the kept file in the journal folder
    bool existed = false;  // false: the step made the file, and putting back removes it
    std::string name;      // the file, relative to the write root
    friend bool operator==(const JournalEntry&, const JournalEntry&) = default;
};
struct JournalIndex {
    std::string description;
    std::vector<JournalEntry> entries;
    friend bool operator==(const JournalIndex&, const JournalIndex&) = default;
};
std::string journalHeaderLine(std::string_view description);
std::string journalEntryLine(const JournalEntry& entry);
// nullopt when the bytes are no journal of this editor (no whole header line).
std::optional<JournalIndex> parseJournalStep(std::string_view bytes);

struct InterruptedStep {
    std::string description;          // "move of button_1 to desktop1.ini"
    std::vector<std::string> files;   // the files put back, relative to the folder
};
// Puts back the files of a step cut off in `folder` (a write root, ending in
// '/'), and says which; nullopt when no step was cut off. Throws FileError
// when a file cannot be put back (the journal then stays for the next try).
std::optional<InterruptedStep> recoverInterruptedStep(const std::string& folder);

struct FileChange {
    std::string path;
    std::optional<std::string> before;  // nullopt: the file did not exist
    std::optional<std::string> after;   // nullopt: the step removed it
};

struct JournalStep {
    std::string description;  // "apply of button_1 in desktop0.ini"
    std::vector<FileChange> changes;  // in the order they were first made
    bool themeWide = false;        // the step changed theme-wide data
    bool objectsChanged = false;   // it created or removed objects
    std::vector<int> notifications;  // what the shell was told while it was open, in order, each once
    size_t keptBytes() const;
};

class ChangeJournal {
public:
    // Steps and kept bytes beyond these drop the oldest steps first.
    explicit ChangeJournal(size_t maxSteps = 200, size_t maxBytes = 256u << 20);

    // Opens a step (a nested begin joins the open one); the step is kept at
    // the outermost end when it changed any file. Opening a step drops what
    // could be redone.
    void beginStep(const std::string& description);
    void endStep();
    bool recording() const { return depth_ > 0; }
    // Marks of the open step, for what the shell must be told after an undo.
    void markThemeWide();
    void markObjectsChanged();
    // The open step told the shell `code` (the hot-key page's 7), or the step
    // needs it told (a language choice, 4): Undo and Redo of the step tell it the same.
    void markNotification(int code);

    // Called by the doors after a successful change of `path`.
    void recordChange(const std::string& path, const std::optional<std::string>& before,
                      const std::optional<std::string>& after);
    // True while a step is open or an undo or redo writes: the doors then
    // call keepOnDisk before they change a file.
    bool persisting() const { return depth_ > 0 || puttingBack_; }
    // Keeps the file `name` of the open folder `folder` (`path` in full) on
    // disk as it is, before its first change in this step. Throws FileError
    // when it cannot be kept (the change is then not made).
    void keepOnDisk(int folder, const std::string& path, const std::string& name, bool exists);

    const JournalStep* nextUndo() const { return done_.empty() ? nullptr : &done_.back(); }
    const JournalStep* nextRedo() const { return undone_.empty() ? nullptr : &undone_.back(); }

    // The files of the next step to undo (or redo) that someone changed since
    // the step wrote them (or since it was undone).
    std::vector<std::string> changedSinceUndoStep() const;
    std::vector<std::string> changedSinceRedoStep() const;

    // Undoes (redoes) the next step and returns it; nullopt when there is
    // none. Throws FileError when a file cannot be written; the files put
    // back before it stay put back and the step stays where it was.
    std::optional<JournalStep> undo();
    std::optional<JournalStep> redo();

    void clear();
    size_t stepCount() const { return done_.size(); }
    // Told whenever what can be undone or redone changes.
    void setListener(std::function<void()> listener) { listener_ = std::move(listener); }

private:
    void trim();
    void finishOnDisk();  // the step is whole: its journals go
    // Undo (the last done step's old bytes back) or redo (the last undone step's new bytes).
    std::optional<JournalStep> putBackStep(std::deque<JournalStep>& from, std::deque<JournalStep>& to, bool undoing);
    struct OnDisk {
        int folder = -1;  // the journal folder
        std::string root;
        int entries = 0;
        std::vector<std::string> kept;  // paths kept in this step
    };
    std::map<std::string, OnDisk> onDisk_;  // by write root
    bool puttingBack_ = false;
    std::string undoDescription_;
    std::deque<JournalStep> done_, undone_;
    std::optional<JournalStep> open_;
    int depth_ = 0;
    size_t maxSteps_, maxBytes_;
    std::function<void()> listener_;
    void changed() const {
        if (listener_) listener_();
    }
};

// The journal of the editor; nothing records into it unless a step is open.
ChangeJournal& changeJournal();

// Opens a step for as long as it lives.
class JournalStepScope {
public:
    explicit JournalStepScope(const std::string& description) { changeJournal().beginStep(description); }
    ~JournalStepScope() { changeJournal().endStep(); }
    JournalStepScope(const JournalStepScope&) = delete;
    JournalStepScope& operator=(const JournalStepScope&) = delete;
};

}  // namespace kae::ini
