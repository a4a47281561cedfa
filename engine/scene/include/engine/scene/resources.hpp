#pragma once
/// Resources by path: templates, text assets and typed assets, loaded synchronously,
/// asynchronously (completing in a later frame) or by address with a shared handle.
///
/// Paths are relative names such as "UI/Popups/PopupConfirm" or "Configs/OtherConfig". They
/// resolve only inside the asset folder: empty names, absolute paths, ".." segments,
/// backslashes and NUL bytes are refused, and so is a file that a link takes outside the
/// folder. A missing path yields none and never throws.
///
/// Where a path is looked up, in order:
///   1. a registered template (a builder that makes a detached node tree);
///   2. a registered asset factory;
///   3. the registered providers (modules that make assets from files, e.g. sprites);
///   4. a text file under the asset folder: the path itself, then with .json, .txt, .csv or .bytes.
/// Loaded assets are cached until Release, UnloadUnusedAssets or UnloadAll. Registrations,
/// providers, load behaviours and the cache belong to the service world (see
/// engine/core/service_world.hpp): a fresh engine starts without them, except the providers
/// installed for every world (ServiceWorld::OnOpen).

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/node.hpp"
#include "engine/scene/task.hpp"

namespace eng {

/// Base of every loadable asset.
class Asset {
public:
    virtual ~Asset() = default;
    /// The path it was loaded from (or the name it was made with).
    const std::string& Name() const noexcept { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }

private:
    std::string name_;
};

/// Text or bytes read from a file of the asset folder.
class TextAsset final : public Asset {
public:
    explicit TextAsset(std::string text) : text_(std::move(text)) {}
    const std::string& Text() const noexcept { return text_; }

private:
    std::string text_;
};

/// A template: a detached node tree that Instantiate copies.
class TemplateAsset final : public Asset {
public:
    explicit TemplateAsset(std::unique_ptr<Node> root) : root_(std::move(root)) {}
    /// The template's root (detached; never woken).
    Node* Root() const noexcept { return root_.get(); }
    /// Copies the template under `parent` (a scene root when null).
    Node* Instantiate(Node* parent = nullptr) const;

private:
    std::unique_ptr<Node> root_;
};

using TemplateBuilder = std::function<std::unique_ptr<Node>()>;
using AssetFactory = std::function<std::shared_ptr<Asset>()>;
using AssetProvider = std::function<std::shared_ptr<Asset>(std::string_view path)>;

/// How a test wants loads of one path to behave.
struct LoadBehaviour {
    int delayFrames = 1;   ///< asynchronous loads complete this many frames later (at least 1)
    bool fail = false;     ///< loads of this path fail with an error
    bool missing = false;  ///< the path reads as missing
};

/// Shared state of a load by address.
template <class T>
class AddressHandle {
public:
    bool IsDone() const noexcept { return done_; }
    bool Succeeded() const noexcept { return done_ && result_ != nullptr; }
    bool Failed() const noexcept { return done_ && result_ == nullptr; }
    const std::shared_ptr<T>& Result() const noexcept { return result_; }
    const std::string& Address() const noexcept { return address_; }
    /// The load as an awaitable task.
    Task<std::shared_ptr<T>> AsTask() const { return task_; }

private:
    friend class Resources;
    std::string address_;
    bool done_ = false;
    std::shared_ptr<T> result_;
    Task<std::shared_ptr<T>> task_;
};

class Resources {
public:
    /// The asset folder (default: the ZG_ASSET_DIR environment variable, else the source tree's assets/).
    static const std::filesystem::path& AssetFolder();
    static void SetAssetFolder(std::filesystem::path folder);

    /// True when `path` is a well-formed relative resource name.
    static bool IsValidPath(std::string_view path);

    /// Registers a template builder under `path` (replacing any earlier one).
    static void RegisterTemplate(std::string path, TemplateBuilder builder);
    /// Registers a factory that makes the asset at `path` on first load.
    static void RegisterAsset(std::string path, AssetFactory factory);
    /// Registers a provider asked for paths nothing else knows.
    static void RegisterProvider(AssetProvider provider);
    /// Registers `provider` under `key` in the current service world unless one is installed
    /// there under that key, and in every world opened from now on (modules that make assets
    /// from files, such as sprites and audio clips, install themselves so).
    static void InstallProvider(const std::string& key, AssetProvider provider);
    /// True when a template is registered under `path`.
    static bool HasTemplate(std::string_view path);

    /// Loads (or returns the cached) asset at `path`; none when missing or of another type.
    template <class T>
    static std::shared_ptr<T> Load(std::string_view path) {
        return std::dynamic_pointer_cast<T>(LoadAny(path));
    }
    static std::shared_ptr<Asset> LoadAny(std::string_view path);
    /// The text of a text asset, or none.
    static std::optional<std::string> LoadText(std::string_view path);
    /// Loads a template and copies it under `parent`; null when missing.
    static Node* InstantiateTemplate(std::string_view path, Node* parent = nullptr);

    /// Loads in a later frame: value on success, none when missing or of another type,
    /// an error when the load failed.
    template <class T>
    static Task<std::shared_ptr<T>> LoadAsync(std::string_view path) {
        TaskSource<std::shared_ptr<T>> source;
        Task<std::shared_ptr<T>> task = source.GetTask();
        ScheduleAsync(std::string(path), [source](std::shared_ptr<Asset> asset, const std::string& error) mutable {
            if (!error.empty())
                source.SetError(error);
            else if (auto typed = std::dynamic_pointer_cast<T>(asset))
                source.SetValue(std::move(typed));
            else
                source.SetNone();
        });
        return task;
    }

    /// Starts (or returns the running or finished) load of `address`; the handle is shared and reusable.
    template <class T>
    static std::shared_ptr<AddressHandle<T>> LoadByAddress(std::string_view address) {
        auto& slot = AddressSlot(std::string(address), typeid(T).name());
        if (auto existing = std::static_pointer_cast<AddressHandle<T>>(slot)) return existing;
        auto handle = std::shared_ptr<AddressHandle<T>>(new AddressHandle<T>());
        handle->address_ = std::string(address);
        handle->task_ = LoadAsync<T>(address);
        std::weak_ptr<AddressHandle<T>> weak = handle;
        handle->task_.OnComplete([weak](const Task<std::shared_ptr<T>>& t) {
            if (auto h = weak.lock()) {
                h->done_ = true;
                if (t.HasValue()) h->result_ = *t.Result();
            }
        });
        slot = handle;
        return handle;
    }

    /// Drops the cached asset at `path` (a later load makes it again).
    static void Release(std::string_view path);
    /// Drops cached assets nobody else holds.
    static void UnloadUnusedAssets();
    /// Drops every cached asset and address handle (the engine does this when it stops).
    static void UnloadAll();

    /// Test control: how loads of `path` behave.
    static void SetLoadBehaviour(std::string path, LoadBehaviour behaviour);

private:
    static void ScheduleAsync(std::string path, std::function<void(std::shared_ptr<Asset>, const std::string&)> done);
    static std::shared_ptr<void>& AddressSlot(const std::string& address, const char* type);
};

}  // namespace eng
