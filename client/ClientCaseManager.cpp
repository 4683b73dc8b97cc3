// The case manager's two menu commands and the template start-up of the client
// screen: this workstation's default template names the "Case &Manager" item.
#include <QAction>
#include <QLineEdit>

#include "app/SettingsStore.h"
#include "app/qt/SuiteIntegration.h"
#include "client/ClientLookU.h"
#include "client/ClientMainU.h"
#include "data/CWWDatModU.h"
#include "platform/FileNames.h"
#include "platform/MessageBox.h"
#include "platform/TextUtil.h"
#include "platform/bus/SiblingLookup.h"
#include "platform/bus/SuiteMessageNames.h"
#include "platform/qt/RecordText.h"
#include "records/FieldCodecs.h"
#include "templates/MNGRSelU.h"
#include "templates/TemplateLinks.h"
#include "templates/TemplateNumbers.h"

namespace cw {
namespace {

// The action's starting caption; EnableCaseManager and RunCaseManager treat an action still
// showing it as one that no template name has been put on.
constexpr char kCaseManagerCaption[] = "Case &Manager";
// Host setting for the older template form; after a link is stored, ClearLegacyTemplate blanks it
// so it is not carried over twice.
constexpr char kLegacyTemplateValue[] = "MNGRTemplate";
// Used both to find the program to launch and, with the window class and caption, to test whether
// it is already running.
constexpr char kCaseManagerProgram[] = "tmplmgr";
constexpr char kCaseManagerWindowClass[] = "TEntryF";
constexpr char kCaseManagerWindowCaption[] = "Casewright Case Manager Entry and Maintenance Module";

}  // namespace

std::string TClientF::CaseManagerFolder() const {
  return JoinPath(context_.values.data_folder, "cmdata");
}

std::string TClientF::TemplateListPath() const {
  return JoinPath(CaseManagerFolder(), kTemplateListFileName);
}

TemplateLinkFile TClientF::TemplateLinks() const {
  return TemplateLinkFile(context_.env, JoinPath(CaseManagerFolder(), kTemplateLinksFileName));
}

// template_list_failed_ only ever turns on, so a failure at start-up still makes EnableCaseManager
// start the automatic run after a later load succeeds.
bool TClientF::LoadTemplates() {
  const bool loaded =
      LoadTemplateList(context_.layer, context_.record_files, TemplateListPath(), &template_list_);
  template_list_failed_ = template_list_failed_ || !loaded;
  return loaded;
}

// An unknown number leaves both current_template_ and the caption as they were.
void TClientF::ApplyTemplate(int number) {
  const TemplateEntry* entry = template_list_.Find(number);
  if (entry == nullptr) return;
  current_template_ = number;
  case_manager_action_->setText(ScreenText(std::string(TrimAscii(entry->name))));
}

// Used when the link file already exists; CreateTemplateLinks covers a missing file. Both show the
// same box and return whether the write worked.
bool TClientF::StoreTemplateLink(const std::string& number) {
  const Status status = TemplateLinks().Store(context_.values.workstation_id, number);
  if (!status.ok()) {
    ShowError(
        "Unable to set or reset the template link at this time.\r\rPlease contact "
        "Norvane, Inc. for assistance.");
  }
  return status.ok();
}

bool TClientF::CreateTemplateLinks(const std::string& number) {
  const Status status = TemplateLinks().Create(context_.values.workstation_id, number);
  if (!status.ok()) {
    ShowError(
        "Unable to set or reset the template link at this time.\r\rPlease contact "
        "Norvane, Inc. for assistance.");
  }
  return status.ok();
}

void TClientF::ClearLegacyTemplate() {
  context_.settings.StoreHostValue(kLegacyTemplateValue, "");
}

// With a link file: a read failure is reported; no entry for this workstation loads the list and
// sets link_missing_; an entry naming a template applies it when the list file exists and loads;
// an entry naming none falls back to the host value. Without a link file, a non-blank host value
// is applied and moved into a newly created file.
void TClientF::SetUpTemplates() {
  link_missing_ = false;
  TemplateLinkFile links = TemplateLinks();
  if (links.Exists()) {
    std::optional<TemplateLink> link;
    if (const Status status = links.Read(context_.values.workstation_id, &link); !status.ok()) {
      ShowError("Unable to read " + std::string(kTemplateLinksFileName) + ".\r\r" +
                status.ToString());
      return;
    }
    if (!link) {
      LoadTemplates();
      link_missing_ = true;
    } else if (link->first != kNoTemplate) {
      if (context_.record_files.Exists(TemplateListPath()).ok() && LoadTemplates())
        ApplyTemplate(link->first);
    } else {
      std::string value = context_.settings.ReadHostValue(kLegacyTemplateValue);
      // A blank host value whose link names a second template is treated as the client email
      // value.
      if (TrimAscii(value).empty() && link->second != kNoTemplate) value = kClientEmailLegacyValue;
      if (!TrimAscii(value).empty()) {
        const LegacyTemplate legacy = ParseLegacyTemplate(value);
        current_template_ = legacy.number;
        case_manager_action_->setText(ScreenText(legacy.caption));
        // The host value is blanked only after the link was stored, so a failed store migrates it
        // again on the next start.
        if (StoreTemplateLink(legacy.number_text)) ClearLegacyTemplate();
      }
    }
    return;
  }
  const std::string value = context_.settings.ReadHostValue(kLegacyTemplateValue);
  if (TrimAscii(value).empty()) return;
  const LegacyTemplate legacy = ParseLegacyTemplate(value);
  current_template_ = legacy.number;
  case_manager_action_->setText(ScreenText(legacy.caption));
  if (context_.record_files.Exists(TemplateListPath()).ok()) LoadTemplates();
  if (CreateTemplateLinks(legacy.number_text)) ClearLegacyTemplate();
}

// The automatic run starts only while the caption is still the starting one and the link, the list
// or the case manager folder is missing, or a list load failed.
void TClientF::EnableCaseManager() {
  case_manager_action_->setEnabled(true);
  default_template_action_->setEnabled(true);
  if (case_manager_action_->text() != kCaseManagerCaption) return;
  if (link_missing_ || template_list_failed_ ||
      !context_.env.DirectoryExists(CaseManagerFolder()) ||
      !context_.record_files.Exists(TemplateListPath()).ok()) {
    RunCaseManager(true);
  }
}

void TClientF::LinkClientEmail() {
  current_template_ = kClientEmailTemplate;
  case_manager_action_->setEnabled(true);
  case_manager_action_->setText(kClientEmailCaption);
}

void TClientF::RunCaseManager(bool automatic) {
  if (reactivation_guard_) return;
  const std::string client_email_number = TemplateNumberText(kClientEmailTemplate);
  // After a missing link, the first call only links the client email template and clears
  // link_missing_; nothing is launched.
  if (link_missing_) {
    LinkClientEmail();
    if (StoreTemplateLink(client_email_number)) ClearLegacyTemplate();
    link_missing_ = false;
    return;
  }
  const std::string code = RecordText(client_panel_->ClientCode()->text());
  // When a template is set and the case manager already runs, a fixed-width message goes out
  // instead: caption to 30, "U", code to 7, then 7 and 4 blanks, which is 49 characters when each
  // text fits its width.
  if (current_template_ != kNoTemplate &&
      context_.suite.IsRunning(kCaseManagerWindowClass, kCaseManagerWindowCaption,
                               kCaseManagerProgram)) {
    context_.suite.Broadcast(kMsgStatus, PadText(RecordText(case_manager_action_->text()), 30) +
                                             "U" + PadText(code, 7) + PadText("", 7) +
                                             PadText("", 4));
    return;
  }
  std::vector<std::string> arguments;
  // An automatic run passes only "X"; a manual run passes the working date, the template number if
  // any, and for a shown client its code and LastCommaFirst, for example date, "12", "C001",
  // "Smith, Ann".
  if (automatic) {
    arguments.push_back("X");
  } else {
    arguments.push_back(context_.values.working_date);
    if (current_template_ != kNoTemplate) arguments.push_back(std::to_string(current_template_));
    if (!code.empty()) {
      arguments.push_back(code);
      arguments.push_back(context_.dm.Client1_.FieldByName("LastCommaFirst").AsString());
    }
  }
  // Prefers a sibling program that FindSiblingProgram finds, else uses tmplmgr.exe in the program
  // folder.
  const std::string program =
      FindSiblingProgram(context_.env, context_.values.program_folder, kCaseManagerProgram)
          .value_or(
              JoinPath(context_.values.program_folder, std::string(kCaseManagerProgram) + ".exe"));
  if (!context_.suite.Launch(program, arguments, std::nullopt)) {
    if (automatic) {
      ShowError(
          "Unable to setup email templates at this time:\r\rCase Manager program is "
          "missing or corrupted.");
    } else {
      ShowInformation("You may not access the case manager program at this time.\r");
    }
    return;
  }
  // After a launch, only automatic runs with the starting caption go on to link the client email
  // template, storing into an existing link file or creating one.
  if (!automatic || case_manager_action_->text() != kCaseManagerCaption) return;
  LinkClientEmail();
  if (TemplateLinks().Exists()) {
    if (StoreTemplateLink(client_email_number)) ClearLegacyTemplate();
  } else {
    CreateTemplateLinks(client_email_number);
  }
}

void TClientF::ChooseDefaultTemplate() {
  // The list is reloaded so the form shows the current file's templates.
  LoadTemplates();
  bool chosen = false;
  int row = -1;
  {
    TMNGRSelF form(this);
    form.SetTemplates(template_list_);
    SetBusy(true);
    form.exec();
    SetBusy(false);
    // The results are copied out inside the block because the form is destroyed at its end.
    chosen = form.Chosen();
    row = form.SelectedRow();
  }
  const bool links_exist = TemplateLinks().Exists();
  // A cancel or a row outside the list, for example row 3 of three entries, changes nothing, and
  // the message depends on whether a link file exists.
  if (!chosen || row < 0 || row >= static_cast<int>(template_list_.entries.size())) {
    ShowInformation(links_exist ? "Template NOT changed." : "Template NOT selected.");
    return;
  }
  const TemplateEntry& entry = template_list_.entries[static_cast<std::size_t>(row)];
  current_template_ = entry.number;
  case_manager_action_->setEnabled(true);
  case_manager_action_->setText(ScreenText(std::string(TrimAscii(entry.name))));
  const std::string number = TemplateNumberText(entry.number);
  if (links_exist) {
    StoreTemplateLink(number);
  } else {
    CreateTemplateLinks(number);
  }
}

}  // namespace cw
