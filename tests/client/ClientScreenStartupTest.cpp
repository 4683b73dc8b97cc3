/*
 * Checks how the client screen prepares its first show: the working date and status bar,
 * command-line arguments, system options read from the data folder, the entry mode, the stay-alive
 * timer, the email folder, edit-box selection and the About box. Each test starts the fixture with
 * Start, which may adjust init options or pass command-line arguments. It then damages or sets up
 * files as needed and registers expected message boxes on boxes_ before the call that raises them.
 * Last, it calls PrepareFirstShow and inspects the screen and values_.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QTimer>
#include <ctime>
#include <filesystem>
#include <fstream>

#include "client/ClientLookU.h"
#include "client/ClientStatusBar.h"
#include "platform/Termination.h"
#include "records/FileDates.h"
#include "tests/client/ClientScreenFixture.h"

namespace cw {
namespace {

using testing::ClientScreenFixture;

class ClientScreenStartupTest : public ClientScreenFixture {};

TEST_F(ClientScreenStartupTest, StartsOnTodayWithTheStatusBarFilled) {
  Start();
  ASSERT_TRUE(screen_->PrepareFirstShow());
  EXPECT_EQ("450705", values_.working_date);
  EXPECT_EQ("07/05/2025", values_.working_display_date);
  EXPECT_EQ(TClientF::Caption(), screen_->windowTitle());
  // The caption is the program title led by 40 blanks, and the window title must match it exactly.
  EXPECT_EQ(QString(40, ' ') + "Casewright Client Entry and Maintenance", TClientF::Caption());
  EXPECT_EQ("Waiting for Input", screen_->StateText());
  // Panel 1 shows "01" and panel 3 repeats the display form of the working date.
  EXPECT_EQ("01", screen_->StatusBar()->PanelText(1));
  EXPECT_EQ("07/05/2025", screen_->StatusBar()->PanelText(3));
}

TEST_F(ClientScreenStartupTest, ReallocationIsOfferedOnlyWithAClientShown) {
  Start([](setup::InitOptions& options) { options.demo = true; });
  ASSERT_TRUE(screen_->PrepareFirstShow());
  // The reallocation item is looked up by object name, so the test depends on that name in the
  // form.
  auto* reallocation = screen_->findChild<QAction*>("DummyReceptorReallocation1");
  ASSERT_NE(nullptr, reallocation);
  // The item is enabled only while the edit panels are shown, and hiding them disables it again.
  EXPECT_FALSE(reallocation->isEnabled());
  screen_->ShowEdits();
  EXPECT_TRUE(reallocation->isEnabled());
  screen_->HideEdits();
  EXPECT_FALSE(reallocation->isEnabled());
}

TEST_F(ClientScreenStartupTest, InvalidWorkingDateIsReportedAndEndsTheProgram) {
  // A five-digit first argument breaks the six-digit rule, so two messages follow in order: the
  // conversion warning naming the fallback date, then the invalid-date notice.
  Start(nullptr, {"12345"});
  boxes_.Expect(MessageKind::kPlain,
                std::string("Invalid CW file date length - Must be 6 integers. (12345)  Can't "
                            "convert to CW display date. Date 01/01/1981 will be used. ") +
                    AssistanceTrailer);
  boxes_.Expect(MessageKind::kPlain, "Invalid date: 12345");
  // Startup refuses to show and asks the platform to end the program rather than going on with the
  // fallback date.
  EXPECT_FALSE(screen_->PrepareFirstShow());
  EXPECT_TRUE(TerminationRequested());
}

TEST_F(ClientScreenStartupTest, SystemOptionsThatCannotBeReadAreReported) {
  // Each case damages Sysop.lc in the fresh data folder in its own way: deleting it, replacing it
  // with a file of another table layout, or removing its record.
  struct Case {
    const char* name;
    std::function<void(const std::string& data_folder)> damage;
    std::string message;
  } cases[] = {
      {"missing", [](const std::string& folder) { std::filesystem::remove(folder + "/Sysop.lc"); },
       "Unable to open Sysop.lc.\rData Directory is "},
      {"another layout",
       [](const std::string& folder) {
         std::filesystem::remove(folder + "/Sysop.lc");
         std::filesystem::copy_file(folder + "/NOTE.CLO", folder + "/Sysop.lc");
       },
       "Unable to open Sysop.lc.\rData Directory is "},
      {"no record",
       [this](const std::string& folder) {
         Table options(environment_->manager());
         // The file is opened through the table layer and its record deleted, leaving a file that
         // opens but has nothing to read.
         options.SetTableName(folder + "/Sysop.lc;RES:SYSOP1");
         options.Open();
         options.Delete();
       },
       "Unable to read Sysop.lc"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Start();
    c.damage(values_.data_folder);
    // Messages ending in a blank are completed with the data folder path, so the two open failures
    // name the folder while the read failure does not.
    boxes_.Expect(MessageKind::kError,
                  c.message + (c.message.back() == ' ' ? values_.data_folder : ""));
    // A damaged options file is reported but not fatal: the first show still goes ahead, with
    // CaseID left empty.
    EXPECT_TRUE(screen_->PrepareFirstShow());
    EXPECT_EQ("", values_.options.CaseID);
  }
}

TEST_F(ClientScreenStartupTest, ClientEntryModeFromTheSettingOrTheSystemOption) {
  // Each case pairs a ClientEntryMode host setting and a CaseID system option with whether name
  // entry results. For example, "CN" with CaseID Y gives name entry, while "" with CaseID Y gives
  // code entry.
  struct Case {
    const char* entry_mode;
    const char* case_id;
    bool name_mode;
  } cases[] = {{"X", "N", true}, {"CN", "Y", true}, {"C", "N", false}, {"", "Y", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.entry_mode) + "/" + c.case_id);
    Start([&](setup::InitOptions& options) { options.system_options = {{"CaseID", c.case_id}}; });
    SetHostValue("ClientEntryMode", c.entry_mode);
    ASSERT_TRUE(screen_->PrepareFirstShow());
    // Name1 and Code1 act as a pair with exactly one checked, and both agree with
    // values_.entry_mode.
    EXPECT_EQ(c.name_mode, screen_->findChild<QAction*>("Name1")->isChecked());
    EXPECT_EQ(!c.name_mode, screen_->findChild<QAction*>("Code1")->isChecked());
    EXPECT_EQ(c.name_mode ? ClientEntryMode::kName : ClientEntryMode::kCode, values_.entry_mode);
  }
}

TEST_F(ClientScreenStartupTest, StayAliveTimerRunsOnlyForAPositiveInterval) {
  // StayAliveInterval minutes become a millisecond interval: "5" gives 5 × 60000 = 300000. Zero,
  // blank and negative values leave the timer stopped with interval 0. Large values are held at
  // 2147460000, which is 35791 minutes, the most whole minutes whose milliseconds fit in an int
  // (35792 × 60000 exceeds 2147483647).
  struct Case {
    const char* minutes;
    int interval;
  } cases[] = {{"0", 0},
               {"", 0},
               {"-3", 0},
               {"5", 300000},
               {"106157275", 2147460000},
               {"99999999999", 2147460000}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.minutes);
    Start();
    SetHostValue("StayAliveInterval", c.minutes);
    ASSERT_TRUE(screen_->PrepareFirstShow());
    EXPECT_EQ(c.interval > 0, screen_->StayAliveTimer()->isActive());
    EXPECT_EQ(c.interval, screen_->StayAliveTimer()->interval());
  }
  // A tick writes the workstation's stay-alive file.
  const std::string stay_alive = values_.data_folder + "/Timer1.btr";
  std::filesystem::remove(stay_alive);
  // Restarting at 10 ms forces a quick tick without waiting out the configured interval.
  screen_->StayAliveTimer()->start(10);
  EXPECT_TRUE(WaitFor([&] { return std::filesystem::exists(stay_alive); }));
}

TEST_F(ClientScreenStartupTest, MissingEmailFolderIsCreated) {
  Start();
  // cmdata is removed after Start, so only PrepareFirstShow can bring it back.
  std::filesystem::remove_all(values_.data_folder + "/cmdata");
  ASSERT_TRUE(screen_->PrepareFirstShow());
  EXPECT_TRUE(std::filesystem::is_directory(values_.data_folder + "/cmdata"));
}

TEST_F(ClientScreenStartupTest, PrefilledClientFromTheCommandLine) {
  // An empty first argument keeps today's working date, and the second and third arguments prefill
  // the client code and name edits.
  Start(nullptr, {"", "C100", "Smith, Ann"});
  ASSERT_TRUE(screen_->PrepareFirstShow());
  EXPECT_EQ("450705", values_.working_date);
  EXPECT_EQ("C100", screen_->ClientPanel()->ClientCode()->text());
  EXPECT_EQ("Smith, Ann", screen_->ClientPanel()->ClientName()->text());
}

TEST_F(ClientScreenStartupTest, EnteringAnEditBoxSelectsItsText) {
  Start();
  ASSERT_TRUE(screen_->PrepareFirstShow());
  QLineEdit* name = screen_->ClientPanel()->ClientName();
  name->setText("Smith, Ann");
  // Clearing the selection first makes sure the selection seen later comes from the focus change
  // and not from setText.
  name->deselect();
  // As the application reports a focus change (the window system decides when
  // focus really moves).
  emit qApp->focusChanged(screen_->ClientPanel()->ClientCode(), name);
  EXPECT_TRUE(WaitFor([&] { return name->selectedText() == "Smith, Ann"; }, 2000));
}

TEST_F(ClientScreenStartupTest, AboutShowsTheProgramFilesDate) {
  Start();
  ASSERT_TRUE(screen_->PrepareFirstShow());
  const std::string program = environment_->program_folder() + "/zovozuri";
  { std::ofstream(program) << "program"; }
  // Local noon through mktime keeps the stamped day on 9 March across time zone offsets, and
  // tm_isdst -1 lets mktime decide daylight saving. tm_mon is zero-based, so 2 is March.
  std::tm noon{};
  noon.tm_year = 2024 - 1900;
  noon.tm_mon = 2;
  noon.tm_mday = 9;
  noon.tm_hour = 12;
  noon.tm_isdst = -1;
  std::filesystem::last_write_time(program,
                                   std::chrono::file_clock::from_sys(
                                       std::chrono::system_clock::from_time_t(std::mktime(&noon))));
  // The box shows the program file's name in upper case with ".EXE" added, followed by its
  // modification date without leading zeros.
  boxes_.Expect(MessageKind::kInformation, "ZOVOZURI.EXE   compiled 3/9/2024");
  screen_->findChild<QAction*>("About1")->trigger();
}

}  // namespace
}  // namespace cw
