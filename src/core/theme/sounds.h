#pragma once
// The five sounds of a theme: WAV files under fixed names in the theme
// folder. A slot's field holds the bare name of the file in the theme, a
// path chosen by browsing (which the apply copies in under the fixed name),
// or nothing.

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace kae::theme {

struct SoundSlot {
    const char* edit;     // the slot's field: es1, es2, es3, es4, es6
    const char* number;   // the number its buttons share: bs1/ps1/ds1, ...
    const char* file;     // its fixed name in the theme folder
    const char* labelKey; // its caption in the language file ("labels")
    const char* caption;  // the built-in caption
};

std::span<const SoundSlot> soundSlots();

// Whether a name has a folder part ('/' or '\'): a file chosen by browsing.
bool hasFolderPart(std::string_view name);

// The real name of the slot's file in the theme folder (found without regard
// to case), or nullopt when the theme has none.
std::optional<std::string> themeSoundName(std::string_view themePath, const SoundSlot& slot);

// The file the play button plays for a field's text: a bare name is taken in
// the theme folder; nullopt when it names no existing file (nothing is played).
std::optional<std::string> soundFileToPlay(std::string_view themePath, std::string_view name);

// The theme file the delete button deletes for a field's text: only a bare
// name of an existing file of the theme folder; nullopt otherwise (also for a
// path, even one into the theme folder).
std::optional<std::string> soundFileToDelete(std::string_view themePath, std::string_view name);

// Where the apply copies a slot's chosen file: nullopt when the field holds
// no path with a folder part (a bare name or nothing is left alone).
std::optional<std::string> soundCopyTarget(std::string_view themePath, const SoundSlot& slot, std::string_view name);

}  // namespace kae::theme
