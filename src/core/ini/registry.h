#pragma once
// The registry store: the values the shell and the editor keep under
// Software\Dunmeric\Varnisk of the current user, held in one REGEDIT4-style
// text file:
//
//   REGEDIT4
//
//   [Software\Dunmeric\Varnisk]
//   "click delay"=dword:000001f4
//   "defaultpath"="/home/me/themes/blue/"
//
//   [Software\Dunmeric\Varnisk\HotKeys]
//
// Texts escape backslash and double quote as \\ and \". Value and key names
// compare without ASCII case, as in the Windows registry. Integers stay
// dwords and texts stay strings; reading across types converts (a text is
// read as an INI integer, a dword as its decimal text). Keys and values the
// editor does not know (other programs' keys, hex: values, comments) are kept
// as they are when the file is written back.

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
    // The key the editor works in; subkeys are named relative to it ("HotKeys").
    static constexpr std::string_view kKey = "Software\\Dunmeric\\Varnisk";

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
    std::vector<std::string> valueNames(std::string_view subkey = {}) const;  // file order

    // A write gives the value the type of the call, as the registry does.
    // Throws UserError for a text or name holding CR, LF or NUL, and for an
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
