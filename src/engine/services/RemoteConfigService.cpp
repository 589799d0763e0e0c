/*
 * Turns a JSON object into typed settings with a caller-supplied default for each lookup. FromFile
 * handles a missing or unreadable file itself and passes the rest to FromText, which keeps the
 * parsed object only when it really is one. The getters look the key up through Find, convert what
 * they can, and otherwise send a report through Warn and return the fallback. A missing key
 * returns the fallback without a report.
 */
#include "engine/services/RemoteConfigService.h"

#include <charconv>
#include <fstream>
#include <iostream>
#include <limits>
#include <sstream>

#include "engine/data/FileReading.h"

namespace engine {

namespace {

// Succeeds only when the digits fill the whole text: "12" gives 12, while "12px" stops early and
// fails. Empty text, a leading space or plus sign, and a number too big for int fail too. After a
// failure `out` may still have been written, so use it only on true.
bool ParseWholeInt(std::string_view text, int& out) {
    const char* first = text.data();
    const char* last = text.data() + text.size();
    const auto [end, error] = std::from_chars(first, last, out);
    return error == std::errc() && end == last && first != last;
}

} // namespace

RemoteConfigService::RemoteConfigService() : _errors(&std::cerr) {}

RemoteConfigService::RemoteConfigService(std::ostream& errors) : _errors(&errors) {}

RemoteConfigService RemoteConfigService::FromFile(const std::filesystem::path& file) {
    return FromFile(file, std::cerr);
}

RemoteConfigService RemoteConfigService::FromFile(const std::filesystem::path& file, std::ostream& errors) {
    std::error_code ignored;
    // symlink_status looks at the link itself, so a dangling link counts as present and goes on to
    // the reader instead of passing for a missing file.
    if (!std::filesystem::exists(std::filesystem::symlink_status(file, ignored))) {
        return RemoteConfigService(errors);
    }
    std::string text;
    try {
        text = ReadRegularFile(file, MAX_REMOTE_CONFIG_BYTES, "a remote-config file");
    } catch (const std::runtime_error& e) {
        RemoteConfigService none(errors);
        errors << "remote config " << e.what() << "; using the built-in values\n";
        return none;
    }
    return FromText(text, file.string(), errors);
}

RemoteConfigService RemoteConfigService::FromText(std::string_view text, std::string_view source,
                                                  std::ostream& errors) {
    RemoteConfigService service(errors);
    service._source = "remote config " + std::string(source);
    // The last argument turns exceptions off: bad syntax comes back as a discarded value, which
    // the next check catches.
    nlohmann::json parsed = nlohmann::json::parse(text, nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object()) {
        errors << service._source << ": not a JSON object; using the built-in values\n";
        return service;
    }
    service._values = std::move(parsed);
    return service;
}

std::filesystem::path RemoteConfigService::PathIn(const std::filesystem::path& dataDir) {
    return dataDir / FILE_NAME;
}

// The pointer refers into _values, so it must not outlive this service.
const nlohmann::json* RemoteConfigService::Find(std::string_view key) const {
    const auto it = _values.find(key);
    return it == _values.end() ? nullptr : &*it;
}

bool RemoteConfigService::Has(std::string_view key) const {
    return Find(key) != nullptr;
}

std::string RemoteConfigService::GetString(std::string_view key, std::string_view fallback) const {
    const nlohmann::json* value = Find(key);
    if (value == nullptr) {
        return std::string(fallback);
    }
    if (value->is_string()) {
        return value->get<std::string>();
    }
    if (value->is_object() || value->is_array()) {
        return value->dump();
    }
    Warn(key, "is not a text");
    return std::string(fallback);
}

bool RemoteConfigService::GetBool(std::string_view key, bool fallback) const {
    const nlohmann::json* value = Find(key);
    if (value == nullptr) {
        return fallback;
    }
    if (value->is_boolean()) {
        return value->get<bool>();
    }
    if (value->is_string()) {
        const auto& text = value->get_ref<const std::string&>();
        if (text == "true" || text == "false") {
            return text == "true";
        }
    }
    Warn(key, "is not true or false");
    return fallback;
}

int RemoteConfigService::GetInt(std::string_view key, int fallback) const {
    const nlohmann::json* value = Find(key);
    if (value == nullptr) {
        return fallback;
    }
    // Unsigned is tested first because is_number_integer is true for unsigned values as well. Read
    // as long long, 18446744073709551615 would turn into -1 and pass the range check below; here
    // it exceeds 2147483647 and ends in the warning. A fraction such as 2.5 matches no branch and
    // ends there too.
    if (value->is_number_unsigned()) {
        if (value->get<unsigned long long>() <=
            static_cast<unsigned long long>(std::numeric_limits<int>::max())) {
            return value->get<int>();
        }
    } else if (value->is_number_integer()) {
        const auto number = value->get<long long>();
        if (number >= std::numeric_limits<int>::min() && number <= std::numeric_limits<int>::max()) {
            return static_cast<int>(number);
        }
    } else if (value->is_string()) {
        int number = 0;
        if (ParseWholeInt(value->get_ref<const std::string&>(), number)) {
            return number;
        }
    }
    Warn(key, "is not a whole number");
    return fallback;
}

void RemoteConfigService::Warn(std::string_view key, std::string_view problem) const {
    // The values never change while the service lives (one start), so every reader of a bad value
    // (one per level) would repeat the same line.
    std::string line =
        _source + ": \"" + std::string(key) + "\" " + std::string(problem) + "; using its default\n";
    // insert reports true only for a line not seen before. The key and the problem are both part
    // of the line, so two different problems with one key are each written once.
    if (_warned.insert(line).second) {
        *_errors << line;
    }
}

} // namespace engine
