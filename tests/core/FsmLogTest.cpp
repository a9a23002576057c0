// The machine log: the shared ring of entries, the texts of the entry kinds, the echo
// rules to the engine log, the recording switch and the missed-variable warnings.

#include <gtest/gtest.h>

#include "core/ActionIssueReport.h"
#include "core/FsmDebugUtil.h"
#include "core/FsmEventTarget.h"
#include "core/FsmExecutionStack.h"
#include "core/FsmLog.h"
#include "core/FsmVariableSet.h"
#include "core/LudomatGlobals.h"
#include "engine/scene/Object.h"
#include "tests/core/support/MachineTest.h"

namespace ludomat::testing {
namespace {

using Lines = std::vector<std::string>;

class FsmLogTest : public MachineTest {
 protected:
  // The texts of a log's entries, oldest first.
  static Lines Texts(const FsmLog& log) {
    Lines out;
    for (std::size_t i = 0; i < log.Entries()->size(); ++i) out.push_back((*log.Entries())[i]->Text());
    return out;
  }
};

TEST_F(FsmLogTest, RingKeepsTheLatestEntriesAndReusesTheOldest) {
  Fsm fsm;
  FsmLog& log = *fsm.GetMyLog();
  for (int i = 0; i <= FsmLog::MaxSize; ++i) log.LogInfo("e" + std::to_string(i));
  ASSERT_EQ(log.Entries()->size(), static_cast<std::size_t>(FsmLog::MaxSize));
  EXPECT_EQ(log.Entries()->front()->Text(), "e1");
  EXPECT_EQ(log.Entries()->back()->Text(), "e10000");
  EXPECT_EQ(log.Entries()->back(), FsmLog::RingEntry(0));  // the first entry object is now the newest
  EXPECT_EQ(FsmLog::RingEntry(0)->GetIndex(), FsmLog::MaxSize - 1);
  EXPECT_EQ(FsmLog::RingPosition(), 1);
}

TEST_F(FsmLogTest, TwoLogsShareTheRing) {
  Fsm a;
  Fsm b;
  for (int i = 0; i < 6000; ++i) {
    a.GetMyLog()->LogInfo("a" + std::to_string(i));
    b.GetMyLog()->LogInfo("b" + std::to_string(i));
  }
  for (auto [fsm, name] : {std::pair{&a, "a"}, std::pair{&b, "b"}}) {
    const Lines texts = Texts(*fsm->GetMyLog());
    ASSERT_EQ(texts.size(), 5000u);
    EXPECT_EQ(texts.front(), std::string(name) + "1000");
    EXPECT_EQ(texts.back(), std::string(name) + "5999");
  }
  // An entry taken again by the other log has its position there.
  FsmLogEntry* oldestOfA = a.GetMyLog()->Entries()->front();
  b.GetMyLog()->LogInfo("taken");
  EXPECT_EQ(oldestOfA->Log().get(), b.GetMyLog());
  EXPECT_EQ(oldestOfA->GetIndex(), 5000);
  EXPECT_EQ(a.GetMyLog()->Entries()->size(), 4999u);
}

TEST_F(FsmLogTest, EntriesOfADestroyedMachineAreReusedSafely) {
  auto gone = std::make_shared<Fsm>();
  gone->Name = "gone";
  auto state = std::make_shared<FsmState>(gone.get());
  state->Name = "Old";
  gone->States = {state};
  for (int i = 0; i < 10; ++i) gone->GetMyLog()->LogEnterState(state.get());
  std::weak_ptr<FsmLog> goneLog = gone->MyLog;
  gone->OnDestroy();
  state.reset();
  gone.reset();
  EXPECT_TRUE(std::none_of(FsmLog::Logs().begin(), FsmLog::Logs().end(),
                           [&](const auto& log) { return log == goneLog.lock(); }));
  // The old entries still read (they keep what they name alive until reused) ...
  EXPECT_EQ(FsmLog::RingEntry(3)->Text(), "ENTER: Old");
  EXPECT_EQ(FsmLog::RingEntry(3)->Fsm(), nullptr);
  // ... and are taken over by another machine's log.
  Fsm other;
  for (int i = 0; i < FsmLog::MaxSize; ++i) other.GetMyLog()->LogInfo("x");
  EXPECT_EQ(other.GetMyLog()->Entries()->size(), static_cast<std::size_t>(FsmLog::MaxSize));
  EXPECT_TRUE(goneLog.expired());
}

TEST_F(FsmLogTest, StructuredEntriesBuildTheirTextsOnFirstRead) {
  auto fsm = NewFsm();
  auto s1 = AddState(*fsm, "S1");
  FsmLog& log = *fsm->GetMyLog();
  log.LogEnterState(s1.get());
  log.LogExitState(s1.get());
  log.LogEvent(Ev("HIT"), s1.get());
  FsmEventTarget broadcast(EventTargetKind::BroadcastAll);
  log.LogSendEvent(s1.get(), Ev("PING"), &broadcast);
  log.LogSendEvent(s1.get(), FsmEvent::Finished(), &broadcast);  // built-in events are not logged
  log.LogSendEvent(nullptr, Ev("PING"), &broadcast);
  log.LogStart(s1.get());
  log.LogStop();
  log.LogEnterState(nullptr);
  EXPECT_FALSE((*log.Entries())[0]->HasText());
  EXPECT_EQ(Texts(log), (Lines{"ENTER: S1", "EXIT: S1 [0.00s]", "EVENT: HIT", "SEND EVENT: PING", "START", "STOP"}));
  EXPECT_EQ((*log.Entries())[3]->EventTarget->target, EventTargetKind::BroadcastAll);
  EXPECT_NE((*log.Entries())[3]->EventTarget.get(), &broadcast);  // a copy
  EXPECT_EQ((*log.Entries())[0]->TextWithTimecode(), "00:00:00.00 ENTER: S1");
}

// Errors and warnings always reach the engine log, other kinds only when mirrored or asked
// for, transitions never.
TEST_F(FsmLogTest, EchoRulesToTheEngineLog) {
  struct Case {
    FsmLogType kind;
    bool mirror;
    bool sendToEngineLog;
    engine::LogType expected;
    bool echoed;
  };
  const Case cases[] = {
      {FsmLogType::Error, false, false, engine::LogType::Error, true},
      {FsmLogType::Warning, false, false, engine::LogType::Warning, true},
      {FsmLogType::Info, false, false, engine::LogType::Log, false},
      {FsmLogType::Info, true, false, engine::LogType::Log, true},
      {FsmLogType::Info, false, true, engine::LogType::Log, true},
  };
  auto fsm = NewFsm();
  auto a = Act("a");
  auto s1 = AddState(*fsm, "S1", {a});
  auto host = Host(fsm, "Owner");
  Frame();
  FsmCallStack::Scope executing(fsm.get());  // as inside one of a's hooks
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.kind) * 10 + c.mirror * 2 + c.sendToEngineLog);
    engineLog->Clear();
    FsmLog::SetMirrorToEngineLog(c.mirror);
    fsm->GetMyLog()->Log(c.kind, "hello", c.sendToEngineLog);
    const FsmLogEntry* entry = fsm->GetMyLog()->Entries()->back();
    EXPECT_EQ(entry->Action.get(), a.get());
    EXPECT_EQ(entry->State.get(), s1.get());
    const auto echoed = engineLog->messages(c.expected);
    ASSERT_EQ(echoed.size(), c.echoed ? 1u : 0u);
    if (c.echoed) {
      EXPECT_EQ(echoed[0], "Owner : FSM : S1a : RecordingAction: hello");
    }
  }
  engineLog->Clear();
  FsmLog::SetMirrorToEngineLog(true);
  fsm->GetMyLog()->LogTransition(s1.get(), s1->Transitions.empty() ? nullptr : s1->Transitions[0]);
  EXPECT_TRUE(engineLog->entries().empty());
}

