#pragma once
// Writes the game's own debug lines, one per call, to a stream (standard error in the program),
// and only while verbose is on; the program turns it on with --verbose.

#include <iosfwd>
#include <string_view>

namespace engine {

class DebugLog {
public:
    // `out` must outlive the log.
    explicit DebugLog(std::ostream& out, bool verbose = false) : _out(&out), _verbose(verbose) {}
    // Standard error.
    explicit DebugLog(bool verbose = false);

    [[nodiscard]] bool IsVerbose() const { return _verbose; }
    void SetVerbose(bool verbose) { _verbose = verbose; }

    // Writes `line` and a line break, flushed, when verbose; otherwise nothing.
    void Write(std::string_view line) const;

private:
    std::ostream* _out = nullptr;
    bool _verbose = false;
};

} // namespace engine
