/*
 * Holds the list of command forms and answers everything that is derived from it. Each form's name
 * and least argument count are worked out from its usage text, so the help and the dispatch rules
 * can't drift apart on those. Lookup walks the table in order and takes the first form whose name,
 * argument count and, where set, first argument fit. The question check, the usage errors, the
 * help lines and the Markdown table all read the same entries, so a new command needs one new
 * entry and its handler.
 */
#include "app/driver/command_table.h"

#include <algorithm>

#include "app/driver/actions.h"
#include "app/driver/back_doors.h"
#include "app/driver/questions.h"

namespace sky::app {

namespace {

using Handler = nlohmann::json (*)(DriverSession&, const CommandWords&);

// Splits at spaces and skips empty pieces, so no returned word is ever empty; callers rely on that
// when they look at a word's first or last character. The views point into the text passed in,
// which has to outlive them.
std::vector<std::string_view> usageWords(std::string_view usage) {
  std::vector<std::string_view> out;
  size_t at = 0;
  while (at < usage.size()) {
    // After the last word find gives npos, which min cuts down to the text's length. The step past
    // it then ends the loop.
    const size_t end = std::min(usage.find(' ', at), usage.size());
    if (end > at) out.push_back(usage.substr(at, end - at));
    at = end + 1;
  }
  return out;
}

// One form: its name is the usage's first word, and it needs the usage's words that are not
// in brackets ("until PATH active|inactive [MAX_S]" needs two).
DriverCommand form(std::string_view usage, CommandKind kind, Handler handle, std::string_view does,
                   std::string_view replyAdds, size_t maxArgs = kAnyArgCount, std::string_view firstArg = {}) {
  const auto words = usageWords(usage);
  DriverCommand c;
  // The usage must hold at least one word, and its text must live as long as the table, because
  // only views of it are stored. String literals meet both.
  c.name = words.front();
  c.usage = usage;
  c.kind = kind;
  c.does = does;
  c.replyAdds = replyAdds;
  // For "call PATH COMPONENT METHOD [ARG]" four words follow the name and one starts with a
  // bracket, so minArgs is 3. For "quit" it is 0. Handlers count on this number when they index
  // their words.
  c.minArgs = static_cast<size_t>(
      std::count_if(words.begin() + 1, words.end(), [](std::string_view w) { return w.front() != '['; }));
  // Without an explicit limit, surplus words are accepted and left to the handler: "quit now"
  // still quits.
  c.maxArgs = maxArgs;
  c.firstArg = firstArg;
  c.handle = handle;
  return c;
}

constexpr CommandKind kQuestion = CommandKind::Question;
constexpr CommandKind kAction = CommandKind::Action;
constexpr CommandKind kBackDoor = CommandKind::BackDoor;

// Forms that share a name must not both fit the same words, or the earlier one would hide the
// later. "pref KEY" is therefore capped at one argument, so that "pref KEY VALUE" reaches the
// writing form. "ads calls" has too few arguments for the three-argument ads form and so goes on
// to its own.
std::vector<DriverCommand> makeTable() {
  namespace q = questions;
  namespace a = actions;
  namespace b = back_doors;
  return {
      form("load N", kBackDoor, b::load, "loads the scene with build index N at once", "scene"),
      form("frames N", kAction, a::frames, "runs N frames", "frame"),
      form("seconds S", kAction, a::seconds, "runs frames until S seconds of unscaled time have passed", "time"),
      form("until PATH active|inactive [MAX_S]", kAction, a::until,
           "runs frames until the object at PATH is active (or inactive) in the tree, for at most MAX_S "
           "seconds of unscaled time (default 60)",
           "met"),
      form("state", kQuestion, q::state, "the scene's build index, the time scale, the frame and the game time",
           "scene, timeScale, frame, time"),
      form("quit", kAction, a::quit, "ends the run", ""),
      form("tap PATH", kAction, a::tap, "the pointer pressed and released at the centre of a UI object, hit-tested",
           "hit"),
      form("down PATH", kAction, a::down, "the pointer pressed at the centre of a UI object, hit-tested", "hit"),
      form("up PATH", kAction, a::up, "the pointer released at the centre of a UI object, hit-tested", "hit"),
      form("key K down|up|tap", kAction, a::key, "holds, releases or taps key K", ""),
      form("back", kAction, a::back, "taps the back key (Escape)", ""),
      form("axis NAME V", kAction, a::axis, "holds the input axis NAME at V", ""),
      form("slider PATH V", kAction, a::slider, "moves the slider at PATH to V, when it takes input", "value"),
      form("ui", kQuestion, q::uiItems,
           "the interactable UI objects, top first, each with its path, text, rect, bindings and whether a "
           "touch reaches it",
           "items"),
      form("ads NETWORK FORMAT fill|fail|silent", kBackDoor, b::setAdOutcome,
           "what the next loads of that ad network and format do", "", 3),
      form("ads calls", kQuestion, q::adsCalls, "the calls the ad networks received since the previous ads calls",
           "calls", 1, "calls"),
      form("get PATH", kQuestion, q::getObject,
           "the object's name, tag, activity and transform, and the text, fill or value of its label, image "
           "or slider",
           "name, tag, active, activeInTree, position, rotation, scale, text, fill, value"),
      form("field PATH COMPONENT NAME", kQuestion, q::fieldValue, "a component's field as scene data writes it",
           "value"),
      form("call PATH COMPONENT METHOD [ARG]", kBackDoor, b::call, "calls a component's bindable method", ""),
      form("find NAME", kQuestion, q::findByName, "the active objects with that name", "paths"),
      form("find-tag TAG", kQuestion, q::findByTag, "the active objects with that tag", "paths"),
      form("with COMPONENT", kQuestion, q::findWithComponent, "the active objects with that component", "paths"),
      form("children PATH", kQuestion, q::children, "the children of the object at PATH", "paths"),
      form("pref KEY", kQuestion, q::prefValue, "a saved value (0 when the key is missing)", "value, exists", 1),
      form("pref KEY VALUE", kBackDoor, b::setPref, "writes a saved value (a 32-bit integer)", "value, exists"),
      form("log", kQuestion, q::logLines, "the log lines written since the previous log", "lines"),
      form("screenshot FILE", kAction, a::screenshot,
           "a PNG of the frame as it stands, drawn in a hidden window at the UI's size", "file"),
      form("help", kQuestion, q::help, "this list, one line per command", "lines"),
  };
}

bool takes(const DriverCommand& c, const CommandWords& words) {
  // The words must include the name: on an empty list this subtraction would wrap around. The
  // lookup returns before calling here in that case.
  const size_t args = words.size() - 1;
  if (args < c.minArgs || args > c.maxArgs) return false;
  // Reading words[1] is within bounds because a form with a first argument also has it in its
  // usage, so minArgs is at least 1.
  return c.firstArg.empty() || words[1] == c.firstArg;
}

// Markdown's table cells end at '|': written as "\|" inside them.
std::string cell(std::string_view text) {
  std::string out;
  for (char ch : text) {
    // The usage "key K down|up|tap" would otherwise be cut into three cells and push the rest of
    // its row out of line.
    if (ch == '|') out += '\\';
    out += ch;
  }
  return out;
}

// "a, b" as "`a`, `b`".
std::string fieldList(std::string_view fields) {
  std::string out;
  for (std::string_view f : usageWords(fields)) {
    // Words are never empty, so back() is valid. An empty field list gives an empty string, and so
    // an empty table cell.
    if (f.back() == ',') f.remove_suffix(1);
    out += (out.empty() ? "`" : ", `") + std::string(f) + "`";
  }
  return out;
}

}  // namespace

std::string_view commandKindName(CommandKind kind) {
  switch (kind) {
    case CommandKind::Question: return "question";
    case CommandKind::Action: return "action";
    case CommandKind::BackDoor: return "back door";
  }
  // Reached only by a value outside the enum.
  return "?";
}

const std::vector<DriverCommand>& driverCommands() {
  // Built on the first call and never changed afterwards, so pointers to its entries stay valid
  // while the program runs.
  static const std::vector<DriverCommand> table = makeTable();
  return table;
}

const DriverCommand* findCommand(const CommandWords& words) {
  if (words.empty()) return nullptr;
  for (const DriverCommand& c : driverCommands()) {
    // A matching name alone is not enough: the search goes on to the next form of that name when
    // the arguments don't fit.
    if (c.name == words[0] && takes(c, words)) return &c;
  }
  return nullptr;
}

bool knownCommand(std::string_view name) {
  const auto& t = driverCommands();
  return std::any_of(t.begin(), t.end(), [&](const DriverCommand& c) { return c.name == name; });
}

std::string usageLine(std::string_view name) {
  std::string forms;
  for (const DriverCommand& c : driverCommands()) {
    // For pref this gives "usage: pref KEY, or pref KEY VALUE". An unknown name would leave
    // nothing after the colon, so the driver checks the name first.
    if (c.name == name) forms += (forms.empty() ? "" : ", or ") + std::string(c.usage);
  }
  return "usage: " + forms;
}

bool isQuestion(const CommandWords& words) {
  // The kind belongs to the form, not the name: "pref KEY" is a question and "pref KEY VALUE" is
  // not. Words that fit no form are not a question either.
  const DriverCommand* c = findCommand(words);
  return c != nullptr && c->kind == CommandKind::Question;
}

std::vector<std::string> driverHelpLines() {
  constexpr size_t kUsageColumn = 38;
  constexpr size_t kKindColumn = 11;
  std::vector<std::string> lines;
  for (const DriverCommand& c : driverCommands()) {
    std::string line(c.usage);
    // Pads the usage to 38 characters so the kinds line up. The max keeps resize from cutting off
    // a longer usage and leaves at least one space after it.
    line.resize(std::max(kUsageColumn, line.size() + 1), ' ');
    line += commandKindName(c.kind);
    // The same again for the kind: "quit" is padded to 38, "action" brings the line to 44, and it
    // is filled up to 49 before the description.
    line.resize(std::max(kUsageColumn + kKindColumn, line.size() + 1), ' ');
    line += c.does;
    if (!c.replyAdds.empty()) line += "; adds " + std::string(c.replyAdds);
    lines.push_back(line);
  }
  return lines;
}

std::string driverCommandMarkdown() {
  std::string out = "| command | kind | what it does | reply adds |\n|---|---|---|---|\n";
  for (const DriverCommand& c : driverCommands()) {
    out += "| `" + cell(c.usage) + "` | " + std::string(commandKindName(c.kind)) + " | " + cell(c.does) + " | " +
           fieldList(c.replyAdds) + " |\n";
  }
  return out;
}

}  // namespace sky::app
