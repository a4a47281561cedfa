/*
 * Writes each hook it overrides to a shared journal as "tag.Hook", so a test can compare the order
 * of calls across several components with one list. The three per-frame hooks are written only
 * when recordFrames is set. Hooks with a matching std::function write their line first and then
 * call it, so the line is there even if the callback destroys nodes.
 */
#pragma once
// A component that writes every hook it receives to a journal.

#include <functional>
#include <string>

#include "engine/scene/scene.hpp"
#include "testsupport/engine_fixture.hpp"

namespace scenetest {

class Recorder : public eng::Component {
public:
    Recorder(testsupport::Journal* j, std::string t, bool frames = false)
        : journal(j), tag(std::move(t)), recordFrames(frames) {}

    // Not owned. It has to outlive the component, because OnDisable and OnDestroy still write to
    // it. With null nothing is written, but the callbacks still run.
    testsupport::Journal* journal = nullptr;
    std::string tag;
    bool recordFrames = false;  // also record Update / FixedUpdate / LateUpdate
    std::function<void(Recorder&)> onAwake, onEnable, onStart, onUpdate, onDisable, onDestroy;

    void Note(const char* hook) {
        if (journal) journal->push_back(tag + "." + hook);
    }

protected:
    void Awake() override {
        Note("Awake");
        if (onAwake) onAwake(*this);
    }
    void OnEnable() override {
        Note("OnEnable");
        if (onEnable) onEnable(*this);
    }
    void Start() override {
        Note("Start");
        if (onStart) onStart(*this);
    }
    void FixedUpdate() override {
        if (recordFrames) Note("FixedUpdate");
    }
    // The callback does not depend on recordFrames, so a test can act on Update without filling
    // the journal.
    void Update() override {
        if (recordFrames) Note("Update");
        if (onUpdate) onUpdate(*this);
    }
    void LateUpdate() override {
        if (recordFrames) Note("LateUpdate");
    }
    void OnDisable() override {
        Note("OnDisable");
        if (onDisable) onDisable(*this);
    }
    void OnDestroy() override {
        Note("OnDestroy");
        if (onDestroy) onDestroy(*this);
    }
    void OnApplicationPause(bool p) override { Note(p ? "Pause(true)" : "Pause(false)"); }
    void OnApplicationFocus(bool f) override { Note(f ? "Focus(true)" : "Focus(false)"); }
    void OnApplicationQuit() override { Note("Quit"); }
    void OnTransformParentChanged() override { Note("ParentChanged"); }
};

}  // namespace scenetest
