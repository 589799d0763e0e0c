#pragma once
// One named countdown of the TimerManager: elapsed time against a total, a finished callback run
// once when the total is reached, and a tick callback run every tick interval (0: every frame).

#include <functional>
#include <string>
#include <utility>

namespace game {

class TimeData {
public:
    using Action = std::function<void()>;

    TimeData(std::string key, float totalTime, Action finished)
        : _totalTime(totalTime), _key(std::move(key)), _finished(std::move(finished)) {}

    [[nodiscard]] const Action& TickAction() const { return _tick; }
    [[nodiscard]] const Action& FinishedAction() const { return _finished; }
    void SetActions(Action finished, Action tick) {
        _finished = std::move(finished);
        _tick = std::move(tick);
    }

    [[nodiscard]] float TotalTime() const { return _totalTime; }
    [[nodiscard]] float GetCurrentTime() const { return _currentTime; }
    [[nodiscard]] float GetTickIntervalTime() const { return _tickIntervalTime; }
    [[nodiscard]] float GetTickInterval() const { return _tickInterval; }
    [[nodiscard]] const std::string& Key() const { return _key; }

    void Reset() { _currentTime = 0.0f; }
    void ResetIntervalTime() { _tickIntervalTime = 0.0f; }
    void Tick(float deltaTime) {
        _currentTime += deltaTime;
        _tickIntervalTime += deltaTime;
    }

private:
    float _totalTime;
    float _tickInterval = 0.0f; // nothing sets it: ticks come every frame
    float _tickIntervalTime = 0.0f;
    float _currentTime = 0.0f;
    std::string _key;
    Action _finished;
    Action _tick;
};

} // namespace game
