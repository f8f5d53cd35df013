// Helpers for the UI and input tests: a canvas in a fresh headless engine, rect nodes, and a component
// that records the pointer events it receives.
#pragma once

#include <string>
#include <vector>

#include "platform/core/EngineHarness.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneNode.h"
#include "platform/core/input/PointerEvents.h"
#include "platform/core/ui/Canvas.h"
#include "platform/core/ui/Graphic.h"

namespace UITest {

// Records "name.Event" for every pointer event into a shared log.
class PointerRecorder : public Platform::Behaviour,
                        public Platform::IPointerDownHandler,
                        public Platform::IPointerUpHandler,
                        public Platform::IPointerEnterHandler,
                        public Platform::IPointerExitHandler,
                        public Platform::IPointerClickHandler {
public:
    PointerRecorder(std::string name, std::vector<std::string>& log) : _name(std::move(name)), _log(log) {}
    void OnPointerDown(Platform::PointerEventData&) override { _log.push_back(_name + ".Down"); }
    void OnPointerUp(Platform::PointerEventData&) override { _log.push_back(_name + ".Up"); }
    void OnPointerEnter(Platform::PointerEventData&) override { _log.push_back(_name + ".Enter"); }
    void OnPointerExit(Platform::PointerEventData&) override { _log.push_back(_name + ".Exit"); }
    void OnPointerClick(Platform::PointerEventData&) override { _log.push_back(_name + ".Click"); }

private:
    std::string _name;
    std::vector<std::string>& _log;
};

// A headless engine with one canvas.
class CanvasFixture {
public:
    CanvasFixture() : canvasNode(engine.CreateNode("Canvas")) {
        Platform::Log::SetEchoToStderr(false);
        canvasNode.AddComponent<Platform::Canvas>();
    }

    // A rect node placed by its min corner and size in its parent's rect (anchors at the parent's
    // bottom left, pivot bottom left).
    Platform::SceneNode& Rect(const std::string& name, Platform::Rect rect,
                              Platform::SceneNode* parent = nullptr) {
        auto& node = engine.CreateNode(name, parent != nullptr ? parent : &canvasNode);
        auto& layout = node.AddRectTransform();
        layout.SetAnchorMin({0, 0});
        layout.SetAnchorMax({0, 0});
        layout.SetPivot({0, 0});
        layout.SetAnchoredPosition(rect.Min());
        layout.SetSizeDelta(rect.Size());
        return node;
    }
    // A rect node with a touch area and a recorder.
    Platform::SceneNode& Area(const std::string& name, Platform::Rect rect,
                              Platform::SceneNode* parent = nullptr) {
        auto& node = Rect(name, rect, parent);
        node.AddComponent<Platform::TouchArea>();
        node.AddComponent<PointerRecorder>(name, log);
        return node;
    }

    Platform::EngineHarness engine;
    Platform::SceneNode& canvasNode;
    std::vector<std::string> log;
};

}  // namespace UITest
