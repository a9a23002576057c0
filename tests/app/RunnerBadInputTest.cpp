// The runner on damaged and hostile input: a clear error, exit 1 with the error repeated
// on standard error, never a crash; the data check (--frames 0) fails on damaged stored
// actions; bad arguments exit 2.

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "tests/app/RunnerProcess.h"

namespace {

namespace fs = std::filesystem;

// The code stays -1 when the command could not be started or did not end by a normal exit, so a
// comparison with 0, 1 or 2 fails in that case. The two streams are kept apart because the tests
// check which of them a message reaches.
struct Outcome {
  int code = -1;
  std::string out;
  std::string err;
};

// Binary mode keeps the bytes as they were written. A file that cannot be opened gives an empty
// string, not an error, so a caller notices it only through its later checks.
std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Each test works in a temporary folder of its own: SetUp makes it, File fills it, Runner starts
// the program and keeps its standard error there, and TearDown removes it.
class RunnerBadInputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A skip inside SetUp also keeps the test body from running, so the tests themselves need no
    // such check.
    if (ludomat::testing::RunnerPath().empty()) GTEST_SKIP() << "the runner program was not found";
    // The process id keeps test programs that run at the same time out of each other's folder.
    // Tests of one process share the name, which works because they run one after another and each
    // removes the folder at its end.
    folder_ = fs::temp_directory_path() / ("ludomat_bad_input_" + std::to_string(::getpid()));
    // This makes the outer folder as well. The resources folder has to exist before a test writes
    // into it, since opening an output file creates no folders.
    fs::create_directories(folder_ / "resources");
  }
  void TearDown() override {
    // With an error code these calls do not throw, so a path that does not exist cannot turn the
    // cleanup into a test failure.
    std::error_code ec;
    fs::permissions(folder_ / "locked", fs::perms::owner_all, ec);
    fs::remove_all(folder_, ec);
  }

  // The name may lead into a subfolder that already exists, and an older file of that name is
  // replaced. The stream is a temporary, closed at the end of its statement, so the text is
  // written out before the caller hands the path to the runner.
  fs::path File(const std::string& name, const std::string& text) {
    const fs::path path = folder_ / name;
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }

  // The runner with its standard output and standard error apart.
  Outcome Runner(const std::string& arguments) {
    // popen gives a pipe for standard output alone, so standard error goes through a file, which
    // each run overwrites.
    const fs::path err = folder_ / "stderr.txt";
    // The arguments go into the shell command as they are, so callers must quote the paths in
    // them.
    const std::string command =
        "\"" + ludomat::testing::RunnerPath() + "\" " + arguments + " 2>\"" + err.string() + "\"";
    Outcome run;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return run;
    char buffer[4096];
    std::size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) run.out.append(buffer, n);
    // The output is read to its end before this call, otherwise a runner with much to print could
    // block on a full pipe. pclose waits for the command to end, so the error file is complete
    // when it is read below.
    const int status = pclose(pipe);
    // Only a normal exit has an exit code. A shell that reports a program killed by a signal does
    // so as 128 plus the signal's number, 139 for signal 11, so a crash does not pass for the
    // expected 1 or 2 either way.
    run.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.err = ReadAll(err);
    return run;
  }

  static std::string Quoted(const fs::path& path) { return "\"" + path.string() + "\""; }

  fs::path folder_;
};

TEST_F(RunnerBadInputTest, HostileScenesFailWithTheirErrorOnStandardError) {
  struct Case {
    const char* what;
    std::string text;
    const char* expected;
  };
  // The brackets balance, 5000 opened and 5000 closed, so the nesting depth is what the runner has
  // to refuse, not broken syntax.
  const std::string deep = std::string(5000, '[') + std::string(5000, ']');
  const Case cases[] = {
      {"deep nesting", R"({"objects": [{"name": "A", "components": [{"$type": "UnityEngine.BoxCollider", "x": )" + deep +
                           "}]}]}",
       "objects[0].components[0].x[0]"},
      {"number overflow", "{\"objects\": [\n{\"position\": [1e309, 0, 0]}]}", "line 2, column"},
      {"prefab naming itself",
       R"({"objects": [{"name": "A", "components": [{"$type": "Ludomat.LudomatFSM", "fsmTemplate": {"$asset": "p"}}]}]})",
       "p.prefab.json -> p.prefab.json"},
      {"asset path with NUL",
       R"({"objects": [{"name": "A", "components": [{"$type": "Ludomat.LudomatFSM", "fsmTemplate": {"$asset": "p\u0000"}}]}]})",
       "control characters"},
  };
  // The prefab's own machine asks for the asset "p" again, which closes the circle. The commands
  // name no resources folder, so the runner has to find this one from the scene's place. A path
  // cut short at its NUL would also end up here and report the circle instead of the control
  // character.
  File("resources/p.prefab.json", R"({"objects": [{"name": "p", "components": [
    {"$type": "Ludomat.LudomatFSM", "fsmTemplate": {"$asset": "p"}}]}]})");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path scene = File("bad.scene.json", c.text);
    const Outcome run = Runner("run " + Quoted(scene) + " --frames 0");
    EXPECT_EQ(run.code, 1) << run.out << run.err;
    EXPECT_NE(run.err.find("bad.scene.json"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find(c.expected), std::string::npos) << run.err;
    // The message must stay short even for the deep scene: a place spelled out through all 5000
    // levels, at three characters for each "[0]", would alone take 15000 characters.
    EXPECT_LT(run.err.size(), 2000u);
  }
}

