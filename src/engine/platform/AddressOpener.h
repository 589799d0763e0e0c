#pragma once
// Opens an address (a store page, a web page) with the system's handler. Only well-formed addresses
// with a known scheme are opened: http, https, market, itms-apps and mailto, no spaces or control
// characters, at most 2048 bytes. Every request is recorded with its outcome; the system handler
// is used only when enabled (windowed runs), so headless runs and tests open nothing.

#include <string>
#include <string_view>
#include <vector>

#include "engine/EngineSystem.h"

namespace engine {

struct OpenedAddress {
    std::string address;
    bool accepted = false; // passed the checks (and, when enabled, was handed to the system)
};

class AddressOpener : public EngineSystem {
public:
    static constexpr std::size_t MAX_LENGTH = 2048;

    // True when the address passed the checks; an error line goes to standard error otherwise.
    bool Open(std::string_view address);
    [[nodiscard]] static bool IsAllowed(std::string_view address);

    void SetSystemOpenEnabled(bool enabled) { _systemOpen = enabled; }
    [[nodiscard]] const std::vector<OpenedAddress>& GetOpened() const { return _opened; }

private:
    std::vector<OpenedAddress> _opened;
    bool _systemOpen = false;
};

} // namespace engine
