#include "core/theme/theme_check.h"

#include <algorithm>
#include <cctype>
#include <atomic>
#include <condition_variable>
#include <iterator>
#include <mutex>
#include <exception>
#include <filesystem>
#include <optional>
#include <thread>
#include <unordered_map>
#include <unordered_set>

#include "core/error.h"
#include "core/formats/bmp.h"
#include "core/formats/btn3.h"
#include "core/files/file_io.h"
#include "core/formats/ico.h"
#include "core/formats/jpeg.h"
#include "core/formats/png.h"
#include "core/formats/vbtn.h"
#include "core/formats/vcal.h"
#include "core/formats/vclock.h"
#include "core/formats/vshape.h"
#include "core/files/atomic_file.h"
#include "core/ini/ini_syntax.h"
#include "core/ini/key_scan.h"
#include "core/theme/catalogue.h"
#include "core/theme/command_line.h"
#include "core/theme/kind_keys.h"
#include "core/theme/main_menu.h"
#include "core/theme/menu_file.h"
#include "core/theme/taskbar.h"
#include "core/files/theme_folder.h"
#include "core/theme/page_values.h"

namespace kae::theme {

namespace {

// What a finding points at.
struct Place {
    const std::string& file;
    std::string_view section;
    std::string_view key;
    int line;
};

// How a file is read to tell whether it reads.
enum class ReadAs { Picture, ButtonPicture, Shape, IconFile, Calendar, Clock, Bitmap };

struct ReadResult {
    std::optional<std::string> problem;  // the reader's message
    size_t iconGroups = 0;               // of an icon library or program module
    bool singleIcon = false;             // an .ico file: any number draws it
};

// Whether the shell's integer reader takes the text; plain digits, the
// common case, without the reader.
bool readsAsIntegerText(std::string_view text) {
    if (!text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return true;
    return ini::parseStoredInteger(text).has_value();
}

std::string inQuotes(std::string_view text) { return "'" + std::string(text) + "'"; }

bool hasSeparator(std::string_view name) { return name.find_first_of("\\/") != std::string_view::npos; }

// A web address: a scheme of two or more letters, digits, '+', '-' or '.'
// (starting with a letter) and a colon; one letter and a colon is a drive.
bool hasUrlScheme(std::string_view name) {
    const size_t colon = name.find(':');
    if (colon == std::string_view::npos || colon < 2 || !std::isalpha(static_cast<unsigned char>(name[0]))) return false;
    for (char c : name.substr(0, colon))
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '+' && c != '-' && c != '.') return false;
    return true;
}

// A stored name that does not stay below the theme folder: a full path, a
// drive, or a ".." part.
bool leavesFolder(std::string_view name) {
    if (name.empty()) return false;
    if (name.front() == '/' || name.front() == '\\') return true;
    if (name.size() >= 2 && name[1] == ':') return true;
    size_t begin = 0;
    while (begin <= name.size()) {
        size_t end = name.find_first_of("\\/", begin);
        if (end == std::string_view::npos) end = name.size();
        if (name.substr(begin, end - begin) == "..") return true;
        begin = end + 1;
    }
    return false;
}

bool extensionIs(std::string_view name, std::string_view extension) { return endsWithIgnoringCase(name, extension); }

bool isPictureName(std::string_view name) {
    return extensionIs(name, ".bmp") || extensionIs(name, ".png") || extensionIs(name, ".jpg") ||
           extensionIs(name, ".jpeg");
}

void decodePicture(const std::vector<uint8_t>& bytes, const std::string& name) {
    if (extensionIs(name, ".bmp")) formats::decodeBmp(bytes.data(), bytes.size(), name);
    else if (extensionIs(name, ".png")) formats::decodePng(bytes.data(), bytes.size(), name);
    else if (extensionIs(name, ".jpg") || extensionIs(name, ".jpeg")) formats::decodeJpeg(bytes.data(), bytes.size(), name);
}

ReadResult readAs(const std::string& path, const std::string& name, ReadAs as) {
    ReadResult result;
    try {
        std::vector<uint8_t> bytes = formats::readFile(path);
        switch (as) {
        case ReadAs::Picture: decodePicture(bytes, name); break;
        case ReadAs::Bitmap: formats::decodeBmp(bytes.data(), bytes.size(), name); break;
        case ReadAs::ButtonPicture:
            if (extensionIs(name, ".vbtn")) formats::decodeButtonFile(bytes.data(), bytes.size(), name);
            else if (extensionIs(name, ".btn3") || extensionIs(name, ".bmp"))
                formats::splitButtonStrip(formats::decodeBmp(bytes.data(), bytes.size(), name));
            else decodePicture(bytes, name);
            break;
        case ReadAs::Shape:
            if (extensionIs(name, ".vshape")) formats::decodeShapeSkin(bytes.data(), bytes.size(), name);
            else decodePicture(bytes, name);
            break;
        case ReadAs::Calendar: formats::decodeCalendarFile(bytes.data(), bytes.size(), name); break;
        case ReadAs::Clock: formats::readVclock(bytes, name); break;
        case ReadAs::IconFile:
            if (extensionIs(name, ".ico")) {
                formats::parseIcoDirectory(bytes, name);
                result.singleIcon = true;
            } else {
                result.iconGroups = formats::readModuleIcons(bytes, name).groups.size();
            }
            break;
        }
    } catch (const std::exception& e) {
        result.problem = e.what();
    }
    return result;
}

std::string baseName(std::string_view fileName) {
    size_t dot = fileName.rfind('.');
    return std::string(fileName.substr(0, dot));
}

// desktopN.ini and formN.ini, as the tree takes them: the middle part a number.
bool isNumberedFile(std::string_view name, std::string_view prefix, std::string_view suffix) {
    if (name.size() <= prefix.size() + suffix.size() || !startsWithIgnoringCase(name, prefix) ||
        !endsWithIgnoringCase(name, suffix))
        return false;
    std::string_view middle(name.data() + prefix.size(), name.size() - prefix.size() - suffix.size());
    return parseFieldInteger(middle) && middle.find_first_of(" \t+") == std::string_view::npos;
}

// The theme-wide elements and the analog clocks belong to desktop0.ini.
bool onlyInDesktop0(int typeCode) {
    const ObjectKind* object = objectKindOfType(typeCode);
    return !object || typeCode == 27;
}

// The type code of a theme-wide section of desktop0.ini, by its name.
std::optional<int> themeWideTypeOf(std::string_view section) {
    for (const ThemeWideElement& e : themeWideElements())
        if (e.typeCode && !e.section.empty() && equalsIgnoringCase(e.section, section)) return e.typeCode;
    return std::nullopt;
}

// The files of the theme folder, listed once and shared by the workers.
struct FolderIndex {
    std::vector<std::string> files;                             // as the folder lists them
    std::unordered_set<std::string> exact;                      // the same names
    std::unordered_map<std::string, std::string> folded;        // lower-cased name -> the first real name

