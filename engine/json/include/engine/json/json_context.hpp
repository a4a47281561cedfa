#pragma once
/// What the readers and writers of JSON traits carry through one call: the settings, and on
/// reading the path of the value being read and the problems met so far.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "engine/json/json_settings.hpp"

namespace eng {

class JsonWriteContext {
public:
    /// A context writing with `settings` (kept by reference).
    explicit JsonWriteContext(const JsonSettings& settings) : settings_(settings) {}
    /// The dialect being written.
    const JsonSettings& Settings() const { return settings_; }

private:
    const JsonSettings& settings_;
};

class JsonReadContext {
public:
    /// A context reading with `settings` (kept by reference).
    explicit JsonReadContext(const JsonSettings& settings) : settings_(settings) {}
    JsonReadContext(const JsonReadContext&) = delete;
    JsonReadContext& operator=(const JsonReadContext&) = delete;

    /// The dialect being read.
    const JsonSettings& Settings() const { return settings_; }

    /// Notes that the value at the current path could not be read, and why. Traits call this
    /// before returning false from `Read`.
    void Problem(std::string_view reason);
    /// True once a problem was noted in strict mode: readers stop at once.
    bool Failed() const { return settings_.strict && problems_ > 0; }
    /// Problems noted so far.
    size_t ProblemCount() const { return problems_; }
    /// The first problem, with its path ("Gamer.GID: expected an integer, got text").
    const std::string& FirstProblem() const { return first_; }

    /// Enters a member (the name must outlive the scope).
    void PushMember(std::string_view name) { path_.push_back({name, 0, false}); }
    /// Enters an element of a list.
    void PushIndex(size_t index) { path_.push_back({{}, index, true}); }
    /// Leaves the innermost member or element.
    void Pop() { path_.pop_back(); }

    /// Pushes on construction and pops on destruction.
    class Scope {
    public:
        /// Enters member `name`.
        Scope(JsonReadContext& ctx, std::string_view name) : ctx_(ctx) { ctx_.PushMember(name); }
        /// Enters element `index`.
        Scope(JsonReadContext& ctx, size_t index) : ctx_(ctx) { ctx_.PushIndex(index); }
        ~Scope() { ctx_.Pop(); }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        JsonReadContext& ctx_;
    };

private:
    struct Step {
        std::string_view name;
        size_t index;
        bool isIndex;
    };
    const JsonSettings& settings_;
    std::vector<Step> path_;
    size_t problems_ = 0;
    std::string first_;
};

}  // namespace eng
