/*
 * Gives each test its own engine, so queued input, canvases and listeners do not carry over
 * between tests. A test builds its objects with the Make helpers, then queues input and runs
 * frames itself or through Tap().
 */
#pragma once
// An engine with the screen, input and UI systems, and helpers to build canvases in tests.

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/input/Input.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "engine/window/Screen.h"

namespace uitest {

class UiFixture : public ::testing::Test {
protected:
    UiFixture() {
        screen = &engine.AddSystem(std::make_unique<engine::Screen>());
        input = &engine.AddSystem(std::make_unique<engine::Input>(engine));
        ui = &engine.AddSystem(std::make_unique<engine::UiSystem>(engine));
    }

    engine::SceneObject& MakeCanvas(const std::string& name, int order = 0) {
        auto& object = engine.CreateObject(name);
        object.AddComponent<engine::Canvas>().sortingOrder = order;
        return object;
    }

    // An image pinned at the canvas's lower-left corner: `min` is its lower-left point.
    engine::Image& MakeImage(engine::SceneObject& parent, const std::string& name, glm::vec2 min,
                             glm::vec2 size) {
        auto& object = engine.CreateObject(name, &parent.GetTransform());
        auto& rt = object.AddComponent<engine::RectTransform>();
        rt.pivot = {0.0f, 0.0f};
        // The position counts from the parent's corner: under a parent at (20, 600), a min of
        // (-20, -600) lands at (0, 0).
        rt.SetPinned({0.0f, 0.0f}, min, size);
        return object.AddComponent<engine::Image>();
    }

    // The press arrives in the first frame and the release in the second, so a click has happened
    // by the return.
    void Tap(glm::vec2 point) {
        input->QueueTap(point);
        engine.RunFrame(1.0f / 60.0f);
        engine.RunFrame(1.0f / 60.0f);
    }

    // Owns the systems; the pointers below only borrow them.
    engine::Engine engine;
    engine::Screen* screen = nullptr;
    engine::Input* input = nullptr;
    engine::UiSystem* ui = nullptr;
};

} // namespace uitest