    explicit FolderIndex(const std::string& themePath) : files(listFiles(themePath)) {
        for (const std::string& name : files) {
            exact.insert(name);
            folded.emplace(toLowerAscii(name), name);
        }
    }
};

// Whether the check reads a file of the folder.
bool isCheckedFile(std::string_view name) {
    return isNumberedFile(name, "desktop", ".ini") || isNumberedFile(name, "form", ".ini") ||
           equalsIgnoringCase(name, "themebrowser.ini") || equalsIgnoringCase(name, "timers.ini") ||
           equalsIgnoringCase(name, "dayscripts.txt") ||
           extensionIs(name, ".mnu") || extensionIs(name, ".vlst") || equalsIgnoringCase(name, "icons32.icl") ||
           equalsIgnoringCase(name, "theme.bmp");
}

// Hands the findings to the sink in file order while the files are checked
// side by side. The worker of the first file not yet done (the head) passes
// its findings on as they come, without a lock; the others hold theirs until
// their file is the head, and wait once they hold many, so memory stays
// bounded. Only the head's worker ever calls the sink. A damaged file named
// from several files is told only where it is first named.
class Emitter {
public:
    using Damaged = std::vector<std::pair<size_t, std::string>>;  // finding index, path

    Emitter(size_t files, const FindingSink& sink) : sink_(sink), kept_(files), done_(files, false) {}

    bool isHead(size_t file) const { return head_.load(std::memory_order_acquire) == file; }

    // By the head's worker: the findings go to the sink.
    void emit(std::vector<Finding>& findings, Damaged& damaged) {
        if (stopped_.load(std::memory_order_relaxed)) return;
        size_t d = 0;
        for (size_t i = 0; i < findings.size(); ++i) {
            if (d < damaged.size() && damaged[d].first == i && !told_.insert(std::move(damaged[d++].second)).second)
                continue;  // told where an earlier file names it
            sink_(std::move(findings[i]));
        }
    }

    // Waits until `file` is the head (or the check stopped): its worker holds many findings.
    void waitToBeHead(size_t file) {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return isHead(file) || stopped_; });
    }

