#pragma once

#include "engine/base/Namespaces.h"

#include <exception>
#include <stdexcept>
#include <string>

namespace kestrel::engine {

/// The base of every error that the game raises. It may carry the error that caused it.
class Exception : public std::runtime_error {
public:
    explicit Exception(const std::string& message = {}, std::exception_ptr cause = nullptr)
        : std::runtime_error(message), _cause(std::move(cause)) {}

    [[nodiscard]] std::string Message() const { return what(); }
    [[nodiscard]] const std::exception_ptr& Cause() const { return _cause; }

private:
    std::exception_ptr _cause;
};

/// Declares an error type that adds nothing to its base but its name.
#define KESTREL_EXCEPTION(Name, Base)                                                                                  \
    class Name : public Base {                                                                                         \
    public:                                                                                                            \
        using Base::Base;                                                                                              \
    }

KESTREL_EXCEPTION(ArgumentException, Exception);
KESTREL_EXCEPTION(ArgumentOutOfRangeException, ArgumentException);
KESTREL_EXCEPTION(InvalidOperationException, Exception);
KESTREL_EXCEPTION(NotSupportedException, Exception);
KESTREL_EXCEPTION(KeyNotFoundException, Exception);
KESTREL_EXCEPTION(FormatException, Exception);
KESTREL_EXCEPTION(IOException, Exception);
KESTREL_EXCEPTION(FileNotFoundException, IOException);
/// A file that the game keeps for itself is there but cannot be read: something else than a regular file has its
/// name, it is larger than such a file may be, or reading it failed. The message says which, and where it was set
/// aside.
KESTREL_EXCEPTION(UnreadableFileException, IOException);
KESTREL_EXCEPTION(DirectoryNotFoundException, IOException);
/// A write found no room: the disk, or the player's share of it, is full.
KESTREL_EXCEPTION(NoRoomException, IOException);
/// An empty handle, or one whose target has been destroyed, was used.
KESTREL_EXCEPTION(DeadReferenceException, Exception);
/// Content is missing or wrong; the message names the file and the place.
KESTREL_EXCEPTION(ContentException, Exception);

/// The end of the chain of causes; `error` itself when it has none.
[[nodiscard]] std::exception_ptr InnermostCause(std::exception_ptr error);
[[nodiscard]] std::string ExceptionMessage(const std::exception_ptr& error);
/// "Type: message", followed by the causes.
[[nodiscard]] std::string ExceptionText(const std::exception& error);
[[nodiscard]] std::string ExceptionText(const std::exception_ptr& error);

} // namespace kestrel::engine
