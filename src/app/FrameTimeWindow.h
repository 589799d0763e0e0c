#pragma once
// The CPU times of the most recent frames, for the summary a verbose window run prints. A ring of
// fixed size: an hour-long run keeps no more than a minute-long one.

#include <algorithm>
#include <cstddef>
#include <vector>

namespace app {

class FrameTimeWindow {
public:
    static constexpr std::size_t DEFAULT_CAPACITY = 4096; // over a minute at 60 frames per second

    explicit FrameTimeWindow(std::size_t capacity = DEFAULT_CAPACITY)
        : _capacity(std::max<std::size_t>(capacity, 1)) {
        _samples.reserve(_capacity);
    }

    void Add(double seconds) {
        if (_samples.size() < _capacity) {
            _samples.push_back(seconds);
        } else {
            _samples[_next] = seconds; // the oldest one
        }
        _next = (_next + 1) % _capacity;
        ++_frames;
    }

    [[nodiscard]] std::size_t GetFrameCount() const { return _frames; }          // every frame added
    [[nodiscard]] std::size_t GetSampleCount() const { return _samples.size(); } // the ones kept
    [[nodiscard]] std::size_t GetCapacity() const { return _capacity; }

    // Over the frames kept; 0 when there are none.
    [[nodiscard]] double GetMedian() const {
        if (_samples.empty()) {
            return 0.0;
        }
        std::vector<double> sorted = _samples;
        const auto middle = sorted.begin() + static_cast<std::ptrdiff_t>(sorted.size() / 2);
        std::nth_element(sorted.begin(), middle, sorted.end());
        return *middle;
    }
    [[nodiscard]] double GetWorst() const {
        return _samples.empty() ? 0.0 : *std::max_element(_samples.begin(), _samples.end());
    }

private:
    std::size_t _capacity;
    std::vector<double> _samples;
    std::size_t _next = 0; // where the next sample goes once the ring is full
    std::size_t _frames = 0;
};

} // namespace app
