/*
 * Turns SDK file names into paths under the data folder and reads, replaces or renames the files
 * there. The file operations go through PathInFolder, which checks the name and makes the folder;
 * only Save looks at the folder error, since to the others a folder that could not be made just
 * shows as a missing file. The cached data path is the one piece of shared state and has its own
 * mutex.
 */
#include "publisher_sdk/core/vfile.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>

#include "engine/core/log.hpp"
#include "engine/platform/application.hpp"

namespace Vesmar::VesmarCore {

namespace fs = std::filesystem;

namespace {

std::mutex g_pathMutex;
std::optional<std::string> g_persistentDataPath;

bool IsConfined(const std::string& name) {
    if (name.empty() || name.find('\0') != std::string::npos || name.find('\\') != std::string::npos) return false;
    const fs::path path(name);
    if (path.is_absolute() || path.has_root_name()) return false;
    // Compares whole segments, not characters: "a..b" passes, while "a/../b" is refused.
    for (const auto& part : path)
        if (part == "..") return false;
    return true;
}

// Writes all of `data` to `fd`; false on a short or failed write.
bool WriteAll(int fd, const std::string& data) {
    size_t done = 0;
    // One write may take only part of the data: if 4 of 10 bytes go out, the next call starts at
    // offset 4 with 6 left. A call interrupted by a signal is repeated, and empty data succeeds
    // without any write.
    while (done < data.size()) {
        const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

// Makes `folder` and any missing parent, each for its owner only (0700); an existing folder keeps
// its mode. Why it could not ("<folder>: <error>"), or empty.
std::string MakeFolder(const fs::path& folder) {
    std::error_code error;
    if (fs::is_directory(folder, error)) return {};
    // Parents are made first, from the top down. The comparison with the folder itself ends the
    // recursion at the root, whose parent is the root again.
    if (folder.has_parent_path() && folder.parent_path() != folder) {
        std::string parent = MakeFolder(folder.parent_path());
        if (!parent.empty()) return parent;
    }
    if (::mkdir(folder.c_str(), S_IRWXU) == 0) return {};
    // Copied at once, because the is_directory call below may change errno.
    const int failure = errno;
    if (failure == EEXIST && fs::is_directory(folder, error)) return {};  // made by another thread
    return folder.string() + ": " + std::strerror(failure);
}

// Flushes the folder's entry list so that a rename in it also survives a power loss. Best effort:
// the file is already replaced by then, so a failure here is not reported.
void SyncFolder(const fs::path& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

void VFile::OnStart() {
    std::lock_guard lock(g_pathMutex);
    if (!g_persistentDataPath) g_persistentDataPath = eng::Application::DataPath();
}

std::string VFile::PersistentDataPath() {
    // Must come before the lock: OnStart takes the same mutex, which is not recursive.
    OnStart();
    std::lock_guard lock(g_pathMutex);
    return *g_persistentDataPath;
}

void VFile::ResetForTests() {
    std::lock_guard lock(g_pathMutex);
    g_persistentDataPath.reset();
}

VFile::VFile(std::string fileName) : fileName_(std::move(fileName)) {
    // "save" becomes "save.txt" and "a.json" stays. A name that is only a leading dot and a word,
    // such as ".cfg", counts as having no extension and becomes ".cfg.txt".
    if (!fs::path(fileName_).has_extension()) fileName_ += ".txt";
}

std::string VFile::GetFilePath() const {
    std::string ignored;
    return PathInFolder(ignored);
}

std::string VFile::PathInFolder(std::string& folderError) const {
    if (!IsConfined(fileName_)) {
        eng::Log::ErrorOnce("VFile.refused." + fileName_, "SDK file name refused (outside the data folder): " + fileName_);
        return {};
    }
    const fs::path path = fs::path(PersistentDataPath()) / "data" / fileName_;
    // The path is returned even when the folder could not be made, so an empty result means a
    // refused name and nothing else.
    folderError = MakeFolder(path.parent_path());
    return path.string();
}

bool VFile::Exists() const {
    const std::string path = GetFilePath();
    std::error_code error;
    return !path.empty() && fs::is_regular_file(path, error);
}

bool VFile::Save(const std::string& data) const {
    std::string folderError;
    const std::string path = PathInFolder(folderError);
    if (path.empty()) return false;
    if (!folderError.empty()) {
        eng::Log::Warning("SDK file " + fileName_ + " not written: its folder " +
                          fs::path(path).parent_path().string() + " could not be made (" + folderError + ")");
        return false;
    }
    const std::string temp = path + ".tmp";
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, S_IRUSR | S_IWUSR);
    bool ok = fd >= 0;
    // Holds the errno of the first step that failed; the clean-up calls further down could
    // overwrite errno before it is logged.
    int failure = ok ? 0 : errno;
    // A temporary file left by a kill keeps its own mode through O_CREAT: set the owner-only one.
    if (ok && ::fchmod(fd, S_IRUSR | S_IWUSR) != 0) {
        ok = false;
        failure = errno;
    }
    // The flush has to precede the rename, or a power loss could leave the final name pointing at
    // data that never reached the disk.
    if (ok && !(WriteAll(fd, data) && ::fsync(fd) == 0)) {
        ok = false;
        failure = errno;
    }
    // Closes after an earlier failure too, so the descriptor is not leaked, but a close error
    // counts only when all went well before it.
    if (fd >= 0 && ::close(fd) != 0 && ok) {
        ok = false;
        failure = errno;
    }
    if (ok && ::rename(temp.c_str(), path.c_str()) != 0) {
        ok = false;
        failure = errno;
    }
    if (!ok) {
        if (fd >= 0) ::unlink(temp.c_str());
        eng::Log::Warning("SDK file " + fileName_ + " not written (" + std::strerror(failure) + "); its previous content stays");
        return false;
    }
    SyncFolder(fs::path(path).parent_path());
    return true;
}

std::optional<std::string> VFile::LoadText() const {
    const std::string path = GetFilePath();
    if (path.empty()) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    // An empty file gives an empty string, not none.
    text << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return text.str();
}

bool VFile::SetAside() const {
    const std::string path = GetFilePath();
    if (path.empty()) return false;
    std::error_code error;
    fs::rename(path, path + ".unreadable", error);
    return !error;
}

}  // namespace Vesmar::VesmarCore
