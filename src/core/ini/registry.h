#pragma once
// The registry store: the values the shell and the editor keep under
// Software\Dunmeric\Varnisk of the current user, held in one text file in
// either export format of Windows' registry editor, so that a file exported
// there is read here and a file written here imports there:
//
//   REGEDIT4
//
//   [HKEY_CURRENT_USER\Software\Dunmeric\Varnisk]
//   "click delay"=dword:000001f4
//   "defaultpath"="/home/me/themes/blue/"
//
//   [HKEY_CURRENT_USER\Software\Dunmeric\Varnisk\HotKeys]
//
// A REGEDIT4 file is bytes in the code page of the interface language (the
// "language" value of the key, see i18n/charset.h); a "Windows Registry
// Editor Version 5.00" file is UTF-16LE with a byte-order mark. The store
// reads both, writes a file back in the format it was read in, and makes a
// new file REGEDIT4 with CR LF line ends. Texts and names are UTF-8 at this
// interface; a byte the code page cannot decode comes back as a kept byte
// (i18n/codepage.h) and is written back as that byte. When the language value
// changes to one of another code page, the file's texts move to that code page.
//
// Key names carry their hive, HKEY_CURRENT_USER or its short form HKCU, and
// compare without ASCII case, as do value names. Keys written without a hive
// (the form this store wrote before) are read as keys of the current user,
// their texts as UTF-8, and get the hive when the file is next written.
//
// The file is read as the registry editor imports it, from top to bottom: a
// later line for a value replaces an earlier one, "name"=- deletes the value
// and [-KEY] deletes the key with its subkeys, until a later [KEY] opens it
// again. A write changes the file so that an import gives the written value.
//
// Texts escape backslash and double quote as \\ and \". Integers stay dwords
// and texts stay strings; reading across types converts (a text is read as
// an INI integer, a dword as its decimal text). Lines the editor does not
// know (other programs' keys, other hives, hex: values, comments) and every
// line a write does not change stay byte for byte.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace kae::ini {

// VARNISK_REGISTRY when set, else $XDG_CONFIG_HOME/varnisk/registry.reg, else
// ~/.config/varnisk/registry.reg. Throws UserError when no home folder is known.
std::string defaultRegistryPath();

class Registry {
public:
    // The key the editor works in, under HKEY_CURRENT_USER; subkeys are named
    // relative to it ("HotKeys").
    static constexpr std::string_view kKey = "Software\\Dunmeric\\Varnisk";
    // The hive of kKey as the registry editor names it in a file.
    static constexpr std::string_view kHive = "HKEY_CURRENT_USER";

    // Reads the file; a missing file is an empty registry holding the key
    // (nothing is written until a value is). Throws FormatError naming the
    // file and line for a damaged file, FileError for one that cannot be read.
    explicit Registry(std::string path = defaultRegistryPath());
    static Registry fromBytes(std::string path, std::string_view bytes);
    ~Registry();
    Registry(Registry&&) noexcept;
    Registry& operator=(Registry&&) noexcept;

    const std::string& path() const;

    std::string readString(std::string_view name, std::string_view fallback = {}, std::string_view subkey = {}) const;
    int readInteger(std::string_view name, int fallback, std::string_view subkey = {}) const;
    bool readBool(std::string_view name, bool fallback, std::string_view subkey = {}) const;  // non-zero is true
    bool hasValue(std::string_view name, std::string_view subkey = {}) const;
    std::vector<std::string> valueNames(std::string_view subkey = {}) const;  // in the order an import creates them

    // A write gives the value the type of the call, as the registry does.
    // Throws UserError, and changes nothing, for a text or name holding CR,
    // LF or NUL, for one the file's code page cannot hold, and for an
    // integer that no dword holds (below INT32_MIN or above UINT32_MAX).
    void writeString(std::string_view name, std::string_view value, std::string_view subkey = {});
    void writeInteger(std::string_view name, long long value, std::string_view subkey = {});
    void writeBool(std::string_view name, bool value, std::string_view subkey = {});
    void deleteValue(std::string_view name, std::string_view subkey = {});
    // Removes every value of the subkey and its own subkeys; the subkey stays, empty.
    void clearSubkey(std::string_view subkey);

    bool isModified() const;
    // Writes the file atomically when anything changed, creating its folder.
    // Throws FileError.
    void flush();
    std::string bytes() const;

private:
    struct Impl;
    explicit Registry(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace kae::ini
