#pragma once
// The entries the project adds to the debug-options console. LoadLevel, ResetLevel and SetCoins
// go to the listener; with none they do nothing.

namespace game {

class IDebugOptionsListener {
public:
    virtual ~IDebugOptionsListener() = default;
    virtual void OnLoadLevelClicked(int levelIndex) = 0;
    virtual void OnResetLevelClicked() = 0;
    // The balance becomes `coins` (for trying the shop and the upgrades).
    virtual void OnSetCoinsClicked(int coins) = 0;
};

struct DebugOptions {
    bool IsShowingFPSEnabled = false;
    int CurrentLevelIndex = 1;
    int Coins = 0;                             // the balance SetCoins gives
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
    // The listener's OnSetCoinsClicked(Coins).
    void SetCoins() const {
        if (Listener != nullptr) {
            Listener->OnSetCoinsClicked(Coins);
        }
    }
};

} // namespace game
