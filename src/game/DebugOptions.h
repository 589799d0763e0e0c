#pragma once
// The entries the project adds to the debug-options console. LoadLevel and ResetLevel go to the
// listener; with none they do nothing.

namespace game {

class IDebugOptionsListener {
public:
    virtual ~IDebugOptionsListener() = default;
    virtual void OnLoadLevelClicked(int levelIndex) = 0;
    virtual void OnResetLevelClicked() = 0;
};

struct DebugOptions {
    bool IsShowingFPSEnabled = false;
    int CurrentLevelIndex = 1;
    IDebugOptionsListener* Listener = nullptr; // not owned

    // The listener's OnLoadLevelClicked(CurrentLevelIndex).
    void LoadLevel() const {
        if (Listener != nullptr) {
            Listener->OnLoadLevelClicked(CurrentLevelIndex);
        }
    }
    // CurrentLevelIndex back to 1, then the listener's OnResetLevelClicked().
    void ResetLevel() {
        CurrentLevelIndex = 1;
        if (Listener != nullptr) {
            Listener->OnResetLevelClicked();
        }
    }
};

} // namespace game
