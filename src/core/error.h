#pragma once
// Errors that reach the user. The text is shown as it stands in a message box
// (or printed by kae-theme), so it names the file and what is wrong.

#include <stdexcept>
#include <string>

namespace kae {

struct UserError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// A file that is damaged, truncated or not of the expected format.
struct FormatError : UserError {
    using UserError::UserError;
};

// A file that cannot be read or written (the platform's error text).
struct FileError : UserError {
    using UserError::UserError;
};

// A number that a field of an exchange file cannot hold; the writer refuses
// it before anything is written.
struct FieldRangeError : UserError {
    using UserError::UserError;
};

}  // namespace kae
