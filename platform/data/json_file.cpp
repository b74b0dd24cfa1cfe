/*
 * Loads a whole file into memory and parses it as JSON, turning file errors and parser exceptions
 * into a status and one labelled message.
 */
#include "platform/data/json_file.h"

#include <fstream>
#include <system_error>

namespace sky {

JsonFileStatus readJsonFile(const std::filesystem::path& file, const std::string& label,
                            nlohmann::json& out, std::string& error) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) {
    error = label + ": file not found";
    return JsonFileStatus::Missing;
  }
  const auto size = std::filesystem::file_size(file, ec);
  // Binary mode keeps the number of bytes read equal to the file size; line-end translation could
  // make the read below fall short and fail.
  std::ifstream in(file, std::ios::binary);
  std::string text(ec ? 0 : static_cast<size_t>(size), '\0');
  if (ec || !in || !in.read(text.data(), static_cast<std::streamsize>(text.size()))) {
    error = label + ": cannot read the file";
    return JsonFileStatus::Unreadable;
  }
  try {
    // The parser throws before the assignment happens, so malformed input leaves out as the caller
    // had it.
    out = nlohmann::json::parse(text, nullptr, true, /*ignore_comments=*/true);
  } catch (const nlohmann::json::parse_error& e) {
    // what() reads "[json.exception.parse_error.101] parse error at line 1, ...": keep the part
    // a person needs.
    std::string why = e.what();
    // Skips both the bracket and the space; without that marker the text is kept whole.
    if (const size_t cut = why.find("] "); cut != std::string::npos) why = why.substr(cut + 2);
    error = label + ": malformed JSON at byte " + std::to_string(e.byte) + ": " + why;
    return JsonFileStatus::Malformed;
  } catch (const std::exception& e) {
    error = label + ": malformed JSON: " + e.what();
    return JsonFileStatus::Malformed;
  }
  return JsonFileStatus::Ok;
}

}  // namespace sky
