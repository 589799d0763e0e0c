#pragma once
// Raises a flag for as long as it lives and lowers it when it goes, by a throw too: an "inside an
// update" mark that a throwing callback cannot leave raised.

namespace engine {

class ScopedFlag {
public:
    explicit ScopedFlag(bool& flag) : _flag(flag) { _flag = true; }
    ~ScopedFlag() { _flag = false; }
    ScopedFlag(const ScopedFlag&) = delete;
    ScopedFlag& operator=(const ScopedFlag&) = delete;

private:
    bool& _flag;
};

} // namespace engine
