// The driver's command table: every command's kind is right (a question changes neither the
// game nor its save), the web page serves the questions and nothing else, and the README's
// table and the driver's help are the table's own.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "ads/ads_manager.h"
#include "app/driver.h"
#include "app/driver/command_table.h"
#include "app/game_setup.h"
#include "platform/data/type_registry.h"
#include "platform/store/preference_store.h"
#include "tests/app/readme_block.h"
#include "tests/platform/store/temp_dir.h"

namespace sky::app {
namespace {

using nlohmann::json;

// The shortest line that picks this form: its name, then its first argument or a placeholder
// for each argument it needs.
CommandWords shortestLine(const DriverCommand& c) {
  // A form is picked by its name, its number of arguments and, where it has one, its fixed first
  // word, so "x" will do for any free argument. A form that needs two free arguments, such as pref
  // KEY VALUE, becomes "pref x x"; one whose single argument is fixed as calls becomes "ads
  // calls".
  CommandWords w{std::string(c.name)};
  for (size_t i = 0; i < c.minArgs; ++i) w.push_back(i == 0 && !c.firstArg.empty() ? std::string(c.firstArg) : "x");
  return w;
}

// A sorted set of usage texts, so comparisons don't depend on the order of the table.
std::set<std::string> usagesOfKind(CommandKind kind) {
  std::set<std::string> out;
  for (const DriverCommand& c : driverCommands()) {
    if (c.kind == kind) out.insert(std::string(c.usage));
  }
  return out;
}

TEST(DriverCommandTable, EveryFormIsReachedByItsOwnArguments) {
  std::set<std::string> usages;
  for (const DriverCommand& c : driverCommands()) {
    // The insert reports false for a text already in the set, which is how a repeated usage shows
    // up.
    EXPECT_TRUE(usages.insert(std::string(c.usage)).second) << "twice: " << c.usage;
    EXPECT_EQ(c.usage.substr(0, c.name.size()), c.name);
    EXPECT_NE(c.handle, nullptr) << c.usage;
    EXPECT_FALSE(c.does.empty()) << c.usage;
    // Compares addresses: the lookup must return this very entry. Another form that also accepts
    // the line and is found first would make this one unreachable.
    EXPECT_EQ(findCommand(shortestLine(c)), &c) << c.usage << " is shadowed by another form";
  }
}

TEST(DriverCommandTable, QuestionsActionsAndBackDoorsAreTheOnesTheyClaim) {
  // Written out by hand so that a command changing its kind fails here. One name can stand in both
  // lists: pref with a key alone is a question, with a value it is a back door.
  EXPECT_EQ(usagesOfKind(CommandKind::Question),
            (std::set<std::string>{"state", "ui", "get PATH", "field PATH COMPONENT NAME", "find NAME", "find-tag TAG",
                                   "with COMPONENT", "children PATH", "pref KEY", "ads calls", "log", "help"}));
  EXPECT_EQ(usagesOfKind(CommandKind::BackDoor),
            (std::set<std::string>{"load N", "call PATH COMPONENT METHOD [ARG]", "pref KEY VALUE",
                                   "ads NETWORK FORMAT fill|fail|silent"}));
}

// What the web page answers is decided by isQuestion: exactly the question forms.
TEST(DriverCommandTable, TheWebServesTheQuestionsAndNothingElse) {
  std::set<std::string> served;
  for (const DriverCommand& c : driverCommands()) {
    EXPECT_EQ(isQuestion(shortestLine(c)), c.kind == CommandKind::Question) << c.usage;
    if (isQuestion(shortestLine(c))) served.insert(std::string(c.usage));
  }
  EXPECT_EQ(served, usagesOfKind(CommandKind::Question));
  // Lines with real arguments, besides the placeholder lines above.
  for (const CommandWords& w : std::vector<CommandWords>{
           {"field", "A", "B", "C"}, {"with", "Camera"}, {"ads", "calls"}, {"pref", "cash"}, {"get", "\"A B\""}})
    EXPECT_TRUE(isQuestion(w)) << w[0];
  // The number of arguments matters as much as the name: "pref cash" is a question, but "pref"
  // fits no form and "pref cash 5" writes. Unknown names and an empty line also have to come out
  // as not a question.
  for (const CommandWords& w : std::vector<CommandWords>{{"pref", "cash", "5"},
                                                         {"pref"},
                                                         {"ads", "calls", "x"},
                                                         {"ads", "calls", "banner", "fill"},
                                                         {"load", "0"},
                                                         {"call", "A", "B", "C"},
                                                         {"tap", "A"},
                                                         {"bogus"},
                                                         {}})
    EXPECT_FALSE(isQuestion(w)) << (w.empty() ? "(empty)" : w[0]);
}

// The rows of the table under "## The automation driver".
std::string readmeDriverTable() {
  // A row is any line beginning with a bar, so the table's header and rule lines are compared as
  // well.
  return test::readmeBlock("## The automation driver", [](const std::string& l) { return l.rfind('|', 0) == 0; });
}

TEST(DriverCommandTable, TheReadmeListsTheCommandsAsTheTableDoes) {
  const std::string readme = readmeDriverTable();
  ASSERT_FALSE(readme.empty()) << "no table under '## The automation driver' in README.md";
  EXPECT_EQ(readme, driverCommandMarkdown()) << "README.md's driver table differs from the driver's command table; "
                                                "the table as it should stand:\n"
                                             << driverCommandMarkdown();
}

TEST(DriverCommandTable, TheHelpHasALinePerFormWithItsKind) {
  const auto lines = driverHelpLines();
  const auto& table = driverCommands();
  // The loop pairs line i with entry i, so the help must keep the table's order and have one line
  // for each form.
  ASSERT_EQ(lines.size(), table.size());
  for (size_t i = 0; i < lines.size(); ++i) {
    // The space after the usage makes sure the whole usage was matched: "pref KEY " is not found
    // at the start of a line for "pref KEY VALUE".
    EXPECT_EQ(lines[i].rfind(std::string(table[i].usage) + " ", 0), 0u) << lines[i];
    EXPECT_NE(lines[i].find(" " + std::string(commandKindName(table[i].kind)) + " "), std::string::npos) << lines[i];
  }
}

// The driver on the driver fixture scene, built as the binary builds it.
struct DrivenGame {
  // Declared first and so destroyed last: the directory outlives the game whose save file lies in
  // it.
  test::TempDir save;
  Game game;
  std::unique_ptr<Driver> driver;

