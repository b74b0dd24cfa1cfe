#pragma once
// Reads a JSON data file without letting a parser exception escape.
#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

namespace sky {

enum class JsonFileStatus { Ok, Missing, Unreadable, Malformed };

// Parses the file (comments allowed). On failure `error` is one line starting with `label`
// ("scenes/menu.json: malformed JSON at byte 17: ...").
JsonFileStatus readJsonFile(const std::filesystem::path& file, const std::string& label,
                            nlohmann::json& out, std::string& error);

}  // namespace sky
