// Static preference facade over the current backend.

#include "engine/prefs/prefs.hpp"

#include "engine/core/log.hpp"
#include "engine/core/service_world.hpp"

namespace eng {

namespace {

// The backend of a service world; what it holds is saved when the world closes.
struct BackendSlot {
    std::unique_ptr<PrefsBackend> backend = std::make_unique<MemoryPrefs>();
    BackendSlot() = default;
    BackendSlot(const BackendSlot&) = delete;
    BackendSlot& operator=(const BackendSlot&) = delete;
    // Runs before the member itself is destroyed, so the backend is still alive here. The call has
    // no null check: the slot starts with a MemoryPrefs, and UseBackend puts another in place of
    // null.
    ~BackendSlot() { backend->Save(); }
};

// Returns a reference to the slot's own pointer, so UseBackend can replace the backend through it.
std::unique_ptr<PrefsBackend>& Current() { return WorldState<BackendSlot>::Get().backend; }

template <typename T>
T GetAs(std::string_view key, T def) {
    const auto value = Current()->Get(key);
    if (!value) return def;
    // get_if matches the exact alternative and converts nothing: a value stored by SetInt and read
    // by GetLong gives `def`, even though it would fit.
    if (const T* v = std::get_if<T>(&*value)) return *v;
    return def;
}

}  // namespace

int32_t Prefs::GetInt(std::string_view key, int32_t def) { return GetAs<int32_t>(key, def); }
void Prefs::SetInt(std::string_view key, int32_t value) { Current()->Set(key, value); }
int64_t Prefs::GetLong(std::string_view key, int64_t def) { return GetAs<int64_t>(key, def); }
void Prefs::SetLong(std::string_view key, int64_t value) { Current()->Set(key, value); }
float Prefs::GetFloat(std::string_view key, float def) { return GetAs<float>(key, def); }
void Prefs::SetFloat(std::string_view key, float value) { Current()->Set(key, value); }
std::string Prefs::GetString(std::string_view key, std::string_view def) {
    return GetAs<std::string>(key, std::string(def));
}
// The variant has no string_view alternative, so the text is copied into a std::string first.
void Prefs::SetString(std::string_view key, std::string_view value) { Current()->Set(key, std::string(value)); }
bool Prefs::HasKey(std::string_view key) { return Current()->Has(key); }
void Prefs::DeleteKey(std::string_view key) { Current()->Delete(key); }
void Prefs::DeleteAll() { Current()->DeleteAll(); }
bool Prefs::Save() { return Current()->Save(); }

void Prefs::UseBackend(std::unique_ptr<PrefsBackend> backend) {
    // Has to come before the assignment below, which destroys the outgoing backend; SqlitePrefs
    // closes its file on destruction without writing pending changes.
    Current()->Save();
    Current() = backend ? std::move(backend) : std::make_unique<MemoryPrefs>();
}

void Prefs::UseMemory() { UseBackend(nullptr); }

bool Prefs::OpenFile(const std::string& path) {
    // The new store is opened and loaded before the current one is touched, so a failed open
    // leaves the current backend and its values in place.
    auto file = std::make_unique<SqlitePrefs>(path);
    if (!file->IsOpen()) {
        Log::Error("Prefs: keeping the current store; could not open " + path);
        return false;
    }
    UseBackend(std::move(file));
    return true;
}

void Prefs::Close() { UseBackend(nullptr); }

PrefsBackend& Prefs::Backend() { return *Current(); }

}  // namespace eng
