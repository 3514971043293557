#pragma once
// Language files and the text lookups of the interface.
//
// A language file is programPath + "languages/" + name + ".lng", an INI file
// with the sections "messages", "objects", "labels", "buttons", "menu" and
// "plugins". Every text has a built-in default, used when the file or the key
// is missing. The numbered lookups (messageText, objectName, labelText,
// pluginLabel) open the file at each call, so an edited file shows at once.
//
// Texts are returned as UTF-8: a file without a byte-order mark is read in
// the code page of the language's character set (charset.h), undecodable
// bytes kept as described in codepage.h.

#include <optional>
#include <string>
#include <string_view>

#include "core/ini/ini_file.h"

namespace kae::i18n {

// Where the texts come from: the editor's folder and the language name as
// stored in the registry (empty when the value is absent).
struct LanguageSource {
    std::string programPath;
    std::string language;
};

// The default of the numbered lookups.
inline constexpr std::string_view kNotFound = "not found";

// The language a stored name means: an absent (empty) name and
// "English (default)" both mean "English".
std::string languageName(std::string_view storedName);

// The language file of the source, found without regard to the case of its
// name, or nullopt when there is none.
std::optional<std::string> languageFilePath(const LanguageSource& source);

// The shared main-menu file that goes with a language choice: name + ".mnu",
// or "mainmenu.mnu" for "English (default)".
std::string mainMenuFileFor(std::string_view chosenName);

// Where a numbered text is stored and what it is when missing.
struct TextKey {
    std::string_view section;
    std::string_view key;
    std::string_view fallback;
};

// Message n: "mess" + n for 2 to 10 and 38, "mess2" for 1, "mess" for any other n.
TextKey messageKey(int n);
// Object name n; nullopt for numbers that name no object (those read "not found").
std::optional<TextKey> objectKey(int n);
// Label n (0 to 71); nullopt outside that range.
std::optional<TextKey> labelKey(int n);
// Plug-in label n (0 to 3); nullopt outside that range.
std::optional<TextKey> pluginLabelKey(int n);

// One language file opened for several reads (the interface-text applier
// reads hundreds of keys in one pass). A missing file gives every fallback.
// Throws FileError when the file exists but cannot be read.
class LanguageTexts {
public:
    explicit LanguageTexts(const LanguageSource& source);

    bool hasFile() const { return file_.has_value(); }
    std::string text(std::string_view section, std::string_view key, std::string_view fallback) const;

private:
    std::optional<ini::IniFile> file_;
    int codePage_;
};

// One text of the language file, read now.
std::string languageText(const LanguageSource& source, std::string_view section, std::string_view key,
                         std::string_view fallback);

std::string messageText(const LanguageSource& source, int n);
std::string objectName(const LanguageSource& source, int n);
std::string labelText(const LanguageSource& source, int n);
std::string pluginLabel(const LanguageSource& source, int n);

// The captions of the plug-in and timer items of the New menu.
std::string pluginKindName(const LanguageSource& source);
std::string timerKindName(const LanguageSource& source);

}  // namespace kae::i18n
