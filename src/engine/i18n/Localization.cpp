/*
 * Turns JSON term files into two in-memory tables, one for the chosen language and one for
 * English, and answers lookups from them in that order. Load starts from an empty object and fills
 * it through ReadTable, which turns a runtime error or a wrongly shaped file into one report line
 * and a false result, so Load can carry on with the tables it has. The locale functions reduce an
 * environment value to a code fit to be Load's language.
 */
#include "engine/i18n/Localization.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <ostream>
#include <sstream>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/data/FileReading.h"
#include "engine/data/JsonReading.h"

namespace engine {

Localization Localization::Load(const std::filesystem::path& folder, std::string_view language,
                                std::ostream& errors) {
    Localization localization;
    const auto fileOf = [&folder](std::string_view code) { return folder / (std::string(code) + ".json"); };
    if (!ReadTable(fileOf(FALLBACK_LANGUAGE), localization._fallback, errors,
                   "showing the terms' own names")) {
        // ReadTable adds terms as it goes, so a bad value halfway leaves the earlier ones behind;
        // clearing drops that partial table.
        localization._fallback.clear();
    }
    // English is already in the fallback table, so _terms stays empty and _language keeps its
    // default.
    if (language.empty() || language == FALLBACK_LANGUAGE) {
        return localization;
    }
    std::error_code ignored;
    if (!std::filesystem::exists(fileOf(language), ignored)) {
        errors << "localization: no term table for language \"" << language << "\"; using English\n";
        return localization;
    }
    // A local table takes the read, so a half-read file never reaches _terms, and _language
    // changes only together with a complete table.
    Table terms;
    if (ReadTable(fileOf(language), terms, errors, "using English")) {
        localization._terms = std::move(terms);
        localization._language = std::string(language);
    }
    return localization;
}

bool Localization::ReadTable(const std::filesystem::path& file, Table& table, std::ostream& errors,
                             std::string_view fallback) {
    nlohmann::json parsed;
    try {
        parsed = ParseJsonDocument(ReadRegularFile(file, MAX_DESIGNER_FILE_BYTES, "a designer file"),
                                   file.string());
    } catch (const std::runtime_error& e) {
        errors << "localization " << e.what() << "; " << fallback << "\n"; // names the file and the field
        return false;
    }
    if (!parsed.is_object()) {
        errors << "localization " << file.string() << ": not a JSON object of terms; " << fallback << "\n";
        return false;
    }
    for (const auto& [term, value] : parsed.items()) {
        if (!value.is_string()) {
            errors << "localization " << file.string() << ": the term \"" << term << "\" is not a text; "
                   << fallback << "\n";
            return false;
        }
        table.emplace(term, value.get<std::string>());
    }
    return true;
}

std::string Localization::LanguageFromLocale(std::string_view locale) {
    // For "pt-BR" end is 2 and the code is "pt"; with no separator end is npos and substr keeps
    // the whole text.
    const std::size_t end = locale.find_first_of("_-.@");
    std::string code(locale.substr(0, end));
    for (char& c : code) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    // Only a language code names a table: two or three letters (ISO 639). Anything else, a path
    // say, would pick the file the table is read from.
    const bool letters = std::all_of(code.begin(), code.end(), [](char c) { return c >= 'a' && c <= 'z'; });
    // all_of is true for empty text, so it is the length test that sends an empty locale to
    // English.
    if (code.size() < 2 || code.size() > 3 || !letters) {
        return FALLBACK_LANGUAGE;
    }
    return code;
}

std::string Localization::LanguageFromEnvironment() {
    const char* lang = std::getenv("LANG");
    // Building a string_view from a null pointer is undefined, so an unset LANG is passed on as
    // empty text.
    return LanguageFromLocale(lang != nullptr ? lang : "");
}

std::string Localization::Translate(std::string_view term) const {
    if (const auto it = _terms.find(term); it != _terms.end()) {
        return it->second;
    }
    if (const auto it = _fallback.find(term); it != _fallback.end()) {
        return it->second;
    }
    return std::string(term);
}

} // namespace engine
