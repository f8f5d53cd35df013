// Test helper for scene suites: a shared trace of named events and a component that records its
// lifecycle calls into it as "<label>.<Call>".
#pragma once

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Log.h"

namespace SceneTest {

inline std::vector<std::string>& Trace() {
    static std::vector<std::string> trace;
    return trace;
}

inline void Record(std::string entry) {
    Trace().push_back(std::move(entry));
}

// A clean start for a test: empty trace, empty log ring, no log echo (the tests read expected errors).
inline void StartClean() {
    Trace().clear();
    Platform::Log::SetEchoToStderr(false);
    Platform::Log::ClearRecent();
}

// Records every lifecycle call with its label.
class Recorder : public Platform::Behaviour {
public:
    explicit Recorder(std::string label = "c") : label(std::move(label)) {}
    std::string label;
    int updates = 0;
    bool recordFixed = false;  // physics steps depend on the step lengths; most tests leave them out

protected:
    void Awake() override { Record(label + ".Awake"); }
    void OnEnable() override { Record(label + ".OnEnable"); }
    void Start() override { Record(label + ".Start"); }
    void FixedUpdate() override {
        if (recordFixed) Record(label + ".FixedUpdate");
    }
    void Update() override {
        ++updates;
        Record(label + ".Update");
    }
    void LateUpdate() override { Record(label + ".LateUpdate"); }
    void OnDisable() override { Record(label + ".OnDisable"); }
    void OnDestroy() override { Record(label + ".OnDestroy"); }
    void OnApplicationPause(bool paused) override { Record(label + (paused ? ".Pause" : ".Resume")); }
    void OnApplicationQuit() override { Record(label + ".Quit"); }
};

}  // namespace SceneTest
