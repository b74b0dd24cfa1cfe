/*
 * Turns command lines into JSON replies. A line is split into words, the command table picks the
 * form that fits them, and that form's handler runs on a session built from this driver's engine,
 * screenshot function and quit flag. The read loop checks for a quit request before it waits for
 * the next line.
 */
#include "app/driver.h"

#include <istream>
#include <ostream>

#include "app/driver/command_table.h"
#include "app/driver/replies.h"

namespace sky::app {

using nlohmann::json;

std::vector<std::string> splitCommand(const std::string& line) {
  std::vector<std::string> out;
  std::string cur;
  bool inQuotes = false;
  bool have = false;
  for (char c : line) {
    if (c == '"') {
      inQuotes = !inQuotes;
      // Quotes alone make a word, so "" arrives as an empty argument instead of vanishing.
      have = true;
    } else if ((c == ' ' || c == '\t' || c == '\r') && !inQuotes) {
      if (have) out.push_back(cur);
      cur.clear();
      have = false;
    } else {
      cur += c;
      have = true;
    }
  }
  if (have) out.push_back(cur);
  return out;
}

json Driver::handle(const std::string& line) {
  const CommandWords words = splitCommand(line);
  if (words.empty()) return replyError("empty command");
  const DriverCommand* command = findCommand(words);
  if (command == nullptr) {
    return knownCommand(words[0]) ? replyError(usageLine(words[0]))
                                  : replyError("unknown command '" + words[0] + "'");
  }
  DriverSession session{engine_, screenshot_, quit_};
  return command->handle(session, words);
}

json Driver::ask(const std::string& line) {
  if (!isQuestion(splitCommand(line))) return replyError("only questions are answered here");
  return handle(line);
}

int Driver::run(std::istream& in, std::ostream& out) {
  std::string line;
  while (!quit_ && !engine_.quitRequested() && std::getline(in, line)) {
    json reply;
    try {
      reply = handle(line);
    } catch (const std::exception& e) {
      // A throwing handler costs only its own command: the caller still gets a reply.
      reply = replyError(std::string("internal error: ") + e.what());
    }
    // Invalid UTF-8 is replaced, since dump would otherwise throw outside the try.
    out << reply.dump(-1, ' ', false, json::error_handler_t::replace) << '\n';
    out.flush();
  }
  return 0;
}

}  // namespace sky::app
