#include "game/managers/TimerManager.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/scene/SceneObject.h"

namespace game {

TimerManager* TimerManager::Instance = nullptr;

TimerManager* TimerManager::GetInstance(const engine::Engine& engine) {
    return Instance != nullptr && &Instance->GetEngine() == &engine ? Instance : nullptr;
}

void TimerManager::Awake() {
    if (Instance != nullptr && Instance != this) {
        GetEngine().Destroy(GetSceneObject());
        return;
    }
    Instance = this;
}

void TimerManager::Start() {
    // Kept here rather than in Awake: the scene is still walking its roots while it wakes.
    if (Instance == this) {
        engine::DontDestroyOnLoad(GetSceneObject());
    }
}

void TimerManager::OnDestroy() {
    if (Instance == this) {
        Instance = nullptr;
    }
}

void TimerManager::StartTimer(TimeData timeData) {
    for (auto& running : _timeDataList) {
        if (running.Key() == timeData.Key()) {
            running.SetActions(timeData.FinishedAction(), timeData.TickAction());
            return;
        }
    }
    _timeDataList.push_back(std::move(timeData));
}

void TimerManager::Stop(const std::string& key) {
    std::erase_if(_timeDataList, [&key](const TimeData& data) { return data.Key() == key; });
}

void TimerManager::Restart(const std::string& key) {
    for (auto& data : _timeDataList) {
        if (data.Key() == key) {
            data.Reset();
        }
    }
}

bool TimerManager::IsRunning(const std::string& key) const {
    return Find(key) != nullptr;
}

const TimeData* TimerManager::Find(const std::string& key) const {
    const auto found = std::find_if(_timeDataList.begin(), _timeDataList.end(),
                                    [&key](const TimeData& data) { return data.Key() == key; });
    return found != _timeDataList.end() ? &*found : nullptr;
}

void TimerManager::Update() {
    if (Instance != this) {
        return;
    }
    const float deltaTime = GetEngine().GetTime().deltaTime;
    // Last started first. A callback may start or stop countdowns, so each one is found again by
    // its key after its callbacks ran, and the walk goes over a snapshot of the keys.
    // The snapshot is a member: its strings keep their buffers from frame to frame.
    std::vector<std::string>& keys = _keysScratch;
    keys.resize(_timeDataList.size());
    for (std::size_t i = 0; i < _timeDataList.size(); ++i) {
        keys[i] = _timeDataList[i].Key();
    }
    for (auto key = keys.rbegin(); key != keys.rend(); ++key) {
        const auto find = [this, &key]() -> TimeData* {
            for (auto& data : _timeDataList) {
                if (data.Key() == *key) {
                    return &data;
                }
            }
            return nullptr;
        };
        TimeData* data = find();
        if (data == nullptr) {
            continue;
        }
        data->Tick(deltaTime);
        if (data->GetTickIntervalTime() >= data->GetTickInterval()) {
            const auto tick = data->TickAction();
            data->ResetIntervalTime();
            if (tick) {
                tick();
            }
            data = find();
            if (data == nullptr) {
                continue;
            }
        }
        if (data->GetCurrentTime() >= data->TotalTime()) {
            const auto finished = data->FinishedAction();
            // Removed before the callback, so a callback that starts the same key starts it anew.
            Stop(*key);
            if (finished) {
                finished();
            }
        }
    }
}

} // namespace game
