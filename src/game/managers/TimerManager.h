#pragma once
// Named countdowns that run across scene loads, ticked every frame with the frame time. One
// instance lives per run: the first one created becomes Instance and, on its first frame, is kept
// across loads; a later one removes its own object at once. Scene builders hand the live instance
// to its users (GetInstance) and only create one when there is none.

#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "game/managers/TimeData.h"

namespace game {

class TimerManager : public engine::Component {
public:
    // The live instance of this engine's run, or null.
    [[nodiscard]] static TimerManager* GetInstance(const engine::Engine& engine);

    // Starts `timeData`; when a countdown of the same key runs already, only hands it the new
    // finished and tick callbacks (its elapsed time and total stay).
    void StartTimer(TimeData timeData);
    // Removes every countdown of `key` without running its callbacks.
    void Stop(const std::string& key);
    // Sets the elapsed time of every countdown of `key` back to 0.
    void Restart(const std::string& key);

    [[nodiscard]] bool IsRunning(const std::string& key) const;
    // The running countdown of `key`, or null (for tools and tests).
    [[nodiscard]] const TimeData* Find(const std::string& key) const;
    [[nodiscard]] const std::vector<TimeData>& GetTimeDataList() const { return _timeDataList; }

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    static TimerManager* Instance;
    std::vector<TimeData> _timeDataList; // in start order
    std::vector<std::string> _keysScratch;
};

} // namespace game
