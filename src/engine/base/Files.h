#pragma once

#include "engine/base/Namespaces.h"
#include "engine/base/WorkScope.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <istream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kestrel::engine {

/// The most that the game reads back of each kind of file that it keeps for itself. A larger file cannot be read: what
/// the game wrote is far smaller, so it can only be damage, and reading it would cost the start its memory and time.
struct StoredFileBound {
    static constexpr std::size_t Profile = std::size_t{8} << 20;
    /// The player settings, the consent answers and the device's settings files.
    static constexpr std::size_t Settings = std::size_t{1} << 20;
    static constexpr std::size_t Preferences = std::size_t{1} << 20;
    /// A stored login.
    static constexpr std::size_t Login = std::size_t{64} << 10;
    /// The small records kept to spare a request or to remember a start: the audience cache, the content versions,
    /// the content catalogue and the record of the last start that reached home.
    static constexpr std::size_t Record = std::size_t{1} << 20;
    /// What was downloaded or gathered and kept: the game-data documents, content bundles and analytics event chunks.
    static constexpr std::size_t Cache = std::size_t{256} << 20;
};

/// What reading a file that the game keeps for itself gave: its bytes, nothing (no file has the name), or the reason
/// that it cannot be read. A caller that asks for the bytes of a file that was not read gets an exception, never
/// empty bytes.
class [[nodiscard]] StoredFile {
public:
    enum class Outcome { Read, Missing, Unreadable };

    [[nodiscard]] static StoredFile Read(std::filesystem::path path, std::string bytes);
    [[nodiscard]] static StoredFile Missing(std::filesystem::path path);
    [[nodiscard]] static StoredFile Unreadable(std::filesystem::path path, std::string why);

    [[nodiscard]] Outcome State() const { return _outcome; }
    [[nodiscard]] bool IsRead() const { return _outcome == Outcome::Read; }
    [[nodiscard]] bool IsMissing() const { return _outcome == Outcome::Missing; }
    [[nodiscard]] const std::filesystem::path& Path() const { return _path; }
    /// Why it could not be read, and where it was set aside if it was; empty for a file that was read.
    [[nodiscard]] const std::string& Why() const { return _why; }
    /// Throws FileNotFoundException for a missing file, UnreadableFileException for one that cannot be read.
    [[nodiscard]] std::string TakeBytes() &&;

private:
    StoredFile(Outcome outcome, std::filesystem::path path, std::string text)
        : _outcome(outcome),
          _path(std::move(path)),
          _why(outcome == Outcome::Read ? "" : text),
          _bytes(outcome == Outcome::Read ? std::move(text) : "") {}

    Outcome _outcome;
    std::filesystem::path _path;
    std::string _why;
    std::string _bytes;
};

/// The one way to read back a file that the game keeps for itself. Only a regular file is read, or a link to one: it is
/// opened without blocking, examined once open and read only up to `bound` bytes. Anything else that has the name (a
/// folder, a FIFO, a device, a socket, a loop of links, a link to nothing) is never opened, and is set aside under the
/// first free name of `NAME.corrupt`, `NAME.corrupt.1`, ... so that the file can be made anew; unless its name is
/// already one of those, when it stays where it is. Where something other than a folder has the name of one of the
/// file's folders, the file cannot be read, and that is set aside as MakeStoredFolder does.
[[nodiscard]] StoredFile ReadStoredFile(const std::filesystem::path& path, std::size_t bound);

/// Whether something has the name of a file that the game keeps for itself, a file or not, or stands where one of its
/// folders should be: only ReadStoredFile can tell a file that can be read, and it sets aside whatever else it finds,
/// so that nothing in the file's way is mistaken for its absence.
[[nodiscard]] bool StoredNameTaken(const std::filesystem::path& path);

/// A file that the game keeps for itself, open to be read in parts: one too large to read whole, such as a content
/// bundle. What OpenStoredFile opened, nothing (no file has the name), or the reason that it cannot be opened; a caller
/// that asks for the stream of a file that was not opened gets an exception.
class [[nodiscard]] StoredStream {
public:
    using Outcome = StoredFile::Outcome;