    // Every finding of `file` is passed on or in `held`: a later file keeps
    // them for the head to pass on; the head passes on those of the files
    // done after it and makes the next file not done the head.
    void finish(size_t file, std::vector<Finding>& held, Damaged& heldDamaged) {
        std::unique_lock lock(mutex_);
        done_[file] = true;
        if (!isHead(file)) {
            keptCount_ += held.size();
            kept_[file] = {std::move(held), std::move(heldDamaged)};
            held.clear();
            heldDamaged.clear();
            // Too much kept: this worker waits until the head has passed its file.
            changed_.wait(lock, [&] { return keptCount_ < kMostKept || head_ > file || stopped_; });
            return;
        }
        emit(held, heldDamaged);
        held.clear();
        heldDamaged.clear();
        size_t next = file + 1;
        for (; next < done_.size() && done_[next]; ++next) {
            Kept kept = std::move(kept_[next]);
            keptCount_ -= kept.findings.size();
            emit(kept.findings, kept.damaged);
        }
        head_.store(next, std::memory_order_release);
        changed_.notify_all();
    }

    // The sink failed: nothing more is passed on, and no one waits.
    void stop() {
        std::lock_guard lock(mutex_);
        stopped_ = true;
        changed_.notify_all();
    }

    static constexpr size_t kMostKept = 1 << 16;

private:
    struct Kept {
        std::vector<Finding> findings;
        Damaged damaged;
    };

    const FindingSink& sink_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::atomic<size_t> head_{0};
    std::vector<Kept> kept_;  // of files done while not the head
    size_t keptCount_ = 0;
    std::atomic<bool> stopped_{false};
    std::vector<bool> done_;
    std::unordered_set<std::string> told_;
};

// Checks files one at a time, with its own caches: several run side by side.
class Checker {
public:
    Checker(const std::string& themePath, const IconSearchFolders& icons, const FolderIndex& folder, Emitter& out)
        : theme_(themePath), icons_(icons), folder_(folder), out_(out) {}

    // Checks file number `index` of the folder, named `name`.
    void checkFile(size_t index, const std::string& name) {
        file_ = index;
        findings_.clear();
        damaged_.clear();
        if (isNumberedFile(name, "desktop", ".ini") || isNumberedFile(name, "form", ".ini") ||
            equalsIgnoringCase(name, "themebrowser.ini"))
            checkObjectFile(name, equalsIgnoringCase(name, "desktop0.ini"));
        else if (equalsIgnoringCase(name, "timers.ini")) checkTimers(name);
        else if (equalsIgnoringCase(name, "dayscripts.txt")) checkDayScripts(name);
        else if (extensionIs(name, ".mnu") || extensionIs(name, ".vlst")) checkMenuFile(name);
        else if (equalsIgnoringCase(name, "icons32.icl")) checkThemeFile(name, ReadAs::IconFile);
        else if (equalsIgnoringCase(name, "theme.bmp")) checkThemeFile(name, ReadAs::Picture);
        pass();
        out_.finish(index, held_, heldDamaged_);
    }

private:
    // Passes the findings gathered since the last pass on, in the order of
    // their lines. Called between sections: the findings of a section's own
    // files, found after its keys', go before them.
    void pass() {
        auto byLine = [](const Finding& a, const Finding& b) { return a.line < b.line; };
        if (!std::is_sorted(findings_.begin(), findings_.end(), byLine)) {
            // Sorted with their marks of damaged files.
            std::vector<size_t> order(findings_.size());
            for (size_t i = 0; i < order.size(); ++i) order[i] = i;
            std::stable_sort(order.begin(), order.end(),
                             [this](size_t a, size_t b) { return findings_[a].line < findings_[b].line; });
            std::vector<size_t> placeOf(order.size());
            std::vector<Finding> sorted;
            sorted.reserve(order.size());
            for (size_t i = 0; i < order.size(); ++i) {
                placeOf[order[i]] = i;
                sorted.push_back(std::move(findings_[order[i]]));
            }
            findings_ = std::move(sorted);
            for (auto& [index, path] : damaged_) index = placeOf[index];
            std::sort(damaged_.begin(), damaged_.end());
        }
        if (out_.isHead(file_)) {
            if (!held_.empty()) out_.emit(held_, heldDamaged_);
            out_.emit(findings_, damaged_);
            held_.clear();
            heldDamaged_.clear();
        } else {
            for (auto& [index, path] : damaged_) heldDamaged_.emplace_back(index + held_.size(), std::move(path));
            std::move(findings_.begin(), findings_.end(), std::back_inserter(held_));
            if (held_.size() >= Emitter::kMostKept) {
                out_.waitToBeHead(file_);
                if (out_.isHead(file_)) {
                    out_.emit(held_, heldDamaged_);
                    held_.clear();
                    heldDamaged_.clear();
                }
            }
        }
        findings_.clear();
        damaged_.clear();
    }

