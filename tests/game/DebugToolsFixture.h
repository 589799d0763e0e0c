#pragma once
// The game scene in a run with the debug tools on (as --debug makes it), and a stand-in for Dear
// ImGui whose widgets a test drives: it presses buttons, types into number fields and clicks
// check boxes by label in the next frame the windows draw, and records what the overlays draw.

#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/debug/DebugOverlay.h"
#include "engine/debug/DebugPanel.h"
#include "engine/debug/DebugUi.h"
#include "game/GameSceneFixture.h"
#include "game/autoplay/AutoPlayer.h"
#include "game/entities/ball/FallObject.h"

namespace projecttest {

class ScriptedImGui : public engine::DebugUiBackend {
public:
    struct Panel : engine::DebugPanel {
        void Text(std::string_view text) override { texts.emplace_back(text); }
        bool Button(std::string_view label) override { return presses.erase(std::string(label)) > 0; }
        bool Checkbox(std::string_view label, bool& value) override {
            if (clicks.erase(std::string(label)) == 0) {
                return false;
            }
            value = !value;
            return true;
        }
        bool InputInt(std::string_view label, int& value) override {
            seenInts[std::string(label)] = value;
            const auto typed = typing.find(std::string(label));
            if (typed == typing.end()) {
                return false;
            }
            value = typed->second;
            typing.erase(typed);
            return true;
        }
        bool SliderFloat(std::string_view, float&, float, float) override { return false; }
        void SameLine() override {}
        void Separator() override {}
        [[nodiscard]] bool IsAppearing() const override { return appearing; }

        std::set<std::string> presses;       // buttons pressed in the next drawn frame
        std::set<std::string> clicks;        // check boxes clicked in the next drawn frame
        std::map<std::string, int> typing;   // numbers typed in the next drawn frame
        std::map<std::string, int> seenInts; // what the number fields showed when drawn
        std::vector<std::string> texts;
        bool appearing = false;
    };

    struct Label {
        glm::vec2 topLeft{0.0f};
        glm::vec2 size{0.0f};
        std::string text;
        engine::DebugTextStyle style;
    };
    struct Overlay : engine::DebugOverlay {
        void Label(glm::vec2 topLeft, glm::vec2 size, std::string_view text,
                   const engine::DebugTextStyle& style) override {
            labels.push_back({topLeft, size, std::string(text), style});
        }
        std::vector<ScriptedImGui::Label> labels;
    };

    [[nodiscard]] bool WantsPointer(glm::vec2) const override { return false; }
    [[nodiscard]] bool WantsKeyboard() const override { return false; }
    void DrawFrame(const std::vector<engine::DebugWindowEntry>& windows,
                   const std::vector<engine::DebugOverlayEntry>& overlays) override {
        overlay.labels.clear();
        for (const auto& entry : overlays) {
            (*entry.draw)(overlay);
        }
        titles.clear();
        panel.texts.clear();
        panel.appearing = !windows.empty() && !_shownLastFrame;
        _shownLastFrame = !windows.empty();
        for (const auto& window : windows) {
            titles.push_back(window.title);
            (*window.draw)(panel);
        }
    }

    std::vector<std::string> titles; // the windows of the last drawn frame
    Panel panel;
    Overlay overlay;

private:
    bool _shownLastFrame = false;
};

class DebugToolsFixture : public GameSceneFixture {
protected:
    // `debugTools`: whether the run has them on, as --debug does.
    void StartWithDebugTools(bool debugTools) {
        debugUi = engine.GetSystem<engine::DebugUi>();
        debugUi->SetEnabled(debugTools);
        auto backend = std::make_unique<ScriptedImGui>();
        imgui = backend.get();
        debugUi->AttachBackend(std::move(backend));
        StartGameProject();
        Preferences().SetPlayCount(2); // past the first plays, whose tutorials take the taps
        LoadGame();
        Frames(1);
    }

    void PressKey(engine::Key key) {
        input->QueueKeyPress(key, engine.GetTime().frameCount + 1);
        Frames(2);
    }
    // The frame after this one draws the console with the scripted widgets; any reload it asks
    // for happens at that frame's end.
    void DrawConsoleOnce() { Frames(1); }
    void TapTheBlock() {
        input->QueueTap(game::AutoPlayer::ChooseTapPoint(Scene()));
        Frames(2);
    }
    int CountBalls() {
        int balls = 0;
        for (const auto& root : engine.GetActiveScene()->GetRootObjects()) {
            balls += static_cast<int>(root->GetComponentsInChildren<game::FallObject>(true).size());
        }
        return balls;
    }
    int SceneHandle() { return engine.GetActiveScene()->GetHandle(); }

    engine::DebugUi* debugUi = nullptr;
    ScriptedImGui* imgui = nullptr;
};

} // namespace projecttest
