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
    for (const auto& part : path)
        if (part == "..") return false;
    return true;
}

// Writes all of `data` to `fd`; false on a short or failed write.
bool WriteAll(int fd, const std::string& data) {
    size_t done = 0;
    while (done < data.size()) {
        const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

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
    OnStart();
    std::lock_guard lock(g_pathMutex);
    return *g_persistentDataPath;
}

void VFile::ResetForTests() {
    std::lock_guard lock(g_pathMutex);
    g_persistentDataPath.reset();
}

VFile::VFile(std::string fileName) : fileName_(std::move(fileName)) {
    if (!fs::path(fileName_).has_extension()) fileName_ += ".txt";
}

std::string VFile::GetFilePath() const {
    if (!IsConfined(fileName_)) {
        eng::Log::ErrorOnce("VFile.refused." + fileName_, "SDK file name refused (outside the data folder): " + fileName_);
        return {};
    }
    const fs::path path = fs::path(PersistentDataPath()) / "data" / fileName_;
    std::error_code error;
    if (path.has_parent_path() && !fs::exists(path.parent_path(), error)) fs::create_directories(path.parent_path(), error);
    return path.string();
}

bool VFile::Exists() const {
    const std::string path = GetFilePath();
    std::error_code error;
    return !path.empty() && fs::is_regular_file(path, error);
}

bool VFile::Save(const std::string& data) const {
    const std::string path = GetFilePath();
    if (path.empty()) return false;
    const std::string temp = path + ".tmp";
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    bool ok = fd >= 0;
    int failure = ok ? 0 : errno;
    if (ok && !(WriteAll(fd, data) && ::fsync(fd) == 0)) {
        ok = false;
        failure = errno;
    }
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