    // Filled in place: a theme full of typos has tens of thousands of findings.
    Finding& add(Severity severity, const Place& at, std::string message = {}) {
        Finding& f = findings_.emplace_back();
        f.severity = severity;
        f.file = at.file;
        f.section = at.section;
        f.key = at.key;
        f.message = std::move(message);
        f.line = at.line;
        return f;
    }

    // An object file: the sections of desktops and forms and, in
    // desktop0.ini, the theme-wide elements and analog clocks.
    void checkObjectFile(const std::string& name, bool desktop0) {
        std::optional<std::string> bytes = readText(name);
        if (!bytes) return;
        bool root = false;
        std::string owner = baseName(name);
        firstLines_.clear();
        ini::scanSections(*bytes, scratch_, [&](const ini::ScannedSection& section,
                                               std::span<const ini::ScannedKey> keys) {
            pass();
            Place at{name, section.name, {}, section.line};
            if (int first = firstLines_.firstLine(section.name, section.line); first != section.line) {
                reportDuplicate(at, first);
                return;
            }
            const ini::ScannedKey* type = firstKey(keys, "type");
            const KindKeys* kind = nullptr;
            if (!type) {
                // A theme-wide section that lost its type is still that section
                // to the author: its keys are judged as such.
                std::optional<int> element = desktop0 ? themeWideTypeOf(section.name) : std::nullopt;
                if (element) {
                    add(Severity::Error, at,
                        "section without a type: the shell takes it for a button (a " + std::string(section.name) +
                            " section has type " + std::to_string(*element) + ")");
                    kind = kindKeysOfType(*element);
                } else {
                    add(Severity::Error, at, "section without a type: the shell takes it for a button");
                    kind = kindKeysOfType(1);
                }
            } else {
                std::optional<int> code = ini::parseStoredInteger(type->value);
                // Plug-ins live in files of their own.
                if (code && *code != 25) kind = kindKeysOfType(*code);
                if (kind && !desktop0 && onlyInDesktop0(*code)) {
                    add(Severity::Error, {name, section.name, "type", type->line},
                        "the shell reads a section of type " + std::string(type->value) + " (" +
                            std::string(kind->kind) + ") only from desktop0.ini");
                    return;
                }
                if (!kind) {
                    add(Severity::Error, {name, section.name, "type", type->line},
                        "unknown type " + inQuotes(type->value) + ": the shell shows nothing for this section");
                    return;
                }
                if (*code == 0 || *code == 10) root = true;
            }
            checkKeys(name, section, keys, *kind);
            checkOwnFiles(name, owner, section, keys, *kind, desktop0);
        });
        // Told after the sections: only the end of the file tells.
        pass();
        if (!root)
            add(Severity::Error, {name, {}, {}, 0},
                "no root section (type 0 or 10): the shell shows none of the file's objects");
    }

    void checkTimers(const std::string& name) {
        std::optional<std::string> bytes = readText(name);
        if (!bytes) return;
        firstLines_.clear();
        ini::scanSections(*bytes, scratch_, [&](const ini::ScannedSection& section,
                                               std::span<const ini::ScannedKey> keys) {
            pass();
            if (int first = firstLines_.firstLine(section.name, section.line); first != section.line) {
                reportDuplicate({name, section.name, {}, section.line}, first);
                return;
            }
            checkKeys(name, section, keys, timerKeys());
        });
    }

    // The digital clock's scripts: a section a time of day, "hhmm".
    void checkDayScripts(const std::string& name) {
        std::optional<std::string> bytes = readText(name);
        if (!bytes) return;
        firstLines_.clear();
        ini::scanSections(*bytes, scratch_, [&](const ini::ScannedSection& section,
                                               std::span<const ini::ScannedKey> keys) {
            pass();
            Place at{name, section.name, {}, section.line};
            if (int first = firstLines_.firstLine(section.name, section.line); first != section.line) {
                reportDuplicate(at, first);
                return;
            }
            std::string_view time = section.name;
            bool digits = time.size() == 4 && std::all_of(time.begin(), time.end(), [](char c) { return c >= '0' && c <= '9'; });
            if (!digits || (time[0] - '0') * 10 + (time[1] - '0') > 23 || (time[2] - '0') * 10 + (time[3] - '0') > 59) {
                add(Severity::Error, at,
                    "not a time of day (four digits, hour and minute): the shell never runs this script");
                return;
            }
            checkKeys(name, section, keys, dayScriptKeys());
        });
    }

