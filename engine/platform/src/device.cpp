// Device facts read from the system once, a persistent unique id, and a vibration recorder.

#include "engine/platform/device.hpp"

#include <sys/random.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include "engine/core/log.hpp"
#include "engine/core/utf8.hpp"
#include "engine/core/wall_clock.hpp"
#include "engine/platform/application.hpp"
#include "locked_state.hpp"

namespace eng {

namespace {

namespace fs = std::filesystem;

// Reads device facts from Linux system files and calls, and keeps each one in the current service
// world's DeviceState after its first use. Getters of such facts go through Cached, which returns
// a stored value or runs the matching reader; setters fill the same slot, so an override simply
// looks like a value already read. The unique id also lives on disk: it is loaded from the data
// folder, or made from random bytes and written there. The tablet and vibration members are plain
// values with no reader behind them.
struct DeviceState {
    // An empty optional means not read yet. An optional holding an empty string is a real value:
    // SetModel("") makes Model return "" and does not bring back the system's name.
    std::optional<std::string> id, model, name, os, type, gpuName, gpuType, cpu;
    std::optional<int> memoryMb;
    bool tablet = false;
    bool vibration = false;
    std::vector<int> vibrations;
};

detail::WorldLocked<DeviceState> State() { return {}; }

// The cached value of `field`, filled by `read()` on first use.
template <typename T, typename Read>
T Cached(std::optional<T> DeviceState::*field, Read read) {
    // Copies the optional out under the lock, so the value returned does not depend on the slot
    // staying unchanged.
    if (auto v = State().With([&](DeviceState& s) { return s.*field; })) return *v;
    T value = read();  // outside the lock: may touch files
    return State().With([&](DeviceState& s) {
        auto& slot = s.*field;
        // Checked again because another thread or a setter may have filled the slot while `read`
        // ran unlocked. The stored value then wins and this one is dropped, so a late reader
        // cannot undo an override.
        if (!slot) slot = std::move(value);
        return *slot;
    });
}

// Fills the slot that Cached looks at first, so the reader no longer runs. It cannot empty a slot
// again; SetUniqueIdentifier uses Write for that.
template <typename T>
void Override(std::optional<T> DeviceState::*field, const T& value) {
    State().With([&](DeviceState& s) { s.*field = value; });
}

template <typename T>
T Read(T DeviceState::*field) {
    return State().With([&](DeviceState& s) { return s.*field; });
}

// Here T is the whole field type. For the id that is the optional itself, which lets the caller
// store nullopt.
template <typename T>
void Write(T DeviceState::*field, T value) {
    State().With([&](DeviceState& s) { s.*field = std::move(value); });
}

// A missing or unreadable file gives an empty string, the same as a blank first line, so callers
// need only one test for "no value".
std::string ReadFirstLine(const char* path) {
    std::ifstream in(path);
    std::string line;
    if (in) std::getline(in, line);
    return std::string(Trim(line));
}

// Accepts exactly the form NewDeviceId produces. Upper-case digits are refused too, so a change to
// that format must be made in both places.
bool IsDeviceId(std::string_view s) {
    if (s.size() != 32) return false;
    for (char c : s)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

std::optional<std::string> NewDeviceId() {
    unsigned char bytes[16];
    size_t got = 0;
    while (got < sizeof bytes) {
        // getrandom may return fewer bytes than asked for, so each pass requests only the rest,
        // placed after those already received. An interrupted call is repeated; any other error
        // gives up with no id.
        const ssize_t n = ::getrandom(bytes + got, sizeof bytes - got, 0);
        if (n < 0) {
            if (errno == EINTR) continue;
            return std::nullopt;
        }
        got += static_cast<size_t>(n);
    }
    static const char* hex = "0123456789abcdef";
    std::string id;
    for (unsigned char b : bytes) {
        // High half first: the byte 0x3f becomes "3f", and 16 bytes become 32 digits.
        id += hex[b >> 4];
        id += hex[b & 15];
    }
    return id;
}

// Writes `text` to `path` through a temporary file, so a crash never leaves half an id behind.
bool WriteFileAtomically(const fs::path& path, const std::string& text) {
    // The temporary file sits beside the target, so the rename stays within one file system and
    // replaces the target in one step.
    const fs::path tmp = path.string() + ".tmp";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        out << text << '\n';
        out.flush();
        // Stream output is buffered, so an error such as a full disk may show only after the
        // flush. Returning here leaves the target as it was; on success the closing brace closes
        // the file before the rename.
        if (!out) return false;
    }
    std::error_code ec;
    fs::rename(tmp, path, ec);
    return !ec;
}

// A valid stored id is returned as it is. Otherwise a new one is made and stored, and Cached keeps
// the result so that the file is not read on each call.
std::string LoadOrCreateDeviceId() {
    const fs::path file = fs::path(Application::DataPath()) / "device_id";
    std::error_code ec;
    if (fs::exists(file, ec)) {
        const std::string stored = ReadFirstLine(file.c_str());
        if (IsDeviceId(stored)) return stored;
        // The time stamp gives each rejected file its own name, down to the second.
        const fs::path aside = file.string() + ".invalid-" + WallClock::UtcNow().Format("yyyyMMddHHmmss");
        fs::rename(file, aside, ec);
        Log::Warning("Device: the stored device id is not valid; kept it as " + aside.string() + " and made a new one");
    }
    const auto id = NewDeviceId();
    if (!id) {
        Log::Error("Device: no secure random source; the device id is the all-zero id for this run");
        // Returned before the write below, so this fallback never reaches the disk and a later run
        // tries the random source again.
        return std::string(32, '0');
    }
    if (!WriteFileAtomically(file, *id))
        Log::Error("Device: cannot store the device id in " + file.string() + "; it lasts for this run only");
    // Returned even when storing failed; the caller still gets a usable id, but the next run will
    // find no file and make another.
    return *id;
}

std::string ReadModel() {
    const std::string name = ReadFirstLine("/sys/devices/virtual/dmi/id/product_name");
    return name.empty() ? "PC" : name;
}

std::string ReadHostName() {
    char buf[256] = {};
    // One byte less than the buffer is offered and the buffer starts zeroed, so a cut-off name
    // still ends in a terminator.
    if (::gethostname(buf, sizeof buf - 1) != 0 || buf[0] == '\0') return "localhost";
    return buf;
}

// Value of KEY=value in an os-release file, without quotes.
std::string OsReleaseValue(const std::string& text, std::string_view key) {
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        // The key must start the line and be followed directly by '=', so "NAME" matches neither
        // "PRETTY_NAME=" nor "NAMES=".
        if (line.size() <= key.size() || line.compare(0, key.size(), key) != 0 || line[key.size()] != '=') continue;
        std::string value = line.substr(key.size() + 1);
        // The length test stops a lone quote from counting as both opening and closing quote.
        // NAME="Debian GNU/Linux" gives Debian GNU/Linux.
        if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
            value = value.substr(1, value.size() - 2);
        return value;
    }
    return {};
}

std::string ReadOperatingSystem() {
    struct utsname u {};
    std::string os = "Linux";
    if (::uname(&u) == 0) {
        os = u.sysname;
        // "6.1.0-18-amd64" -> "6.1"
        std::string_view release = u.release;
        const size_t first = release.find('.');
        // In "6.1.0-18-amd64" the first dot is at 1 and the next non-digit at 3, so three
        // characters are kept. With no dot, or nothing after the minor number, this is npos and
        // the whole release is kept.
        const size_t second = first == std::string_view::npos ? first : release.find_first_not_of("0123456789", first + 1);
        os += " ";
        os += release.substr(0, second);
    }
    for (const char* path : {"/etc/os-release", "/usr/lib/os-release"}) {
        std::ifstream in(path);
        if (!in) continue;
        std::stringstream buf;
        buf << in.rdbuf();
        const std::string name = OsReleaseValue(buf.str(), "NAME");
        const std::string version = OsReleaseValue(buf.str(), "VERSION_ID");
        if (!name.empty()) os += " " + name + (version.empty() ? "" : " " + version);
        // The first file that opens decides, even if it has no NAME; the second is only a fallback
        // for a missing first one.
        break;
    }
    return os;
}

std::string ReadProcessor() {
    std::ifstream in("/proc/cpuinfo");
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("model name", 0) == 0) {
            const size_t colon = line.find(':');
            // The first processor's entry is enough. Kernels that print no "model name" line lead
            // to the machine name below, such as "aarch64".
            if (colon != std::string::npos) return std::string(Trim(std::string_view(line).substr(colon + 1)));
        }
    }
    struct utsname u {};
    return ::uname(&u) == 0 ? std::string(u.machine) : std::string("unknown");
}