TEST_F(FsmLogTest, MessagesWithoutAnExecutingActionGoToTheEngineLogOnly) {
  Fsm fsm;
  fsm.GetMyLog()->Log(FsmLogType::Warning, "no action");
  EXPECT_TRUE(fsm.GetMyLog()->Entries()->empty());
  EXPECT_EQ(engineLog->messages(engine::LogType::Warning), (Lines{"no action"}));
}

TEST_F(FsmLogTest, ActionLogOutputFollowsTheRecordingSwitch) {
  auto fsm = NewFsm();
  auto a = Act("a");
  a->onUpdate = [](RecordingAction& self) {
    self.Log("info");
    self.LogWarning("careful");
    self.LogError("broken");
  };
  AddState(*fsm, "S1", {a});
  Host(fsm);
  engineLog->Clear();  // the host's wake-up note; this test looks at what the action writes
  FsmLog::SetLoggingEnabled(false);
  Frame();
  EXPECT_EQ(fsm->MyLog, nullptr);  // nothing at all, not even a log
  EXPECT_EQ(engineLog->lines(), Lines{});
  FsmLog::SetLoggingEnabled(true);
  Frame();
  Lines texts;
  for (std::size_t i = 0; i < fsm->MyLog->Entries()->size(); ++i) {
    FsmLogEntry* entry = (*fsm->MyLog->Entries())[i];
    if (entry->LogType <= FsmLogType::Error) texts.push_back(entry->Text());
  }
  EXPECT_EQ(texts, (Lines{"RecordingAction: info", "RecordingAction: careful", "RecordingAction: broken"}));
  EXPECT_EQ(engineLog->count(engine::LogType::Warning), 1u);
  EXPECT_EQ(engineLog->count(engine::LogType::Error), 1u);
  EXPECT_EQ(engineLog->count(engine::LogType::Log), 0u);
}