    // The line of the first section of each name in a file, names compared
    // without case: a read of that name reaches only that one.
    class FirstLines {
    public:
        // Forgets every name: the entries of an older generation count as free.
        void clear() {
            if (slots_.empty()) slots_.resize(1024);
            ++generation_;
            count_ = 0;
        }
        // The line of the first section named so; `line` when this is the first.
        int firstLine(std::string_view name, int line) {
            if ((count_ + 1) * 2 > slots_.size()) grow();
            size_t hash = ini::foldedHash(name);
            size_t mask = slots_.size() - 1;
            for (size_t i = hash & mask;; i = (i + 1) & mask) {
                Entry& e = slots_[i];
                if (e.generation != generation_) {
                    e = {hash, name, line, generation_};
                    ++count_;
                    return line;
                }
                if (e.hash == hash && ini::equalsNoCase(e.name, name)) return e.line;
            }
        }

    private:
        struct Entry {
            size_t hash = 0;
            std::string_view name;
            int line = 0;
            unsigned generation = 0;
        };
        void grow() {
            std::vector<Entry> old = std::move(slots_);
            slots_.assign(old.size() * 2, Entry{});
            size_t mask = slots_.size() - 1;
            for (const Entry& e : old) {
                if (e.generation != generation_) continue;
                size_t i = e.hash & mask;
                while (slots_[i].generation == generation_) i = (i + 1) & mask;
                slots_[i] = e;
            }
        }
        std::vector<Entry> slots_;
        size_t count_ = 0;
        unsigned generation_ = 0;
    };

    // The sections of a kind are written by one page in one order: the key
    // found at each place of the last such section is tried first.
    struct KeyMemo {
        std::vector<std::pair<std::string, const KeyInfo*>> at;  // by place in the section
        const KeyInfo* find(size_t place, const KindKeys& kind, std::string_view name) {
            if (place < at.size() && at[place].first == name) return at[place].second;
            const KeyInfo* info = findKey(kind, name);
            if (place >= at.size()) at.resize(place + 1);
            at[place].first.assign(name);
            at[place].second = info;
            return info;
        }
    };
    // Null for a kind that is not one of allKindKeys.
    KeyMemo* memoOf(const KindKeys& kind) {
        std::span<const KindKeys> kinds = allKindKeys();
        if (memos_.empty()) memos_.resize(kinds.size());
        for (size_t k = 0; k < kinds.size(); ++k)
            if (&kinds[k] == &kind) return &memos_[k];
        return nullptr;
    }

    void reportDuplicate(const Place& at, int firstLine) {
        add(Severity::Error, at,
            "duplicate section: only the first [" + std::string(at.section) + "] (line " + std::to_string(firstLine) +
                ") is read");
    }

    std::optional<std::string> readText(const std::string& name) {
        try {
            // A file removed since the folder was listed is no problem of the theme.
            return ini::readFileIfExists(theme_ + name);
        } catch (const std::exception& e) {
            add(Severity::Error, {name, {}, {}, 0}, std::string("does not read: ") + e.what());
            return std::nullopt;
        }
    }

    static const ini::ScannedKey* firstKey(std::span<const ini::ScannedKey> keys, std::string_view key) {
        for (const ini::ScannedKey& k : keys)
            if (ini::equalsNoCase(k.name, key)) return &k;
        return nullptr;
    }

    void checkKeys(const std::string& file, const ini::ScannedSection& section, std::span<const ini::ScannedKey> keys,
                   const KindKeys& kind) {
        KeyMemo* memo = memoOf(kind);
        for (size_t i = 0; i < keys.size(); ++i) {
            const ini::ScannedKey& key = keys[i];
            Place at{file, section.name, key.name, key.line};
            const KeyInfo* info = memo ? memo->find(i, kind, key.name) : findKey(kind, key.name);
            if (!info) {
                // Short enough to be kept without an allocation: a theme may have thousands.
                if (!kind.openKeySet) add(Severity::Warning, at, "unknown key");
                continue;
            }
            if (readsAsInteger(info->value) && !key.value.empty() && !readsAsIntegerText(key.value)) {
                add(Severity::Error, at,
                    inQuotes(key.value) + " is not an integer: the shell reads another value in its place");
                continue;
            }
            if (info->file != KeyFile::None && !key.value.empty()) checkReference(at, key.value, info->file);
        }
    }