    [[nodiscard]] Outcome State() const { return _outcome; }
    [[nodiscard]] bool IsOpen() const { return _outcome == Outcome::Read; }
    [[nodiscard]] bool IsMissing() const { return _outcome == Outcome::Missing; }
    [[nodiscard]] const std::filesystem::path& Path() const { return _path; }
    [[nodiscard]] const std::string& Why() const { return _why; }
    /// The size that the file had once open.
    [[nodiscard]] std::uintmax_t Size() const { return _size; }
    /// The open file, seekable, which reads what was examined whatever takes the name later. Throws
    /// FileNotFoundException for a missing file, UnreadableFileException for one that cannot be opened.
    [[nodiscard]] std::shared_ptr<std::istream> TakeStream() &&;

private:
    friend StoredStream OpenStoredFile(const std::filesystem::path& path, std::size_t bound);
    StoredStream(Outcome outcome, std::filesystem::path path, std::string why, std::uintmax_t size = 0,
                 std::shared_ptr<std::istream> stream = nullptr)
        : _outcome(outcome), _path(std::move(path)), _why(std::move(why)), _size(size), _stream(std::move(stream)) {}

    Outcome _outcome;
    std::filesystem::path _path;
    std::string _why;
    std::uintmax_t _size;
    std::shared_ptr<std::istream> _stream;
};

/// ReadStoredFile's opening, for a file to be read in parts: the same examination, the same setting aside of
/// anything other than a file, and the bound held against the size that the open file has.
[[nodiscard]] StoredStream OpenStoredFile(const std::filesystem::path& path, std::size_t bound);

/// Moves whatever has the name, without following a link, to the first free name of `NAME.corrupt`,
/// `NAME.corrupt.1`, ... and never over anything. Gives the new path, or nothing when nothing has the name. What
/// already has a name that IsSetAsideName knows was set aside before and stays where it is: its own path is given, so
/// that no name grows from start to start. Throws IOException when it cannot be moved.
std::optional<std::filesystem::path> SetAsideStoredObject(const std::filesystem::path& path);

/// Whether a file name is one that SetAsideStoredObject gives (`NAME.corrupt`, `NAME.corrupt.1`, ...). What has such a
/// name is kept for whoever looks into the data folder, and is no longer the game's: it is never set aside again, nor
/// read, listed, pruned or cleaned as one of the game's files, nor entered as one of its folders.
[[nodiscard]] bool IsSetAsideName(std::string_view filename);

/// Makes the folder of a file that the game keeps for itself, with the folders above it. Where something other than a
/// folder has the name of one of them (a file, a FIFO, a link to nothing), it is set aside as SetAsideStoredObject
/// does, and the folder is made in its place; gives where it was set aside, or nothing. Throws IOException when the
/// folder cannot be made.
std::optional<std::filesystem::path> MakeStoredFolder(const std::filesystem::path& folder);

/// A small file that the game keeps for itself, made ready to be written where almost nothing may be called, such as
/// a handler of a fatal signal: its folder is made and opened beforehand, so that `Write` takes only async-signal-safe
/// calls. It is read back, like any stored file, by ReadStoredFile. One owner; not copied.
class PreparedStoredFile {
public:
    /// Throws IOException when the folder cannot be made or opened.
    explicit PreparedStoredFile(const std::filesystem::path& path);
    ~PreparedStoredFile();
    PreparedStoredFile(const PreparedStoredFile&) = delete;
    PreparedStoredFile& operator=(const PreparedStoredFile&) = delete;

    /// Replaces the file with these bytes, never following a link nor waiting on what is not a file; async-signal-safe,
    /// and silent when it cannot. Gives whether the bytes were written.
    bool Write(std::string_view bytes) const noexcept;
    [[nodiscard]] const std::filesystem::path& Path() const { return _path; }

private:
    std::filesystem::path _path;
    std::string _name;
    int _folder = -1;
};