TEST_F(RunnerBadInputTest, TheDataCheckFailsOnDamagedStoredActionsNamingEachPlace) {
  const fs::path saved = folder_ / "saved.scene.json";
  const std::string source = ludomat::testing::SourcePath("examples/ping_pong.scene.json");
  // Saving gives a file with the stored action data that the lines below damage, so the test stops
  // here if it fails.
  ASSERT_EQ(Runner("run \"" + source + "\" --frames 0 --save " + Quoted(saved)).code, 0);
  // Every stored value of the first machine's first state points past the stored lists.
  nlohmann::json scene = nlohmann::json::parse(ReadAll(saved));
  // host and state are references into the parsed scene, so a change made through them is in the
  // text that dump() writes. The names are copied out as strings to build the expected messages.
  nlohmann::json& host = scene["objects"][0]["components"][0];
  const std::string object = scene["objects"][0]["name"];
  const std::string machine = host["fsm"]["Name"];
  nlohmann::json& state = host["fsm"]["States"][0];
  const std::string stateName = state["Name"];
  // The loop variable must be a reference, or only copies would change. If the key were missing,
  // the loop would run over nothing and the damaged file would load without the errors counted
  // below.
  for (auto& position : state["ActionData"]["ParamPositions"]) position = 100000;
  const fs::path damaged = File("damaged.scene.json", scene.dump());

  const Outcome run = Runner("run " + Quoted(damaged) + " --frames 0");
  EXPECT_EQ(run.code, 1) << run.out;
  std::size_t lines = 0;
  for (std::size_t at = run.out.find("Error loading action parameter"); at != std::string::npos;
       at = run.out.find("Error loading action parameter", at + 1)) {
    // This cuts out the whole line around the match: with newlines at 10 and 50 it takes 39
    // characters from 11. On the first line rfind finds nothing, and npos + 1 wraps round to 0,
    // the start of the text.
    const std::string line = run.out.substr(run.out.rfind('\n', at) + 1, run.out.find('\n', at) - run.out.rfind('\n', at) - 1);
    SCOPED_TRACE(line);
    ++lines;
    // Each reported line must name the file, the object, the machine with its state, and the
    // action. The plain literals are wrapped in std::string because the elements of a braced list
    // in a range-for must have one type.
    for (const std::string& part : {std::string("damaged.scene.json: "), "\"" + object + "\"",
                                    " : " + machine + " : " + stateName + " : ", std::string("action 0 Ludomat.Examples.")})
      EXPECT_NE(line.find(part), std::string::npos);
  }
  // Without this check a run that reports nothing would pass, as the loop above would have no line
  // to test.
  EXPECT_GT(lines, 0u) << run.out;
  EXPECT_NE(run.err.find("damaged.scene.json: objects[0] \"" + object + "\""), std::string::npos) << run.err;
}

// A resources folder that does not exist counts as a bad argument and gives 2, while a file that
// cannot be written gives 1 with the system's text for the failure.
TEST_F(RunnerBadInputTest, WriteFailuresGiveTheSystemsReasonAndAMissingResourcesFolderIsABadArgument) {
  const std::string source = "run \"" + ludomat::testing::SourcePath("examples/ping_pong.scene.json") + "\" --frames 0";
  const Outcome missing = Runner(source + " --resources " + Quoted(folder_ / "nothing-here"));
  EXPECT_EQ(missing.code, 2);
  EXPECT_NE(missing.err.find("nothing-here"), std::string::npos) << missing.err;

  // Neither "no" nor "such" exists, and the runner is expected to report that rather than create
  // them.
  const Outcome noFolder = Runner(source + " --save " + Quoted(folder_ / "no" / "such" / "out.json"));
  EXPECT_EQ(noFolder.code, 1);
  EXPECT_NE(noFolder.err.find("No such file or directory"), std::string::npos) << noFolder.err;

  const Outcome shot = Runner("run \"" + ludomat::testing::SourcePath("examples/ping_pong.scene.json") +
                          "\" --frames 1 --screenshot " + Quoted(folder_ / "no" / "shot.png"));
  EXPECT_EQ(shot.code, 1);
  EXPECT_NE(shot.err.find("No such file or directory"), std::string::npos) << shot.err;
}

}  // namespace

