/*
 * Finds assets by path, makes them on first use and caches them. LoadAny checks the path and any
 * behaviour set for it, then the cache, and only then asks Make, which tries templates, factories,
 * providers and files in turn. The async route waits some frames and ends in the same LoadAny. All
 * of this shares one Registry obtained through WorldState, and registering a template or factory
 * drops the cached asset of that path so that the next load uses the new one.
 */
#include "engine/scene/resources.hpp"

#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "engine/core/call_logged.hpp"
#include "engine/core/log.hpp"
#include "engine/core/service_world.hpp"
#include "engine/scene/engine.hpp"

namespace eng {
namespace {

struct Registry {
    std::filesystem::path folder;
    bool folderSet = false;
    std::map<std::string, TemplateBuilder, std::less<>> templates;
    std::map<std::string, AssetFactory, std::less<>> factories;
    std::vector<AssetProvider> providers;
    std::set<std::string, std::less<>> installed;  // keys of InstallProvider
    std::map<std::string, std::shared_ptr<Asset>, std::less<>> cache;
    std::map<std::string, LoadBehaviour, std::less<>> behaviours;
    std::map<std::string, std::shared_ptr<void>, std::less<>> addresses;
};

Registry& R() { return WorldState<Registry>::Get(); }

const LoadBehaviour* BehaviourOf(std::string_view path) {
    auto& r = R();
    auto it = r.behaviours.find(path);
    return it == r.behaviours.end() ? nullptr : &it->second;
}

std::optional<std::string> ReadFile(const std::filesystem::path& p) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(p, ec)) return std::nullopt;
    std::ifstream in(p, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// True when `file` (an existing file) is inside the asset folder once links are followed.
bool InsideAssetFolder(const std::filesystem::path& file) {
    std::error_code ec;
    // Both paths are resolved first, so links and ".." parts can't hide where the file really is.
    std::filesystem::path root = std::filesystem::weakly_canonical(Resources::AssetFolder(), ec);
    if (ec) return false;
    const std::filesystem::path real = std::filesystem::canonical(file, ec);
    if (ec) return false;
    // With "/data/assets/" the last component is empty and would match no file's component, so it
    // is cut to "/data/assets".
    if (!root.has_filename()) root = root.parent_path();  // a trailing separator
    auto f = real.begin();
    // Compares whole components, not characters: "/data/assets2/a.txt" is not inside
    // "/data/assets". The file must also have at least one component beyond the root.
    for (auto r = root.begin(); r != root.end(); ++r, ++f)
        if (f == real.end() || *r != *f) return false;
    return f != real.end();
}

// Makes the asset at `path` without touching the cache; none when nothing knows the path.
std::shared_ptr<Asset> Make(std::string_view path) {
    auto& r = R();
    // A registered template or factory decides the result alone: if it yields null, the search
    // stops here and no provider or file is tried.
    if (auto it = r.templates.find(path); it != r.templates.end()) {
        std::unique_ptr<Node> root = it->second ? it->second() : nullptr;
        if (!root) return nullptr;
        if (root->IsInScene()) {
            Log::Error("Template '" + std::string(path) + "' must be built with Node::CreateDetached");
            (void)root.release();  // the scene owns that node; it stays where it is
            return nullptr;
        }
        return std::make_shared<TemplateAsset>(std::move(root));
    }
    if (auto it = r.factories.find(path); it != r.factories.end()) return it->second ? it->second() : nullptr;
    // Providers are asked in the order they were added, and the first non-null asset wins.
    for (auto& p : r.providers)
        if (auto a = p(path)) return a;
    // The exact name is tried first, then each extension in this order, so "data/levels" picks
    // levels.json over levels.txt. A file that can't be read lets the search go on to the next
    // extension.
    static const char* kExtensions[] = {"", ".json", ".txt", ".csv", ".bytes"};
    for (const char* ext : kExtensions) {
        const std::filesystem::path file = Resources::AssetFolder() / (std::string(path) + ext);
        std::error_code ec;
        if (!std::filesystem::is_regular_file(file, ec)) continue;
        if (!InsideAssetFolder(file)) {
            Log::Warning("Resources: '" + std::string(path) + "' leads out of the asset folder; refused");
            return nullptr;
        }
        if (auto text = ReadFile(file)) return std::make_shared<TextAsset>(std::move(*text));
    }
    return nullptr;
}

// The path is taken by value because the coroutine outlives the call that started it.
Task<void> RunAsyncLoad(std::string path, int frames,
                        std::function<void(std::shared_ptr<Asset>, const std::string&)> done) {
    co_await WaitFrames(frames);
    // Looked up after the wait, so a behaviour changed in the meantime counts. Only `fail` reports
    // an error text; a missing asset arrives as null with an empty text.
    const LoadBehaviour* b = BehaviourOf(path);
    if (b && b->fail) {
        done(nullptr, "Failed to load '" + path + "'");
        co_return;
    }
    done(Resources::LoadAny(path), {});
}

}  // namespace

// The folder is settled on first use: a non-empty environment variable wins over the built-in
// default. After SetAssetFolder neither is consulted.
const std::filesystem::path& Resources::AssetFolder() {
    auto& r = R();
    if (!r.folderSet) {
        const char* env = std::getenv("ZG_ASSET_DIR");
        r.folder = env && *env ? std::filesystem::path(env) : std::filesystem::path(ZG_DEFAULT_ASSET_DIR);
        r.folderSet = true;
    }
    return r.folder;
}

void Resources::SetAssetFolder(std::filesystem::path folder) {
    auto& r = R();
    r.folder = std::move(folder);
    r.folderSet = true;
    // The same path may name another file in the new folder.
    r.cache.clear();
}

// Accepts only relative paths with '/' between the parts, where no part is empty, "." or "..".
bool Resources::IsValidPath(std::string_view path) {
    if (path.empty() || path.front() == '/' || path.find('\\') != std::string_view::npos ||
        path.find('\0') != std::string_view::npos || path.find(':') != std::string_view::npos)
        return false;
    size_t start = 0;
    // The `<=` lets the loop see an empty last part: for "a/" start becomes 2, equal to the size,
    // and the path is refused.
    while (start <= path.size()) {
        size_t slash = path.find('/', start);
        std::string_view part = path.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
        if (part.empty() || part == "." || part == "..") return false;
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    return true;
}

void Resources::RegisterTemplate(std::string path, TemplateBuilder builder) {
    // Must come before the next line, which moves the path away.
    R().cache.erase(path);
    R().templates[std::move(path)] = std::move(builder);
}

void Resources::RegisterAsset(std::string path, AssetFactory factory) {
    R().cache.erase(path);
    R().factories[std::move(path)] = std::move(factory);
}

void Resources::RegisterProvider(AssetProvider provider) { R().providers.push_back(std::move(provider)); }

// Adds a provider once per key to the current registry, and hands the same step to
// ServiceWorld::OnOpen once per key for the whole process. The `installed` set makes repeated runs
// harmless, so both routes may reach the same registry.
void Resources::InstallProvider(const std::string& key, AssetProvider provider) {
    // Captures copies, since the callback given to OnOpen is used after this call has returned.
    auto installHere = [key, provider] {
        if (R().installed.insert(key).second) RegisterProvider(provider);
    };
    static std::set<std::string, std::less<>> everyWorld;  // keys already given to ServiceWorld::OnOpen
    if (everyWorld.insert(key).second) ServiceWorld::OnOpen(installHere);
    installHere();
}

bool Resources::HasTemplate(std::string_view path) { return R().templates.count(path) > 0; }

std::shared_ptr<Asset> Resources::LoadAny(std::string_view path) {
    if (!IsValidPath(path)) {
        Log::Warning("Resources: refused the resource name '" + std::string(path) + "'");
        return nullptr;
    }
    // Checked before the cache, so an asset that is already cached is hidden too.
    if (const LoadBehaviour* b = BehaviourOf(path); b && (b->missing || b->fail)) return nullptr;
    auto& r = R();
    if (auto it = r.cache.find(path); it != r.cache.end()) return it->second;
    std::shared_ptr<Asset> asset;
    if (!CallLogged([&] { return "Resources: making '" + std::string(path) + "'"; }, [&] { asset = Make(path); }))
        return nullptr;
    // Failures are not cached, so a later load tries again.
    if (!asset) return nullptr;
    // A name the asset already has is kept.
    if (asset->Name().empty()) asset->SetName(std::string(path));
    r.cache.emplace(std::string(path), asset);
    return asset;
}

std::optional<std::string> Resources::LoadText(std::string_view path) {
    if (auto t = Load<TextAsset>(path)) return t->Text();
    return std::nullopt;
}

Node* TemplateAsset::Instantiate(Node* parent) const {
    return root_ ? eng::Instantiate(*root_, parent, false) : nullptr;
}

Node* Resources::InstantiateTemplate(std::string_view path, Node* parent) {
    auto t = Load<TemplateAsset>(path);
    return t ? t->Instantiate(parent) : nullptr;
}

// Calls `done` before returning when the path is refused or no engine is running; otherwise the
// load waits at least one frame. A delayFrames of 0 gives 1 frame, and 5 gives 5.
void Resources::ScheduleAsync(std::string path, std::function<void(std::shared_ptr<Asset>, const std::string&)> done) {
    if (!IsValidPath(path)) {
        Log::Warning("Resources: refused the resource name '" + path + "'");
        done(nullptr, {});
        return;
    }
    int frames = 1;
    if (const LoadBehaviour* b = BehaviourOf(path)) frames = std::max(1, b->delayFrames);
    if (!Engine::Current()) {
        done(LoadAny(path), {});
        return;
    }
    RunAsyncLoad(std::move(path), frames, std::move(done));
}

// The type is part of the key, so one address can hold a separate slot per type. A slot seen for
// the first time starts out null, and the reference stays valid until UnloadAll clears the map.
std::shared_ptr<void>& Resources::AddressSlot(const std::string& address, const char* type) {
    return R().addresses[address + "|" + type];
}

// Drops only the cache's share: holders keep their asset, while the next load makes a new one.
void Resources::Release(std::string_view path) {
    auto& r = R();
    if (auto it = r.cache.find(path); it != r.cache.end()) r.cache.erase(it);
}

void Resources::UnloadUnusedAssets() {
    auto& r = R();
    for (auto it = r.cache.begin(); it != r.cache.end();) {
        // A count of 1 means that the cache is the sole owner.
        if (it->second.use_count() == 1)
            it = r.cache.erase(it);
        else
            ++it;
    }
}

// Registrations and load behaviours stay, so everything can be loaded again.
void Resources::UnloadAll() {
    auto& r = R();
    r.cache.clear();
    r.addresses.clear();
}

void Resources::SetLoadBehaviour(std::string path, LoadBehaviour behaviour) {
    R().behaviours[std::move(path)] = behaviour;
}

}  // namespace eng
