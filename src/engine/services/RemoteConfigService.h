#pragma once
// The local remote-configuration service: a JSON object of key/value pairs read once from a file
// (remote-config.json in the data directory, or a file the program is given). A key it does not
// hold answers with the caller's default. A file that cannot be read or is not a JSON object, and
// a value of the wrong kind, are reported in one line on the error stream and answered with the
// default, so a bad file never stops a run. Main thread only.

#include <filesystem>
#include <iosfwd>
#include <set>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

class RemoteConfigService {
public:
    static constexpr const char* FILE_NAME = "remote-config.json";

    // No values: every key answers with its default. Reports go to standard error.
    RemoteConfigService();
    // `errors` must outlive the service.
    explicit RemoteConfigService(std::ostream& errors);

    // Reads `file`; a missing file gives no values and no report.
    [[nodiscard]] static RemoteConfigService FromFile(const std::filesystem::path& file,
                                                      std::ostream& errors);
    [[nodiscard]] static RemoteConfigService FromFile(const std::filesystem::path& file);
    // `source` names the text in reports.
    [[nodiscard]] static RemoteConfigService FromText(std::string_view text, std::string_view source,
                                                      std::ostream& errors);
    // The file of a data directory.
    [[nodiscard]] static std::filesystem::path PathIn(const std::filesystem::path& dataDir);

    [[nodiscard]] bool Has(std::string_view key) const;
    // A string value as it is; an object or array value as its JSON text.
    [[nodiscard]] std::string GetString(std::string_view key, std::string_view fallback) const;
    // true / false, or the strings "true" / "false".
    [[nodiscard]] bool GetBool(std::string_view key, bool fallback) const;
    // A whole number in the 32-bit range, or a string holding one.
    [[nodiscard]] int GetInt(std::string_view key, int fallback) const;

    // One line about the value of `key` to the error stream (for readers of the values that find
    // them malformed); the same line once only, however many readers find the same fault.
    void Warn(std::string_view key, std::string_view problem) const;

private:
    [[nodiscard]] const nlohmann::json* Find(std::string_view key) const;

    nlohmann::json _values = nlohmann::json::object();
    std::string _source = "remote config";
    std::ostream* _errors;
    mutable std::set<std::string> _warned; // the lines already written
};

} // namespace engine
