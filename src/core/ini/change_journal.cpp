/*
 * Groups file changes into steps and moves the steps between two stacks, done_ and undone_. Edits
 * run between beginStep and endStep and are reported through recordChange; the outermost endStep
 * files the step. undo and redo write the stored bytes to disk without comparing first, so a
 * caller who cares about outside edits asks changedSinceUndoStep or changedSinceRedoStep
 * beforehand.
 */
#include "core/ini/change_journal.h"

#include <cerrno>
#include <cstring>
#include <unistd.h>

#include "core/error.h"
#include "core/ini/atomic_file.h"

namespace kae::ini {

size_t JournalStep::keptBytes() const {
    size_t total = 0;
    for (const FileChange& c : changes) total += (c.before ? c.before->size() : 0) + (c.after ? c.after->size() : 0);
    return total;
}

ChangeJournal::ChangeJournal(size_t maxSteps, size_t maxBytes) : maxSteps_(maxSteps), maxBytes_(maxBytes) {}

void ChangeJournal::beginStep(const std::string& description) {
    // Nested calls only count: two begins and two ends make one step, under the first description.
    if (depth_++ > 0) return;
    open_ = JournalStep{description, {}, false, false};
}

void ChangeJournal::endStep() {
    if (depth_ == 0 || --depth_ > 0) return;
    if (open_ && !open_->changes.empty()) {
        done_.push_back(std::move(*open_));
        // A new step ends the redo line; a step without file changes leaves it alone.
        undone_.clear();
        trim();
        open_.reset();
        changed();
    }
    open_.reset();
}

void ChangeJournal::markThemeWide() {
    if (open_) open_->themeWide = true;
}

void ChangeJournal::markObjectsChanged() {
    if (open_) open_->objectsChanged = true;
}

void ChangeJournal::recordChange(const std::string& path, const std::optional<std::string>& before,
                                 const std::optional<std::string>& after) {
    // Changes reported outside a step are not kept.
    if (!open_) return;
    for (FileChange& c : open_->changes)
        if (c.path == path) {
            c.after = after;  // the first bytes before and the last after
            return;
        }
    open_->changes.push_back(FileChange{path, before, after});
}

void ChangeJournal::trim() {
    size_t total = 0;
    for (const JournalStep& s : done_) total += s.keptBytes();
    // Oldest steps go first. With maxBytes_ 100 and steps of 60, 50 and 30 bytes, dropping the 60
    // leaves 80. The newest step survives the byte limit however large it is, but not a maxSteps_
    // of 0.
    while (!done_.empty() && (done_.size() > maxSteps_ || (total > maxBytes_ && done_.size() > 1))) {
        total -= done_.front().keptBytes();
        done_.pop_front();
    }
}

namespace {

// What a file holds now, as the journal compares it.
std::optional<std::string> currentBytes(const std::string& path) { return readFileIfExists(path); }

// Puts every file of the changes to the bytes `side` picks, last change first
// for an undo and first change first for a redo; each write is atomic.
void putBack(const std::vector<FileChange>& changes, bool undo) {
    auto apply = [](const std::string& path, const std::optional<std::string>& bytes) {
        // No bytes means the file did not exist on that side, so it is removed.
        if (bytes) replaceFileAtomically(path, *bytes);
        else removeFile(path);
    };
    if (undo)
        for (auto c = changes.rbegin(); c != changes.rend(); ++c) apply(c->path, c->before);
    else
        for (const FileChange& c : changes) apply(c.path, c.after);
}

std::vector<std::string> changedFiles(const JournalStep* step, bool expectAfter) {
    std::vector<std::string> changed;
    if (!step) return changed;
    // A missing file compares as nullopt, so one deleted or created since also counts as changed.
    for (const FileChange& c : step->changes)
        if (currentBytes(c.path) != (expectAfter ? c.after : c.before)) changed.push_back(c.path);
    return changed;
}

}  // namespace

std::vector<std::string> ChangeJournal::changedSinceUndoStep() const { return changedFiles(nextUndo(), true); }
std::vector<std::string> ChangeJournal::changedSinceRedoStep() const { return changedFiles(nextRedo(), false); }

std::optional<JournalStep> ChangeJournal::undo() {
    if (done_.empty() || recording()) return std::nullopt;
    // Runs before the stacks move: if a write throws, the step stays on done_, though files
    // already put back stay so.
    putBack(done_.back().changes, true);
    undone_.push_back(std::move(done_.back()));
    done_.pop_back();
    changed();
    return undone_.back();
}

std::optional<JournalStep> ChangeJournal::redo() {
    if (undone_.empty() || recording()) return std::nullopt;
    putBack(undone_.back().changes, false);
    done_.push_back(std::move(undone_.back()));
    undone_.pop_back();
    changed();
    return done_.back();
}

// Forgets the filed steps only; files on disk and a step still open are untouched.
void ChangeJournal::clear() {
    done_.clear();
    undone_.clear();
    changed();
}

ChangeJournal& changeJournal() {
    static ChangeJournal journal;
    return journal;
}

}  // namespace kae::ini
