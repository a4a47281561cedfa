#pragma once
// A file of the SDK under the app's persistent data folder: <data folder>/data/<name>, with
// ".txt" added to a name without an extension.
//
// Saving replaces the file atomically: the text goes to "<file>.tmp" in the same folder, is
// flushed to the disk and renamed over the file, so a kill or a full disk during the write never
// leaves an empty or partial file; on any error the temporary file is removed, the previous
// content stays and a warning is logged (naming the folder when it is the folder that could not
// be made). Names are confined to the data folder: an absolute name or one with a ".." segment is
// refused. The file is readable by its owner only (0600), and the folders it makes are the
// owner's only (0700); a folder that already exists keeps its mode.

#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include "publisher_sdk/core/json_util.hpp"

namespace Vesmar::VesmarCore {

class VFile {
public:
    /// Caches the app's persistent data folder (start-up hook before the splash screen; also run
    /// by the first PersistentDataPath, so the order of hooks does not matter).
    static void OnStart();
    /// The cached persistent data folder (empty when the platform reports none).
    static std::string PersistentDataPath();

    /// A file with the relative name `fileName`.
    explicit VFile(std::string fileName);

    /// The full path (its folder created when missing); empty for a refused name.
    std::string GetFilePath() const;
    /// True when the file exists.
    bool Exists() const;

    /// Writes `data` as the whole content (see the header); false when nothing was written.
    bool Save(const std::string& data) const;
    /// Writes the JSON text of `data`.
    template <class T>
        requires(!std::is_convertible_v<const T&, std::string_view>)
    bool Save(const T& data) const {
        return Save(JsonUtil::ToJson(data));
    }
    /// The whole content, or none when the file is missing or unreadable.
    std::optional<std::string> LoadText() const;
    /// The content read as T, or none on any error (missing, unreadable, malformed).
    template <class T>
    std::optional<T> Load() const {
        auto text = LoadText();
        if (!text) return std::nullopt;
        return JsonUtil::TryFromJson<T>(*text);
    }
    /// Moves the file aside to "<file>.unreadable" (replacing an older one), keeping what it held.
    bool SetAside() const;

    /// Forgets the cached data folder (tests).
    static void ResetForTests();

private:
    /// The full path, its folder made when missing; `folderError` says why it could not be.
    std::string PathInFolder(std::string& folderError) const;

    std::string fileName_;
};

}  // namespace Vesmar::VesmarCore
