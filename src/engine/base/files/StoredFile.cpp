// Reading back the files that the game keeps for itself: only a regular file, within its bound, and whatever else has
// its name set aside, so that a file can always be made anew.

#include "engine/base/Files.h"

#include "engine/base/Exception.h"
#include "engine/base/files/RegularFiles.h"
#include "engine/base/files/SetAside.h"

#include <fmt/format.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace kestrel::engine {
namespace {

using files::Descriptor;
using files::ErrorText;
using files::Examined;
using files::MoveAside;
using files::Opened;
using files::OpenRegular;
using files::ReadRegular;

/// Reads an open file, and seeks in it, through its descriptor, which it owns.
class DescriptorBuffer : public std::streambuf {
public:
    /// `size` is the file's when it was opened: a small file gets a small buffer.
    DescriptorBuffer(Descriptor file, std::uint64_t size) : _file(std::move(file)), _size(size) {}

protected:
    int_type underflow() override {
        if (gptr() < egptr()) {
            return traits_type::to_int_type(*gptr());
        }
        // Taken at the first read, for many files stay open unread (each bundle laid over the content holds one).
        if (_buffer.empty()) {
            _buffer.resize(std::clamp<std::uint64_t>(_size, 1, 64u << 10));
        }
        for (;;) {
            const ssize_t count = ::read(_file.Get(), _buffer.data(), _buffer.size());
            if (count < 0 && errno == EINTR) {
                continue;
            }
            if (count <= 0) {
                return traits_type::eof();
            }
            setg(_buffer.data(), _buffer.data(), _buffer.data() + count);
            return traits_type::to_int_type(*gptr());
        }
    }

    pos_type seekoff(off_type offset, std::ios_base::seekdir direction, std::ios_base::openmode which) override {
        if (!(which & std::ios_base::in)) {
            return pos_type(off_type(-1));
        }
        // The descriptor stands past what the buffer still holds.
        const off_type unread = egptr() - gptr();
        if (direction == std::ios_base::cur) {
            offset -= unread;
        }
        const int whence = direction == std::ios_base::beg   ? SEEK_SET
                           : direction == std::ios_base::cur ? SEEK_CUR
                                                             : SEEK_END;
        const off_t at = ::lseek(_file.Get(), static_cast<off_t>(offset), whence);
        setg(_buffer.data(), _buffer.data(), _buffer.data());
        return at < 0 ? pos_type(off_type(-1)) : pos_type(static_cast<off_type>(at));
    }

    pos_type seekpos(pos_type position, std::ios_base::openmode which) override {
        return seekoff(off_type(position), std::ios_base::beg, which);
    }

private:
    Descriptor _file;
    std::uint64_t _size;
    std::vector<char> _buffer;
};

/// An istream that owns its buffer.
class DescriptorStream : public std::istream {
public:
    DescriptorStream(Descriptor file, std::uint64_t size) : std::istream(nullptr), _buffer(std::move(file), size) {
        rdbuf(&_buffer);
    }

private:
    DescriptorBuffer _buffer;
};

/// Why a stored file was not opened or read, once anything but a file that had its name is set aside; nothing when it
/// was.
std::optional<StoredFile::Outcome> Failed(const std::filesystem::path& path, const std::string& kind, int error,
                                          std::string& why) {
    if (!kind.empty()) {
        std::optional<std::filesystem::path> aside;
        if (const int moving = MoveAside(path, aside); moving != 0) {
            why = fmt::format("{} has its name, and cannot be set aside: {}", kind, ErrorText(moving));
        } else {
            why = !aside           ? kind + " had its name"
                  : *aside == path ? fmt::format("{} has its name, which is that of what was set aside before", kind)
                                   : fmt::format("{} has its name; it is kept as {}", kind, aside->filename().string());
        }
        return StoredFile::Outcome::Unreadable;
    }
    if (error == ENOENT) {
        return StoredFile::Outcome::Missing;
    }
    if (error == ENOTDIR) {
        // Something that is no folder has the name of one of the file's folders.
        try {
            const std::optional<std::filesystem::path> aside = MakeStoredFolder(path.parent_path());
            why = aside ? fmt::format("what had the name of one of its folders was no folder; it is kept as {}",
                                      aside->filename().string())
                        : ErrorText(error);
        } catch (const std::exception& failure) {
            why = failure.what();
        }
        return StoredFile::Outcome::Unreadable;
    }
    if (error != 0) {
        why = ErrorText(error);
        return StoredFile::Outcome::Unreadable;
    }
    if (!why.empty()) {
        return StoredFile::Outcome::Unreadable;
    }
    return std::nullopt;
}

[[noreturn]] void ThrowNotRead(StoredFile::Outcome outcome, const std::filesystem::path& path, const std::string& why) {
    if (outcome == StoredFile::Outcome::Missing) {
        throw FileNotFoundException("File not found: " + path.string());
    }
    throw UnreadableFileException(fmt::format("Cannot read {}: {}", path.string(), why));
}

} // namespace

StoredFile StoredFile::Read(std::filesystem::path path, std::string bytes) {
    return {Outcome::Read, std::move(path), std::move(bytes)};
}

StoredFile StoredFile::Missing(std::filesystem::path path) {
    return {Outcome::Missing, std::move(path), "there is no such file"};
}

StoredFile StoredFile::Unreadable(std::filesystem::path path, std::string why) {
    return {Outcome::Unreadable, std::move(path), std::move(why)};
}

std::string StoredFile::TakeBytes() && {
    if (_outcome != Outcome::Read) {
        ThrowNotRead(_outcome, _path, _why);
    }
    return std::move(_bytes);
}
bool StoredNameTaken(const std::filesystem::path& path) {
    struct stat status{};
    return ::lstat(path.c_str(), &status) == 0 || errno == ENOTDIR;
}

StoredFile ReadStoredFile(const std::filesystem::path& path, std::size_t bound) {
    Opened opened = ReadRegular(path, bound);
    if (const std::optional<StoredFile::Outcome> failed = Failed(path, opened.Kind, opened.Error, opened.Why)) {
        return *failed == StoredFile::Outcome::Missing ? StoredFile::Missing(path)
                                                       : StoredFile::Unreadable(path, std::move(opened.Why));
    }
    return StoredFile::Read(path, std::move(opened.Bytes));
}

StoredStream OpenStoredFile(const std::filesystem::path& path, std::size_t bound) {
    Examined opened = OpenRegular(path, bound);
    if (const std::optional<StoredFile::Outcome> failed = Failed(path, opened.Kind, opened.Error, opened.Why)) {
        return {*failed, path, *failed == StoredFile::Outcome::Missing ? "there is no such file" : opened.Why};
    }
    return {StoredFile::Outcome::Read,
            path,
            {},
            opened.Size,
            std::make_shared<DescriptorStream>(std::move(opened.File), opened.Size)};
}

std::shared_ptr<std::istream> StoredStream::TakeStream() && {
    if (_outcome != Outcome::Read) {
        ThrowNotRead(_outcome, _path, _why);
    }
    return std::move(_stream);
}
} // namespace kestrel::engine
