/*
 * Reads and replaces single files kept for one user, and tidies up around them. A read checks the
 * opened descriptor before taking any byte from it; a write fills a temporary file beside the
 * target and renames it into place. Failures come back as a state or false with a text built from
 * errno. The cleaner looks for the very names the writer makes, so the two must change together.
 */
#include "private_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <ctime>

#include "engine/core/log.hpp"

namespace eng::credentials_detail {
namespace {

std::string ErrnoText() { return std::strerror(errno); }

class Fd {
public:
    explicit Fd(int fd) : fd_(fd) {}
    ~Fd() {
        if (fd_ >= 0) ::close(fd_);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }
    /// Closes now; false when close reported an error.
    bool Close() {
        // Cleared before closing, so the destructor cannot close the same number again after it
        // may have been given to another file.
        const int fd = fd_;
        fd_ = -1;
        return fd < 0 || ::close(fd) == 0;
    }

private:
    int fd_;
};

std::string UtcStamp() {
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
    gmtime_r(&now, &tm);
    char buffer[32];
    std::strftime(buffer, sizeof buffer, "%Y%m%d-%H%M%S", &tm);
    return buffer;
}

}  // namespace

PrivateFileRead ReadPrivateFile(const std::filesystem::path& path, size_t maxSize) {
    PrivateFileRead result;
    // O_NOFOLLOW refuses a link only as the last part of the path, with ELOOP; links among the
    // parent folders are still followed.
    Fd fd(::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
    if (fd.get() < 0) {
        if (errno != ENOENT) {
            result.state = PrivateFileRead::State::Unusable;
            result.error = errno == ELOOP ? "it is a symbolic link" : ErrnoText();
        }
        return result;
    }
    // Every early return below now reports Unusable, and only a complete read changes that.
    // Callers must go by the state, since `bytes` may be partly filled after a failed read.
    result.state = PrivateFileRead::State::Unusable;
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0) {
        result.error = ErrnoText();
        return result;
    }
    if (!S_ISREG(st.st_mode)) {
        result.error = "not a regular file";
        return result;
    }
    if (st.st_uid != ::geteuid()) {
        result.error = "owned by another user";
        return result;
    }
    // The mask covers the group and other bits: 0640 & 077 gives 040 and is tightened, while 0600
    // gives 0 and is left alone.
    if ((st.st_mode & 077) != 0) {
        if (::fchmod(fd.get(), S_IRUSR | S_IWUSR) == 0) {
            Log::Warning("Credential store: " + path.string() + " was readable by others; permissions set to 0600");
        } else {
            result.error = "permissions could not be tightened (" + ErrnoText() + ")";
            return result;
        }
    }
    // Tested before the resize, so an oversized file costs no memory; a file of exactly maxSize
    // bytes passes.
    if (static_cast<uint64_t>(st.st_size) > maxSize) {
        result.error = "too large";
        return result;
    }
    result.bytes.resize(static_cast<size_t>(st.st_size));
    size_t done = 0;
    while (done < result.bytes.size()) {
        const ssize_t n = ::read(fd.get(), result.bytes.data() + done, result.bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            result.error = n < 0 ? ErrnoText() : "shorter than its size";
            return result;
        }
        done += static_cast<size_t>(n);
    }
    result.state = PrivateFileRead::State::Read;
    return result;
}

bool WritePrivateFileAtomically(const std::filesystem::path& path, ByteView data, std::string& error) {
    const std::filesystem::path folder = path.parent_path();
    // The same folder keeps the rename within one file system. mkostemp writes the final six
    // characters into this string, so it cannot be const.
    std::string temp = (folder / (path.filename().string() + ".tmp-XXXXXX")).string();
    Fd fd(::mkostemp(temp.data(), O_CLOEXEC));
    if (fd.get() < 0) {
        error = "cannot create a temporary file (" + ErrnoText() + ")";
        return false;
    }
    // The errno text is taken before unlink, which could overwrite errno.
    const auto fail = [&](const std::string& what) {
        error = what + " (" + ErrnoText() + ")";
        ::unlink(temp.c_str());
        return false;
    };
    if (::fchmod(fd.get(), S_IRUSR | S_IWUSR) != 0) return fail("cannot set permissions");
    size_t done = 0;
    while (done < data.size()) {
        const ssize_t n = ::write(fd.get(), data.data() + done, data.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return fail("write failed");
        done += static_cast<size_t>(n);
    }
    // The data must reach the disk before the rename, or a crash could leave the new name on
    // incomplete content.
    if (::fsync(fd.get()) != 0) return fail("fsync failed");
    if (!fd.Close()) return fail("close failed");
    if (::rename(temp.c_str(), path.c_str()) != 0) return fail("rename failed");
    Fd dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.get() >= 0) ::fsync(dir.get());  // the rename is in place; this only hastens it to disk
    return true;
}

size_t RemoveTemporaryFiles(const std::filesystem::path& path) {
    const std::string prefix = path.filename().string() + ".tmp-";
    // For "a.bin" the prefix "a.bin.tmp-" has 10 characters, so only 16-character names can match:
    // "a.bin.tmp-x1Y2z3" does, "a.bin.tmp-old" does not. The file of a write still in progress
    // matches too, so this must not run alongside one.
    const auto isTemporary = [&](const std::string& name) {
        return name.size() == prefix.size() + 6 && name.compare(0, prefix.size(), prefix) == 0 &&
               std::all_of(name.begin() + static_cast<std::ptrdiff_t>(prefix.size()), name.end(),
                           [](unsigned char c) { return std::isalnum(c) != 0; });
    };
    size_t removed = 0;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(path.parent_path(), ec), end; !ec && it != end; it.increment(ec)) {
        const std::filesystem::path found = it->path();
        if (isTemporary(found.filename().string()) && ::unlink(found.c_str()) == 0) ++removed;
    }
    return removed;
}

std::filesystem::path KeepAside(const std::filesystem::path& path, const std::string& reason) {
    std::filesystem::path target = path;
    target += ".unreadable-" + UtcStamp();
    std::error_code ec;  // a name that cannot even be looked up fails the rename below, with a log line
    // rename would silently replace an existing target, so a free name is sought first; a second
    // file within the same second gets "-2". is_symlink is asked as well because exists follows
    // links and reports a dangling one as absent.
    for (int n = 2; std::filesystem::exists(target, ec) || std::filesystem::is_symlink(target, ec); ++n) {
        target = path;
        target += ".unreadable-" + UtcStamp() + "-" + std::to_string(n);
    }
    if (::rename(path.c_str(), target.c_str()) != 0) {
        Log::Error("Credential store: " + path.string() + " cannot be read (" + reason +
                   ") and could not be kept aside (" + ErrnoText() + "); it will be replaced");
        return {};
    }
    Log::Warning("Credential store: " + path.string() + " cannot be read (" + reason + "); kept aside as " +
                 target.string() + ", starting empty");
    return target;
}

}  // namespace eng::credentials_detail