TEST_F(FsmLogTest, MachineStepsAreLoggedWhileRecording) {
  auto fsm = NewFsm();
  auto s1 = AddState(*fsm, "S1");
  AddState(*fsm, "S2");
  AddTransition(*fsm, s1.get(), "GO", "S2");
  auto host = Host(fsm);
  FsmLog::SetLoggingEnabled(true);  // the host's wake-up switched recording off, as in the player
  Frame();
  fsm->Event("GO");
  host->setEnabled(false);
  std::vector<FsmLogType> kinds;
  for (std::size_t i = 0; i < fsm->MyLog->Entries()->size(); ++i) kinds.push_back((*fsm->MyLog->Entries())[i]->LogType);
  // No transition entry outside the editor.
  EXPECT_EQ(kinds, (std::vector<FsmLogType>{FsmLogType::Start, FsmLogType::EnterState, FsmLogType::Event,
                                            FsmLogType::ExitState, FsmLogType::EnterState, FsmLogType::ExitState,
                                            FsmLogType::Stop}));
}

// A typed lookup that finds no variable warns only while a machine executes and logging
// is on: as a log entry (also echoed) with an action executing, else in the engine log.
TEST_F(FsmLogTest, MissedVariableLookupsWarnThroughTheExecutingMachine) {
  auto fsm = NewFsm();
  auto a = Act("a");
  bool lookUp = false;
  a->onUpdate = [&](RecordingAction& self) {
    if (lookUp) self.Fsm->GetFsmFloat("missing");
  };
  AddState(*fsm, "S1", {a});
  Host(fsm);
  Frame();
  engineLog->Clear();  // the host's wake-up note

  fsm->GetFsmFloat("missing");  // nothing executing
  EXPECT_TRUE(engineLog->entries().empty());

  lookUp = true;
  FsmLog::SetLoggingEnabled(false);
  Frame();
  EXPECT_TRUE(engineLog->entries().empty());

  FsmLog::SetLoggingEnabled(true);
  Frame();
  ASSERT_EQ(engineLog->count(engine::LogType::Warning), 1u);
  EXPECT_EQ(fsm->MyLog->Entries()->back()->Text(), "RecordingAction: Could not find variable: missing");

  engineLog->Clear();
  {
    FsmCallStack::Scope executing(fsm.get());
    fsm->GetActiveState()->ActiveAction.reset();  // a machine but no action executing
    fsm->GetFsmFloat("missing");
  }
  EXPECT_EQ(engineLog->messages(engine::LogType::Warning), (Lines{"Could not find variable: missing"}));
}

// The rebuilder's issue reports: recorded once each in the editor only; the error and
// warning entry points write the engine log in every build.
TEST_F(FsmLogTest, ActionIssueReportsRecordInTheEditorAndAlwaysWriteTheEngineLog) {
  auto fsm = NewFsm();
  auto a = Act("a");
  auto s1 = AddState(*fsm, "S1", {a});
  auto host = Host(fsm, "Owner");
  const engine::Ref<engine::Object> context = host.as<engine::Object>();
  for (bool editor : {false, true}) {
    SCOPED_TRACE(editor);
    ActionIssueReport::Clear();
    engineLog->Clear();
    LudomatGlobals::setIsEditor(editor);
    ActionIssueReport::LogError(context, s1.get(), a.get(), 0, "speed", "bad value");
    ActionIssueReport::LogError(context, s1.get(), a.get(), 0, "speed", "bad value");  // the same issue
    ActionIssueReport::LogWarning(context, s1.get(), a.get(), 0, "speed", "odd value");
    ActionIssueReport::Log(context, s1.get(), a.get(), 0, "speed", "note");
    EXPECT_EQ(ActionIssueReport::Count(), editor ? 3u : 0u);
    EXPECT_EQ(ActionIssueReport::EngineMessageCount(), 3);
    EXPECT_EQ(engineLog->messages(engine::LogType::Error),
              (Lines{"Owner : FSM : S1 : RecordingAction : bad value", "Owner : FSM : S1 : RecordingAction : bad value"}));
    EXPECT_EQ(engineLog->messages(engine::LogType::Warning), (Lines{"Owner : FSM : S1 : RecordingAction : odd value"}));
  }
  EXPECT_TRUE(ActionIssueReport::ActionIssues()[1].IsError);  // the warning is recorded as an error too
  ActionIssueReport::Remove(context);
  EXPECT_EQ(ActionIssueReport::Count(), 0u);
}

TEST_F(FsmLogTest, DebugAidsNameTheMachineOrObject) {
  auto fsm = NewFsm("Brain");
  Host(fsm, "Robot");
  FsmDebugUtil::Log(*fsm, "thinking");
  FsmDebugUtil::Log(fsm->GetOwnerObject(), "here");
  FsmDebugUtil::Log("plain", true);
  EXPECT_EQ(MachineMessages(engine::LogType::Log), (Lines{"thinking : Robot : Brain", "Robot : here", "0 : plain"}));
  EXPECT_THROW(DebugAssert::Assert(false), engine::rt::Exception);
  EXPECT_NO_THROW(DebugAssert::Assert(true));
}

}  // namespace
}  // namespace ludomat::testing
