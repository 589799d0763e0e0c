#pragma once
// Term tables: one JSON object of term -> text per language, in files named <language>.json
// (assets/i18n/en.json, tr.json, ...). A term is looked up in the chosen language, then in English,
// and shows as itself when neither table has it. A language without a table, and a table file
// that cannot be read, are reported in one line on the error stream and English is used.

#include <filesystem>
#include <iosfwd>
#include <map>
#include <string>
#include <string_view>

namespace engine {

class Localization {
public:
    static constexpr const char* FALLBACK_LANGUAGE = "en";
    static constexpr const char* DEFAULT_FOLDER = "i18n"; // under the assets folder

    // No tables: every term shows as itself.
    Localization() = default;

    // Reads English and `language` from `folder`.
    [[nodiscard]] static Localization Load(const std::filesystem::path& folder, std::string_view language,
                                           std::ostream& errors);
    // The language code of a LANG value: "tr_TR.UTF-8" and "tr" give "tr"; an empty, "C" or
    // "POSIX" value, and anything whose code is not two or three letters (a path), gives English.
    [[nodiscard]] static std::string LanguageFromLocale(std::string_view locale);
    // The same for the LANG variable of this process's environment.
    [[nodiscard]] static std::string LanguageFromEnvironment();

    // The language whose table is in use ("en" when the chosen one had none).
    [[nodiscard]] const std::string& GetLanguage() const { return _language; }
    [[nodiscard]] std::string Translate(std::string_view term) const;

private:
    using Table = std::map<std::string, std::string, std::less<>>;

    // False (and one line on `errors`, ending with `fallback`) when the file is missing or not an
    // object of texts.
    static bool ReadTable(const std::filesystem::path& file, Table& table, std::ostream& errors,
                          std::string_view fallback);

    std::string _language = FALLBACK_LANGUAGE;
    Table _terms;
    Table _fallback;
};

} // namespace engine
