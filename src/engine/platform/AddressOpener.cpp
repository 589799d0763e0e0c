/*
 * Checks an address for length, forbidden bytes and a listed scheme, records the request with that
 * verdict, and only then hands an accepted one to SDL if system opening is enabled.
 */
#include "engine/platform/AddressOpener.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include <SDL.h>

namespace engine {

bool AddressOpener::IsAllowed(std::string_view address) {
    if (address.empty() || address.size() > MAX_LENGTH) {
        return false;
    }
    // Read as unsigned, bytes from 0x80 up, as in UTF-8 text, compare above 0x20 and pass.
    for (unsigned char c : address) {
        if (c <= 0x20 || c == 0x7F || c == '"' || c == '\\') {
            return false;
        }
    }
    const auto colon = address.find(':');
    if (colon == std::string_view::npos || colon + 1 >= address.size()) {
        return false;
    }
    std::string scheme(address.substr(0, colon));
    std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    static constexpr std::string_view ALLOWED[] = {"http", "https", "market", "itms-apps", "mailto"};
    if (std::find(std::begin(ALLOWED), std::end(ALLOWED), scheme) == std::end(ALLOWED)) {
        return false;
    }
    if (scheme == "http" || scheme == "https") {
        // A host must follow.
        return address.substr(colon + 1).starts_with("//") && address.size() > colon + 3;
    }
    return true;
}

bool AddressOpener::Open(std::string_view address) {
    const bool allowed = IsAllowed(address);
    _opened.push_back({std::string(address), allowed});
    if (!allowed) {
        std::fprintf(stderr, "platform: not opening a malformed or unsupported address\n");
        return false;
    }
    // A handler failure is only reported: the recorded verdict and the result stay true.
    if (_systemOpen && SDL_OpenURL(std::string(address).c_str()) != 0) {
        std::fprintf(stderr, "platform: the system could not open the address (%s)\n", SDL_GetError());
    }
    return true;
}

} // namespace engine