    // Files a section has by its name, not by a key.
    void checkOwnFiles(const std::string& file, const std::string& owner, const ini::ScannedSection& section,
                       std::span<const ini::ScannedKey> keys, const KindKeys& kind, bool desktop0) {
        Place at{file, section.name, {}, section.line};
        std::optional<int> code = kind.typeCode;
        if (code == 30) {
            // A calendar without its file is drawn with the default look.
            std::string name = owner + "." + std::string(section.name) + ".vcal";
            if (std::optional<std::string> path = findInFolder(name))
                reportIfUnreadable(at, *path, name, ReadAs::Calendar);
        } else if (code == 26) {
            const ini::ScannedKey* from = firstKey(keys, "listfrom");
            if (from && ini::parseStoredInteger(from->value) == 1) {
                const ini::ScannedKey* field = firstKey(keys, "listpath");
                std::string list = listFileName(theme_, field ? field->value : std::string_view("desktop"), owner,
                                                section.name);
                // A field that names no file falls back on the list's own file.
                std::string_view named = field ? field->value : std::string_view();
                if (!(hasSeparator(list) ? resolveFile(theme_, list) : findInFolder(list)))
                    add(Severity::Error, {file, section.name, "listpath", field ? field->line : section.line},
                        named.empty() || named == list
                            ? "list file " + inQuotes(list) + " not found"
                            : "list file " + inQuotes(named) + " not found, nor " + inQuotes(list));
            }
        } else if (desktop0 && (code == 11 || code == 12)) {
            const TaskbarElement& element = taskbarElement(code == 12);
            for (const char* picture : {element.stripFile, element.firstFile, element.lastFile})
                if (std::optional<std::string> path = findInFolder(picture))
                    reportIfUnreadable(at, *path, picture, ReadAs::Bitmap);
        } else if (desktop0 && code == 27) {
            // An analog clock's face is its clock file; without one, the older
            // keys and a bitmap of its name (t_clock2.bmp for "aclock") draw it.
            std::string face = std::string(section.name) + ".vclock";
            std::string older = equalsIgnoringCase(section.name, "aclock") ? "t_clock2.bmp" : std::string(section.name) + ".bmp";
            if (std::optional<std::string> path = findInFolder(face))
                reportIfUnreadable(at, *path, face, ReadAs::Clock);
            else if (std::optional<std::string> path = findInFolder(older))
                reportIfUnreadable(at, *path, older, ReadAs::Bitmap);
        } else if (desktop0 && code == 13) {
            if (std::optional<std::string> path = findInFolder("t_clock1.bmp"))
                reportIfUnreadable(at, *path, "t_clock1.bmp", ReadAs::Bitmap);
        }
    }

    // A file the theme holds under a fixed name, read when it is there.
    void checkThemeFile(const std::string& name, ReadAs as) {
        reportIfUnreadable({name, {}, {}, 0}, theme_ + name, name, as);
    }

    void checkMenuFile(const std::string& name) {
        std::optional<std::string> bytes = readText(name);
        if (!bytes) return;
        MenuFile menu = parseMenuFile(*bytes);
        for (size_t i = 1; i < menu.lines.size(); ++i) {
            if (i >= menu.settingsBegin && i < menu.settingsEnd) continue;
            MenuItem item = parseMenuLine(menu.lines[i].text);
            if (!item.icon.empty()) checkIcon({name, {}, "icon", int(i) + 1}, item.icon);
        }
    }

    // The file a stored name means below the theme folder, with what makes
    // finding it fragile.
    struct Resolved {
        std::optional<std::string> path;
        bool caseDiffers = false;
    };
    const Resolved& resolve(std::string_view name) {
        auto found = resolved_.find(std::string(name));
        if (found != resolved_.end()) return found->second;
        Resolved r;
        r.path = hasSeparator(name) ? resolveFile(theme_, name) : findInFolder(name);
        if (r.path && !fileExists(*r.path)) r.path.reset();  // a folder
        if (r.path) {
            std::string asWritten = theme_ + std::string(name);
            std::replace(asWritten.begin(), asWritten.end(), '\\', '/');
            r.caseDiffers = *r.path != asWritten && !std::filesystem::exists(asWritten);
        }
        return resolved_.emplace(std::string(name), std::move(r)).first->second;
    }

    // Warns of what a found name relies on; false when the name leaves the
    // theme folder (nothing more is judged of it).
    bool judgeName(const Place& at, std::string_view name, const Resolved* r) {
        if (leavesFolder(name)) {
            add(Severity::Warning, at, inQuotes(name) + " lies outside the theme folder: the theme does not carry it");
            return false;
        }
        if (!r || !r->path) return true;
        std::string fragile;
        if (r->caseDiffers) {
            std::string real = r->path->substr(theme_.size());
            fragile = "is found only as " + inQuotes(real) + ", with other letter case";
        }
        if (name.find('\\') != std::string_view::npos)
            fragile += std::string(fragile.empty() ? "" : ", and ") + "separates folders with '\\'";
        if (!fragile.empty())
            add(Severity::Warning, at, inQuotes(name) + " " + fragile + ": fine on Windows, fragile elsewhere");
        return true;
    }

