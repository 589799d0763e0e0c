#pragma once
// A component that writes every hook it receives into a shared log, for lifecycle tests.

#include <functional>
#include <string>
#include <vector>

#include "engine/scene/Component.h"

namespace testing_support {

class Recorder : public engine::Component {
public:
    Recorder(std::vector<std::string>& log, std::string name) : _log(&log), _name(std::move(name)) {}

    std::function<void(Recorder&)> onUpdate; // runs inside Update, after it is logged

protected:
    void Awake() override { Log("Awake"); }
    void OnEnable() override { Log("OnEnable"); }
    void OnDisable() override { Log("OnDisable"); }
    void Start() override { Log("Start"); }
    void Update() override {
        Log("Update");
        if (onUpdate) {
            onUpdate(*this);
        }
    }
    void LateUpdate() override { Log("LateUpdate"); }
    void OnDestroy() override { Log("OnDestroy"); }

private:
    void Log(const char* hook) { _log->push_back(_name + "." + hook); }
    std::vector<std::string>* _log;
    std::string _name;
};

} // namespace testing_support