int ReadMemoryMb() {
    const long pages = ::sysconf(_SC_PHYS_PAGES);
    const long pageSize = ::sysconf(_SC_PAGESIZE);
    if (pages <= 0 || pageSize <= 0) return 0;
    // Multiplied as long long before dividing: 2097152 pages of 4096 bytes give 8192. A result of
    // 0 means the size is unknown.
    return static_cast<int>(static_cast<long long>(pages) * pageSize / (1024 * 1024));
}

}  // namespace

std::string Device::UniqueIdentifier() { return Cached(&DeviceState::id, LoadOrCreateDeviceId); }
void Device::SetUniqueIdentifier(const std::string& id) {
    // An empty id clears the slot, so the next UniqueIdentifier call goes back to the file. The
    // file itself is not touched.
    Write(&DeviceState::id, id.empty() ? std::nullopt : std::optional<std::string>(id));
}
std::string Device::Model() { return Cached(&DeviceState::model, ReadModel); }
void Device::SetModel(const std::string& model) { Override(&DeviceState::model, model); }
std::string Device::Name() { return Cached(&DeviceState::name, ReadHostName); }
void Device::SetName(const std::string& name) { Override(&DeviceState::name, name); }
std::string Device::OperatingSystem() { return Cached(&DeviceState::os, ReadOperatingSystem); }
void Device::SetOperatingSystem(const std::string& os) { Override(&DeviceState::os, os); }
std::string Device::Type() { return Cached(&DeviceState::type, [] { return std::string("Desktop"); }); }
void Device::SetType(const std::string& type) { Override(&DeviceState::type, type); }
std::string Device::GraphicsDeviceName() {
    return Cached(&DeviceState::gpuName, [] { return std::string("Headless"); });
}
void Device::SetGraphicsDeviceName(const std::string& name) { Override(&DeviceState::gpuName, name); }
std::string Device::GraphicsDeviceType() { return Cached(&DeviceState::gpuType, [] { return std::string("Null"); }); }
void Device::SetGraphicsDeviceType(const std::string& type) { Override(&DeviceState::gpuType, type); }
std::string Device::ProcessorType() { return Cached(&DeviceState::cpu, ReadProcessor); }
void Device::SetProcessorType(const std::string& cpu) { Override(&DeviceState::cpu, cpu); }
int Device::SystemMemoryMb() { return Cached(&DeviceState::memoryMb, ReadMemoryMb); }
void Device::SetSystemMemoryMb(int mb) { Override(&DeviceState::memoryMb, mb); }

bool Device::IsTablet() { return Read(&DeviceState::tablet); }
void Device::SetIsTablet(bool tablet) { Write(&DeviceState::tablet, tablet); }
bool Device::SupportsVibration() { return Read(&DeviceState::vibration); }
void Device::SetSupportsVibration(bool supported) { Write(&DeviceState::vibration, supported); }
void Device::Vibrate(int ms) {
    // Recorded whatever SupportsVibration says; callers that care must ask first.
    State().With([&](DeviceState& s) { s.vibrations.push_back(ms); });
}
std::vector<int> Device::Vibrations() { return Read(&DeviceState::vibrations); }


}  // namespace eng