    void checkReference(const Place& at, std::string_view name, KeyFile kind) {
        if (kind == KeyFile::Icon) {
            checkIcon(at, name);
            return;
        }
        if (kind == KeyFile::Menu) {
            // Only a name holding ".mnu" is a file of the theme; other texts
            // choose the shared menu or none.
            if (!containsIgnoringCase(name, ".mnu")) return;
        }
        // A web address ("http://...", "about:blank") is no file of the theme.
        if (kind == KeyFile::Page && hasUrlScheme(name)) return;
        if (leavesFolder(name)) {
            judgeName(at, name, nullptr);
            return;
        }
        const Resolved& r = resolve(name);
        if (!r.path) {
            add(Severity::Error, at, "file " + inQuotes(name) + " not found");
            return;
        }
        judgeName(at, name, &r);
        switch (kind) {
        case KeyFile::Picture:
        case KeyFile::Wallpaper: reportIfUnreadable(at, *r.path, std::string(name), ReadAs::Picture); break;
        case KeyFile::StatePicture:
            if (isPictureName(name) || extensionIs(name, ".vbtn") || extensionIs(name, ".btn3"))
                reportIfUnreadable(at, *r.path, std::string(name), ReadAs::ButtonPicture);
            break;
        case KeyFile::Shape: reportIfUnreadable(at, *r.path, std::string(name), ReadAs::Shape); break;
        default: break;
        }
    }

    void checkIcon(const Place& at, std::string_view text) {
        IconReference ref;
        try {
            ref = parseIconReference(text);
        } catch (const UserError& e) {
            add(Severity::Error, at, std::string("icon ") + inQuotes(text) + ": " + e.what());
            return;
        }
        if (ref.path.empty() || namesFolder(ref.path)) return;
        std::string path;
        if (hasSeparator(ref.path) || (ref.path.size() >= 2 && ref.path[1] == ':')) {
            if (leavesFolder(ref.path)) {
                judgeName(at, ref.path, nullptr);
                return;
            }
            const Resolved& r = resolve(ref.path);
            if (!r.path) {
                add(Severity::Error, at, "icon file " + inQuotes(ref.path) + " not found");
                return;
            }
            judgeName(at, ref.path, &r);
            path = *r.path;
        } else {
            path = resolveIconPath(ref.path, icons_, false);
            if (path == builtInIconModule(icons_) && !equalsIgnoringCase(ref.path, "varnisk.exe")) {
                // Modules of the system folders cannot be judged without them.
                bool module = extensionIs(ref.path, ".dll") || extensionIs(ref.path, ".exe");
                if (module && icons_.windowsDir.empty() && icons_.systemDir.empty()) return;
                add(Severity::Error, at,
                    "icon file " + inQuotes(ref.path) + " not found in the theme folder nor in the editor's icons");
                return;
            }
            if (!fileExists(path)) return;
            // A name the theme folder holds with other letter case still works there.
            if (startsWithIgnoringCase(path, theme_) && path.find('/', theme_.size()) == std::string::npos)
                judgeName(at, ref.path, &resolve(ref.path));
        }
        std::string shown = startsWithIgnoringCase(path, theme_) ? path.substr(theme_.size()) : path;
        const ReadResult& read = readOnce(path, shown, ReadAs::IconFile);
        if (read.problem) {
            reportProblemOnce(at, path, shown, *read.problem);
            return;
        }
        if (!read.singleIcon && ref.number >= read.iconGroups)
            add(Severity::Error, at,
                "icon " + inQuotes(text) + ": " + inQuotes(shown) + " holds " + std::to_string(read.iconGroups) +
                    " icons, numbered from 0");
    }

    const ReadResult& readOnce(const std::string& path, const std::string& name, ReadAs as) {
        auto found = reads_.find(path);
        if (found != reads_.end()) return found->second;
        return reads_.emplace(path, readAs(path, name, as)).first->second;
    }

    void reportIfUnreadable(const Place& at, const std::string& path, const std::string& name, ReadAs as) {
        const ReadResult& read = readOnce(path, name, as);
        if (read.problem) reportProblemOnce(at, path, name, *read.problem);
    }

    // A damaged file is told once, where it is first named.
    void reportProblemOnce(const Place& at, const std::string& path, const std::string& name,
                           const std::string& problem) {
        if (!reported_.insert(path).second) return;
        damaged_.emplace_back(findings_.size(), path);
        add(Severity::Error, at, inQuotes(name) + " does not read: " + problem);
    }

    // A bare name's file in the theme folder: the exact name, else the
    // first whose name differs only in letter case.
    std::optional<std::string> findInFolder(std::string_view name) const {
        if (folder_.exact.count(std::string(name))) return theme_ + std::string(name);
        auto folded = folder_.folded.find(toLowerAscii(name));
        if (folded == folder_.folded.end()) return std::nullopt;
        return theme_ + folded->second;
    }

