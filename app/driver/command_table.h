#pragma once
// Every command the automation driver knows, declared once: the driver dispatches through this
// table, and its help, the README's command table and the web page's set of questions are all
// made from it.
#include <cstddef>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/driver/session.h"

namespace sky::app {

enum class CommandKind {
  Question,  // only reads: the game and its save are as they were
  Action,    // what a player could do, through the input path or the game's own running
  BackDoor,  // reaches past the input path (tests and tools set a game up with these)
};

// "question", "action", "back door".
std::string_view commandKindName(CommandKind kind);

inline constexpr size_t kAnyArgCount = std::numeric_limits<size_t>::max();

// One form of a command. A name can have several forms told apart by their arguments
// ("pref KEY" asks, "pref KEY VALUE" writes), each with its own kind.
struct DriverCommand {
  std::string_view name;       // the first word of the line
  std::string_view usage;      // the form as the help writes it: "until PATH active|inactive [MAX_S]"
  CommandKind kind;
  std::string_view does;       // one line on what it does
  std::string_view replyAdds;  // the reply's fields besides "ok", comma-separated
  size_t minArgs = 0;          // the arguments this form takes, after the name
  size_t maxArgs = kAnyArgCount;
  std::string_view firstArg;   // set when the form is picked by its first argument ("ads calls")
  nlohmann::json (*handle)(DriverSession&, const CommandWords&) = nullptr;
};

// The table, in the order the help lists it.
const std::vector<DriverCommand>& driverCommands();

// The form the words ask for; null when the name is unknown or no form takes those arguments.
const DriverCommand* findCommand(const CommandWords& words);
// Whether any form has this name.
bool knownCommand(std::string_view name);
// "usage: ..." with every form of the name, for words that fit none of them.
std::string usageLine(std::string_view name);
// True when the words ask a question: the only lines the web page answers.
bool isQuestion(const CommandWords& words);

// The driver's help, one line per form: usage, kind, what it does and the reply's fields.
std::vector<std::string> driverHelpLines();
// The README's command table (Markdown), header included, one row per form.
std::string driverCommandMarkdown();

}  // namespace sky::app