/// The one way to write a file that the game keeps for itself. The bytes go first to a buffer in the file's folder,
/// made afresh under an unpredictable name that IsStoredBuffer knows (`<16 hex digits>.tmp`): it is created
/// exclusively, never through a link and without blocking, and refused unless it is a regular file, so that nothing
/// that another has laid in the folder is ever opened or written. Commit puts the buffer in the file's place by a
/// rename; a buffer never committed is removed, and one that a kill left is removed at the next start
/// (RemoveStoredBuffers), as is one of work that is given up while it writes (see WorkScope), which is then not
/// committed. The folder is made through MakeStoredFolder. Throws NoRoomException when the disk is full, IOException
/// for any other reason that it cannot be written.
class StoredFileWriter {
public:
    explicit StoredFileWriter(std::filesystem::path path);
    StoredFileWriter(const StoredFileWriter&) = delete;
    StoredFileWriter& operator=(const StoredFileWriter&) = delete;
    ~StoredFileWriter();

    void Write(std::string_view bytes);
    /// Takes the file's place. `durable`: on the disk before the rename, for what must survive a power cut, unless the
    /// game's data folder is a scratch copy (Application::DurableWrites).
    void Commit(bool durable);
    /// Closes the buffer and leaves it under its own name, for a caller that must read the file before it takes any
    /// other (a bundle on trial), and that then moves or removes it.
    [[nodiscard]] std::filesystem::path Keep();
    /// Where the folder was, if something other than a folder was set aside to make it.
    [[nodiscard]] const std::optional<std::filesystem::path>& SetAside() const { return _aside; }
    [[nodiscard]] const std::filesystem::path& Buffer() const { return _buffer; }

private:
    void Finish(bool durable);

    std::filesystem::path _path;
    std::filesystem::path _buffer;
    std::optional<std::filesystem::path> _aside;
    int _file = -1;
    bool _done = false;
    std::shared_ptr<std::atomic<bool>> _givenUp = std::make_shared<std::atomic<bool>>(false);
    WorkScope::Undo _undo;
};

/// Writes a small file that the game keeps for itself whole, through a StoredFileWriter: a kill or a full disk leaves
/// its old bytes or the new ones. `durable` as for Commit. Throws NoRoomException when the disk is full, IOException
/// for the rest.
void WriteStoredFile(const std::filesystem::path& path, std::string_view bytes, bool durable);

/// Whether a file name is that of a StoredFileWriter's buffer.
[[nodiscard]] bool IsStoredBuffer(std::string_view filename);

/// Removes every buffer that writes cut short have left in `folder` and the folders below it, never through a link
/// nor in what was set aside, and gives how many it removed and the ones that it could not. Only once the data folder's
/// lock is held, when no write is under way.
struct RemovedBuffers {
    int Removed = 0;
    std::vector<std::string> Failures;
};
RemovedBuffers RemoveStoredBuffers(const std::filesystem::path& folder);

/// Sets aside, as SetAsideStoredObject does, every link to a folder in `folder` and the folders below it: a folder of
/// the game's that is a link would have its files listed, pruned and written elsewhere, in what is not the game's.
/// What was set aside before is passed over, and so is all that lies in it. Gives each link found, where it went, or
/// why it could not be moved. Only once the data folder's lock is held.
struct SetAsideLink {
    std::filesystem::path Link;
    std::filesystem::path Aside; ///< Empty when it could not be moved.
    std::string Why;
};
std::vector<SetAsideLink> SetAsideFolderLinks(const std::filesystem::path& folder);

/// Removes a file that the game keeps for itself, never a folder and never what a link points to; false, with errno
/// set, when something that it may remove has the name and cannot be removed.
bool RemoveStoredFile(const std::filesystem::path& path);

/// A file of the game's own package, read whole. Throws FileNotFoundException, DirectoryNotFoundException when its
/// folder is missing too, or IOException, for something other than a regular file too. Not for what the game keeps
/// for itself: ReadStoredFile reads that. Bytes travel as std::string throughout the game.
[[nodiscard]] std::string ReadFile(const std::filesystem::path& path);

/// Replaces the file in place, making its folder first. Throws IOException, also when something other than a regular
/// file has the name. Not for what must survive a crash.
void WriteFile(const std::filesystem::path& path, std::string_view bytes);

} // namespace kestrel::engine