    std::string theme_;
    IconSearchFolders icons_;
    std::vector<ini::ScannedKey> scratch_;  // the keys of the section being checked
    FirstLines firstLines_;
    std::vector<KeyMemo> memos_;  // by kind, in the order of allKindKeys
    const FolderIndex& folder_;
    Emitter& out_;
    size_t file_ = 0;  // the file being checked, by its place in the folder
    std::vector<std::pair<size_t, std::string>> damaged_;  // of findings_
    std::vector<Finding> findings_;                        // not yet passed on
    std::vector<Finding> held_;                            // passed on while the file is not the head
    Emitter::Damaged heldDamaged_;                         // of held_
    std::unordered_map<std::string, Resolved> resolved_;
    std::unordered_map<std::string, ReadResult> reads_;
    std::unordered_set<std::string> reported_;
};

}  // namespace

std::string_view severityName(Severity severity) { return severity == Severity::Error ? "error" : "warning"; }

void checkTheme(const std::string& themePath, const IconSearchFolders& icons, const FindingSink& sink) {
    IconSearchFolders folders = icons;
    folders.themePath = themePath;
    const FolderIndex folder(themePath);
    std::vector<const std::string*> files;
    for (const std::string& name : folder.files)
        if (isCheckedFile(name)) files.push_back(&name);

    // The files are checked side by side, each worker taking the next file
    // not yet taken; the emitter passes the findings on in folder order.
    Emitter out(files.size(), sink);
    std::atomic<size_t> next{0};
    std::exception_ptr failure;
    std::mutex failureMutex;
    auto work = [&] {
        Checker checker(themePath, folders, folder, out);
        for (size_t i; (i = next.fetch_add(1)) < files.size();) {
            try {
                checker.checkFile(i, *files[i]);
            } catch (...) {
                // A failure (of the sink, say) stops the check; the others take no more files.
                {
                    std::lock_guard lock(failureMutex);
                    if (!failure) failure = std::current_exception();
                }
                next = files.size();
                out.stop();
                std::vector<Finding> none;
                Emitter::Damaged noneDamaged;
                out.finish(i, none, noneDamaged);
            }
        }
    };
    size_t threads = std::min<size_t>({std::max(1u, std::thread::hardware_concurrency()), 8, files.size() / 12 + 1});
    std::vector<std::thread> workers;
    for (size_t t = 1; t < threads; ++t) workers.emplace_back(work);
    work();
    for (std::thread& t : workers) t.join();
    if (failure) std::rethrow_exception(failure);
}

std::vector<Finding> checkTheme(const std::string& themePath, const IconSearchFolders& icons) {
    std::vector<Finding> all;
    checkTheme(themePath, icons, [&](Finding&& f) { all.push_back(std::move(f)); });
    return all;
}

bool hasErrors(std::span<const Finding> findings) {
    return std::any_of(findings.begin(), findings.end(),
                       [](const Finding& f) { return f.severity == Severity::Error; });
}

FindingNode nodeOfFinding(const Finding& finding) {
    FindingNode node;
    const std::string& file = finding.file;
    const std::string& section = finding.section;
    if (equalsIgnoringCase(file, "desktop0.ini")) {
        // The theme-wide sections, by their place in the theme-wide tree.
        struct Element {
            std::string_view section;
            int index;
        };
        static constexpr Element kElements[] = {{"theme", 1},         {"tray", 2}, {"taskbar", 3}, {"clock", 4},
                                                {"menu", 5}, {"menusettings", 5}};
        for (const Element& e : kElements)
            if (equalsIgnoringCase(section, e.section)) {
                node.themeWideIndex = e.index;
                return node;
            }
        // Analog clocks are root nodes of their own.
        if (startsWithIgnoringCase(section, "aclock")) {
            node.owner = node.section = section;
            return node;
        }
    }
    if (equalsIgnoringCase(file, "timers.ini")) {
        if (!section.empty()) node.owner = node.section = section;
        return node;
    }
    if (equalsIgnoringCase(file, "dayscripts.txt")) {
        node.themeWideIndex = 4;  // the digital clock's page edits them
        return node;
    }
    if (equalsIgnoringCase(file, "mainmenu.mnu")) {
        node.themeWideIndex = 5;
        return node;
    }
    if (extensionIs(file, ".mnu")) {
        node.owner = node.section = file;
        return node;
    }
    if (isNumberedFile(file, "desktop", ".ini") || isNumberedFile(file, "form", ".ini") ||
        equalsIgnoringCase(file, "themebrowser.ini")) {
        node.owner = baseName(file);
        node.section = section.empty() ? node.owner : section;
    }
    return node;
}

}  // namespace kae::theme