  DrivenGame() {
    AdsManager::resetProcessState();
    Options o;
    o.headless = true;
    o.drive = true;
    // Saves go to the temporary directory, so each test starts without a saved key and leaves the
    // player's own save alone.
    o.saveDir = save.path().string();
    std::string error;
    const bool ok = buildGame(o, std::string(SKYBUS_SOURCE_DIR) + "/tests/fixtures/driver", game, error);
    EXPECT_TRUE(ok) << error;
    // Stays null when the build fails. A constructor can't use ASSERT, so each test checks the
    // driver before its first command.
    if (ok) driver = std::make_unique<Driver>(*game.engine);
  }
  // The driver was built on a reference to the engine, so it goes first. The ads manager's static
  // state is cleared once the engine is gone.
  ~DrivenGame() {
    driver.reset();
    game.engine.reset();
    AdsManager::resetProcessState();
  }

  // For lines that must succeed. A refusal is recorded as a failure together with the whole reply,
  // which is still returned to the caller.
  json run(const std::string& line) {
    const json r = driver->handle(line);
    EXPECT_TRUE(r["ok"].get<bool>()) << line << ": " << r.dump();
    return r;
  }
};

// A file that can't be opened gives an empty string, so a save that doesn't exist yet compares as
// empty.
std::string fileBytes(const std::filesystem::path& p) {
  std::ifstream f(p, std::ios::binary);
  std::ostringstream s;
  s << f.rdbuf();
  return s.str();
}

// Everything a command could change: the clock, every object with its transform and every
// registered field of its components, the store and the save file on disk.
std::string gameState(Game& g) {
  Engine& e = *g.engine;
  // The dirty flag and the count of disk writes catch a command that stores or saves the same
  // value again, which the values and the file's bytes alone would not show.
  json s{{"scene", e.currentSceneIndex()},
         {"frame", e.time().frameCount()},
         {"time", e.time().time()},
         {"unscaled", e.time().unscaledTime()},
         {"timeScale", e.time().timeScale()},
         {"store", g.store->all()},
         {"storeDirty", g.store->dirty()},
         {"diskWrites", g.store->diskWrites()},
         {"saveFile", fileBytes(g.store->file())}};
  json objects = json::array();
  for (SceneObject* o : e.scene().allObjects()) {
    json obj{{"path", e.scene().pathOf(o)},
             {"tag", o->tag()},
             {"active", o->active()},
             {"position", {o->position().x, o->position().y, o->position().z}},
             {"rotation", {o->eulerAngles().x, o->eulerAngles().y, o->eulerAngles().z}},
             {"scale", {o->localScale().x, o->localScale().y, o->localScale().z}}};
    for (const auto& c : o->components()) {
      json comp{{"type", c->typeName()}, {"enabled", c->enabled()}};
      // A component whose type is not in the registry adds only its type name and enabled flag;
      // changes to its fields are not seen here.
      if (const TypeInfo* info = TypeRegistry::global().find(c->typeName())) {
        // Despite its name, write takes the field's value out of the component and returns it for
        // the JSON.
        for (const FieldInfo& f : info->fields) comp[f.name] = f.write(*c);
      }
      obj["components"].push_back(comp);
    }
    objects.push_back(obj);
  }
  s["objects"] = objects;
  return s.dump();  // compared as text: a NaN field equals itself there
}

// A line for every question that finds something on the fixture scene.
const std::vector<std::string> kQuestionLines{
    "state", "ui", "get HUD/Lever", "field World/Lights ChowkSignalManager greenLightDelay", "find Crate",
    "find-tag crate", "with Slider", "children HUD", "pref cash", "ads calls", "log", "help"};

TEST(DriverCommandTable, EveryQuestionLeavesTheGameAndItsSaveAsTheyWere) {
  DrivenGame g;
  ASSERT_TRUE(g.driver);
  // A game that has run, holds a saved key on disk and has a dialog open.
  g.run("frames 2");
  g.run("pref cash 120");
  g.run("tap HUD/Open");
  g.run("frames 2");
  // The frames run after the pref command have put the key on disk. With an empty file the
  // comparison of saved bytes below would prove little.
  ASSERT_FALSE(fileBytes(g.game.store->file()).empty());

  // Holds table entries, not lines, so two lines that reach the same form count once.
  std::set<const DriverCommand*> asked;
  for (const std::string& line : kQuestionLines) {
    const DriverCommand* c = findCommand(splitCommand(line));
    ASSERT_NE(c, nullptr) << line;
    EXPECT_EQ(c->kind, CommandKind::Question) << line;
    asked.insert(c);
    // Taken again before every line, so a change is blamed on the question that caused it.
    const std::string before = gameState(g.game);
    const json reply = g.run(line);
    // Every reply carries "ok", so more than one member means that the question really found
    // something.
    EXPECT_GT(reply.size(), 1u) << line << " answered nothing: " << reply.dump();
    EXPECT_EQ(gameState(g.game), before) << line << " changed the game";
  }
  // A question added to the table without a line in the list above makes the two counts differ.
  EXPECT_EQ(asked.size(), usagesOfKind(CommandKind::Question).size()) << "a question has no line here";

  // The comparison sees what actions and back doors change.
  for (const char* line : {"frames 1", "slider HUD/Lever 0.5", "pref cash 7", "load 1"}) {
    // Shows that the equal texts above mean something. The four lines touch the clock, an object's
    // component, the store and the scene. The load comes last because the slider belongs to the
    // scene it replaces.
    const std::string before = gameState(g.game);
    g.run(line);
    EXPECT_NE(gameState(g.game), before) << line;
  }
}

TEST(DriverCommandTable, AskAnswersQuestionsAndRunsNothingElse) {
  DrivenGame g;
  ASSERT_TRUE(g.driver);
  // Uses the fixture's own value, so the answer must have been read from the component.
  EXPECT_EQ(g.driver->ask("field World/Lights ChowkSignalManager greenLightDelay")["value"], 1.5);
  EXPECT_EQ(g.driver->ask("with ChowkSignalManager")["paths"], json::array({"World/Lights"}));
  const std::string before = gameState(g.game);
  // All of these get the same refusal, even the empty line, for which handle has a message of its
  // own. Several would succeed through handle, so it is ask that turns them away.
  for (const char* line : {"pref cash 5", "tap HUD/Open", "load 1", "frames 3", "key W down", "quit", ""}) {
    const json r = g.driver->ask(line);
    EXPECT_EQ(r, (json{{"ok", false}, {"error", "only questions are answered here"}})) << line;
  }
  // One frame gives anything a refused line might have queued, such as a scene load, the chance to
  // take effect before the checks.
  g.game.engine->runFrames(1);
  EXPECT_FALSE(g.driver->quitRequested());
  // The checks from here on match the refused lines: quit, the pref value, the tap that opens the
  // dialog and the scene load.
  EXPECT_FALSE(g.game.store->hasKey("cash"));
  EXPECT_EQ(g.driver->handle("get HUD/Dialog")["activeInTree"], false);
  EXPECT_EQ(g.driver->handle("state")["scene"], 0);
}

TEST(DriverCommandTable, WordsThatFitNoFormGetTheNamesUsages) {
  DrivenGame g;
  ASSERT_TRUE(g.driver);
  // When a name is known but its arguments fit no form, the error joins the usages of all forms
  // with that name by ", or ". Both "ads x" and "ads calls x" therefore get the same text. A line
  // of spaces splits into no words and is reported as empty, not as unknown.
  const std::pair<const char*, const char*> cases[] = {
      {"pref", "usage: pref KEY, or pref KEY VALUE"},
      {"ads x", "usage: ads NETWORK FORMAT fill|fail|silent, or ads calls"},
      {"ads calls x", "usage: ads NETWORK FORMAT fill|fail|silent, or ads calls"},
      {"screenshot", "usage: screenshot FILE"},
      {"until HUD/Dialog", "usage: until PATH active|inactive [MAX_S]"},
      {"bogus 1", "unknown command 'bogus'"},
      {"   ", "empty command"},
  };
  // The whole reply is compared, so a refusal may carry nothing beyond "ok" and "error".
  for (const auto& [line, error] : cases) EXPECT_EQ(g.driver->handle(line), (json{{"ok", false}, {"error", error}})) << line;
}

}  // namespace
}  // namespace sky::app