namespace {

// A scene of one object "Door" with a machine "Door" whose states are given.
std::string DoorScene(const std::string& machineExtra, const std::string& states) {
  // machineExtra lands right after the variables, so it is either empty or starts with a comma,
  // and states is a complete JSON array. The start state is fixed as "Closed", and "Bell" has no
  // components, so it serves as a target without a machine.
  return R"({"$type": "Scene", "objects": [{"$id": 1, "name": "Door", "components": [{"$type": "Ludomat.LudomatFSM",
    "fsm": {"Name": "Door", "StartState": "Closed", "Variables": {"FloatVariables": [{"Name": "speed", "Value": 1}]})" +
         machineExtra + R"(, "States": )" + states + "}}]}, {\"$id\": 3, \"name\": \"Bell\"}]}";
}

TEST_F(RunnerBadInputTest, AuthorMistakesAreNamedWithTheirPlaceAndWhatWouldBeValid) {
  struct Case {
    const char* what;
    std::string scene;
    int code;             // with --frames 0 (1: the load fails)
    std::string message;  // the whole warning or error, after the file name
  };
  // Warnings give their place by object, machine and state names, while load errors give the path
  // through the JSON, so there are two prefixes.
  const std::string place = "objects[0] \"Door\" : Door : ";
  const std::string action = "objects[0] \"Door\".components[0] Ludomat.LudomatFSM.fsm.States[0] \"Closed\".Actions[0] ";
  // Apart from its fault, each scene must be valid, since the strict run expects exactly one
  // warning. The GUI case has two GUI actions but one warning, at action 1: the count starts at 0
  // and includes the SetFloatValue before it.
  const Case cases[] = {
      // Warnings: the runtime's answer is kept, the load goes on.
      {"transition to a missing state",
       DoorScene("", R"([{"Name": "Closed", "Transitions": [{"FsmEvent": "OPEN", "ToState": "Opened"}]}])"), 0,
       "[Warning] FILE: " + place + "Closed : the transition on \"OPEN\" goes to \"Opened\", which is not a state of the machine"},
      {"global transition to a missing state",
       DoorScene(R"(, "GlobalTransitions": [{"FsmEvent": "RESET", "ToState": "Start"}])", R"([{"Name": "Closed"}])"), 0,
       "[Warning] FILE: " + place + "the global transition on \"RESET\" goes to \"Start\", which is not a state of the machine"},
      {"missing start state", DoorScene("", R"([{"Name": "Shut"}])"), 0,
       "[Warning] FILE: " + place + "the start state \"Closed\" is not a state of the machine"},
      {"two states of one name", DoorScene("", R"([{"Name": "Closed"}, {"Name": "Closed"}])"), 0,
       "[Warning] FILE: " + place + "two states are named \"Closed\"; transitions to it reach the first"},
      {"variable the machine lacks",
       DoorScene("", R"([{"Name": "Closed", "Actions": [{"$type": "Ludomat.Actions.FloatAdd", "floatVariable": {"$var": "sped"}}]}])"),
       0,
       "[Warning] FILE: " + place +
           "Closed : action 0 FloatAdd : the parameter \"floatVariable\" names the variable \"sped\", which the machine "
           "does not have (nor the globals)"},
      {"send to a machine name the object lacks",
       DoorScene("", R"([{"Name": "Closed", "Actions": [{"$type": "Ludomat.Actions.SendEventToFsm",
         "gameObject": {"OwnerOption": 1, "GameObject": {"$ref": 3}}, "fsmName": "Bell", "eventName": "RING"}]}])"),
       0,
       "[Warning] FILE: " + place +
           "Closed : action 0 SendEventToFsm : the parameter \"fsmName\" names the machine \"Bell\", which \"Bell\" does "
           "not have (it has no machine)"},
      {"event target naming a machine the owner lacks",
       DoorScene("", R"([{"Name": "Closed", "Actions": [{"$type": "Ludomat.Actions.SendEvent",
         "target": {"target": "GameObjectFsm", "gameObject": {"OwnerOption": 0}, "fsmName": "Latch"}, "sendEvent": "GO"}]}])"),
       0,
       "[Warning] FILE: " + place +
           "Closed : action 0 SendEvent : the parameter \"target.fsmName\" names the machine \"Latch\", which \"Door\" "
           "does not have (its machines: \"Door\")"},
      {"input axis the input manager lacks",
       DoorScene("", R"([{"Name": "Closed", "Actions": [{"$type": "Ludomat.Actions.GetAxis", "axisName": "Horizonta",
         "everyFrame": true}]}])"),
       0,
       "[Warning] FILE: " + place +
           "Closed : action 0 GetAxis : the parameter \"axisName\" names the input axis \"Horizonta\", which the input "
           "manager does not have (its axes: \"Horizontal\", \"Vertical\", \"Fire1\", \"Fire2\", \"Fire3\", \"Jump\", "
           "\"Mouse X\", \"Mouse Y\", \"Mouse ScrollWheel\", \"Submit\", \"Cancel\")"},
      {"GUI actions with no GUI component",
       DoorScene("", R"([{"Name": "Closed", "Actions": [{"$type": "Ludomat.Actions.SetFloatValue", "floatVariable": {"$var": "speed"},
         "floatValue": 2}, {"$type": "Ludomat.Actions.GUILabel", "text": "Open"}, {"$type": "Ludomat.Actions.GUIBox"}]}])"),
       0,
       "[Warning] FILE: " + place +
           "Closed : action 1 GUILabel : GUI actions run only in the GUI pass of a LudomatGUI component, and the scene has "
           "none: add one to an object, or these actions never run"},
      // Errors: the load fails and says what would be valid.
      {"unknown key",
       DoorScene("", R"([{"Name": "Closed", "Actions": [{"$type": "Ludomat.Actions.GetAxis", "axisNme": "Horizontal"}]}])"), 1,
       "[Error] FILE: " + action +
           "Ludomat.Actions.GetAxis: unknown key \"axisNme\" in Ludomat.Actions.GetAxis (did you mean `axisName`?); "
           "`ludomat actions GetAxis` lists its keys"},
      {"unknown enumeration member",
       DoorScene("", R"([{"Name": "Closed", "Actions": [{"$type": "Ludomat.Actions.Rotate", "space": "Wrld"}]}])"), 1,
       "[Error] FILE: " + action +
           "Ludomat.Actions.Rotate.space: \"Wrld\" is not a member of UnityEngine.Space (members: 0 World, 1 Self)"},
      {"reference to no object",
       DoorScene("", R"([{"Name": "Closed", "Actions": [{"$type": "Ludomat.Actions.SetGameObject",
         "gameObject": {"$ref": 99}}]}])"),
       1,
       "[Error] FILE: " + action +
           "Ludomat.Actions.SetGameObject.gameObject.Value: no object or component of this file has \"$id\" 99"},
      {"unknown key of a game object",
       R"({"$type": "Scene", "objects": [{"nmae": "Door"}]})", 1,
       "[Error] FILE: objects[0] \"GameObject\": unknown key \"nmae\" in a game object (did you mean `name`?); its keys: "
       "$id name tag layer active parent position rotation euler scale components"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path scene = File("mistake.scene.json", c.scene);
    std::string expected = c.message;
    // The path is known only once the file is written, so it replaces the four letters of FILE
    // here. Each message must contain that word, or replace would throw.
    expected.replace(expected.find("FILE"), 4, scene.string());
    const Outcome run = Runner("run " + Quoted(scene) + " --frames 0");
    EXPECT_EQ(run.code, c.code) << run.out << run.err;
    // The newline makes the message match up to the end of its line, so extra words after it fail
    // the test.
    EXPECT_NE(run.out.find(expected + "\n"), std::string::npos) << run.out;
    // Every mistake is reported once.
    EXPECT_EQ(run.out.find(expected, run.out.find(expected) + 1), std::string::npos) << run.out;
    // --strict fails on the warnings too, naming the first.
    const Outcome strict = Runner("run " + Quoted(scene) + " --frames 0 --strict");
    EXPECT_EQ(strict.code, 1) << strict.out << strict.err;
    // Scenes with an error fail to load with or without --strict, so the summary of warnings is
    // expected only where the plain run gave 0.
    if (c.code == 0) {
      EXPECT_NE(strict.err.find("ludomat: --strict: the scene's data has 1 warning; the first: "), std::string::npos)
          << strict.err;
    }
  }
  // A clean scene passes the strict check.
  const Outcome clean =
      Runner("run \"" + ludomat::testing::SourcePath("examples/ping_pong.scene.json") + "\" --frames 0 --strict");
  // This shows that --strict alone does not cause a failure, so the 1 in the warning cases comes
  // from their warnings.
  EXPECT_EQ(clean.code, 0) << clean.out << clean.err;
}

}  // namespace
