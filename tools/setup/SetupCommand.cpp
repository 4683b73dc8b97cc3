/*
 * Runs the cwsetup command line. RunSetupCommand picks a subcommand by the first argument. Each
 * subcommand splits the rest with Parse into positional arguments, flags and repeatable options,
 * calls the setup library, and prints a report whose lines mostly begin with "#". Errors travel as
 * exceptions: UsageError, Interrupted and any other std::exception are caught only in
 * RunSetupCommand and become a message on `err` and an exit code. The CommandContext may supply a
 * record-manager binding and an environment; without them, a locally loaded record manager or
 * Env::Default() is used.
 */
#include "tools/setup/SetupCommand.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <map>
#include <set>

#include "records/DefinitionResources.h"
#include "records/LoadedRecordManager.h"
#include "tools/setup/DataFileSet.h"
#include "tools/setup/DemoData.h"
#include "tools/setup/Interruption.h"
#include "tools/setup/OfficeBackup.h"
#include "tools/setup/OfficeCheck.h"
#include "tools/setup/OfficeServerMove.h"
#include "tools/setup/RecordFileInspector.h"
#include "tools/setup/SetupEnvironment.h"
#include "tools/setup/SetupError.h"

namespace cw::setup {
namespace {

// A command line split into positional arguments, flags and option values
// ("--name value" or "--name=value"; value options may repeat).
struct ParsedArguments {
  // The arguments that do not start with "--", in their order.
  std::vector<std::string> positional;
  std::set<std::string> flags;
  // A multimap, so an option given several times keeps every value, in the order given.
  std::multimap<std::string, std::string> values;

  // Only flags are found here; an option that was given a value is not.
  bool Has(const std::string& flag) const { return flags.count(flag) != 0; }
  // equal_range yields equal keys in insertion order, so the values come back in command-line
  // order.
  std::vector<std::string> All(const std::string& name) const {
    std::vector<std::string> found;
    for (auto [it, end] = values.equal_range(name); it != end; ++it)
      found.push_back(it->second);
    return found;
  }
  // For single-value options the last occurrence wins. Example: "--clients 5 --clients 9" gives
  // "9".
  std::optional<std::string> Last(const std::string& name) const {
    std::vector<std::string> found = All(name);
    if (found.empty()) return std::nullopt;
    return found.back();
  }
};

ParsedArguments Parse(const std::vector<std::string>& args, std::size_t first,
                      const std::set<std::string>& flags, const std::set<std::string>& options,
                      std::size_t positional_count) {
  ParsedArguments parsed;
  for (std::size_t i = first; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // "--" alone and "-x" are not options; they count as positional arguments.
    if (arg.size() > 2 && arg.rfind("--", 0) == 0) {
      std::string name = arg;
      std::optional<std::string> value;
      // The text is split at the first '=', so the value itself may contain '='.
      if (std::size_t equals = arg.find('='); equals != std::string::npos) {
        name = arg.substr(0, equals);
        value = arg.substr(equals + 1);
      }
      // A flag given "=value" is not taken as a flag. Unless it is also an option, it falls
      // through to "Unknown option". Example: "--demo=1".
      if (flags.count(name) != 0 && !value) {
        parsed.flags.insert(name);
      } else if (options.count(name) != 0) {
        if (!value) {
          if (i + 1 >= args.size()) throw UsageError(name + " needs a value.");
          // The next argument is consumed as the value even when it starts with "--".
          value = args[++i];
        }
        parsed.values.emplace(name, *value);
      } else {
        throw UsageError("Unknown option " + arg + ".");
      }
    } else {
      parsed.positional.push_back(arg);
    }
  }
  // The count is checked after every option is consumed, so positional arguments may sit anywhere
  // among the options.
  if (parsed.positional.size() != positional_count)
    throw UsageError(parsed.positional.size() < positional_count ? "An argument is missing."
                                                                 : "Too many arguments.");
  return parsed;
}

// The whole text must be a number: from_chars takes no spaces or leading '+'. For an unsigned type
// a leading '-' is invalid, so it is reported as not a whole number.
template <typename Number>
Number ParseNumber(const std::string& text, const std::string& what) {
  Number value{};
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // A value that is well formed but beyond the type's range is reported by its sign. Example:
  // --clients 99999999999 is "too large."
  if (!text.empty() && error == std::errc::result_out_of_range && end == text.data() + text.size())
    throw UsageError(what + " \"" + text + "\" is too " + (text[0] == '-' ? "small." : "large."));
  if (text.empty() || error != std::errc() || end != text.data() + text.size())
    throw UsageError(what + " must be a whole number, not \"" + text + "\".");
  return value;
}

// The record manager's messages break their lines with carriage returns; the
// console wants line feeds.
std::string ConsoleText(std::string text) {
  std::replace(text.begin(), text.end(), '\r', '\n');
  return text;
}

// Wraps the text in single quotes. Each embedded quote closes the quoting, adds an escaped quote
// and reopens it. Example: it's becomes 'it'\''s'.
std::string ShellQuoted(const std::string& text) {
  std::string quoted = "'";
  for (char c : text) {
    if (c == '\'')
      quoted += "'\\''";
    else
      quoted += c;
  }
  return quoted + "'";
}

// The reference may point at `fallback`, so the caller must keep `fallback` alive for as long as
// it uses the result. The callers here declare it in their own scope.
RecordManagerBinding& BindingOf(const CommandContext& context, LoadedRecordManager& fallback) {
  return context.binding != nullptr ? *context.binding : fallback;
}

void PrintSummary(const std::vector<FileSummary>& files, std::ostream& out) {
  for (const FileSummary& file : files) {
    std::string path = file.path;
    // Pads the path to 60 columns so the counts line up; longer paths are printed whole.
    path.resize(std::max<std::size_t>(path.size(), 60), ' ');
    out << "#   " << path << " " << file.records << "\n";
  }
}

// The topmost folder of `path` (itself included) that does not exist yet, if any.
std::optional<std::filesystem::path> FirstMissingFolder(const std::string& path) {
  namespace fs = std::filesystem;
  std::error_code error;
  // Made absolute and normal, so the walk up ends at the root, whose parent_path is itself. A
  // failing exists() check returns false, so an ancestor that cannot be checked counts as missing.
  fs::path top = fs::absolute(path).lexically_normal();
  if (fs::exists(top, error)) return std::nullopt;
  // Climbs while the parent is missing too. Example: for /tmp/a/b/c where only /tmp exists, the
  // result is /tmp/a.
  while (top.parent_path() != top && !fs::exists(top.parent_path(), error))
    top = top.parent_path();
  return top;
}

// Removes an environment init made: the folders made for it, or, in a root
// that was there before, what init put in it.
void RemoveEnvironment(const EnvironmentPaths& paths,
                       const std::optional<std::filesystem::path>& made_top) {
  // Errors are ignored because this runs while another exception is already on its way out.
  std::error_code error;
  // When init made the root's folders, everything under the topmost of them goes. Otherwise only
  // the three folders inside the existing root are removed.
  if (made_top) {
    std::filesystem::remove_all(*made_top, error);
    return;
  }
  for (const std::string& folder : {paths.data_folder, paths.config_folder, paths.reports_folder})
    std::filesystem::remove_all(folder, error);
}

void PrintMoveReport(const std::string& done, const MoveReport& report, std::ostream& out) {
  out << "# " << done << ": " << report.files.size() << " record files in " << report.seconds
      << " s, one transaction on the server.\n";
  out << "# Records per file (where they were, where they are):\n";
  for (const MovedRecordFile& file : report.files) {
    std::string path = file.path;
    // Pads the path to 56 columns, leaving room for two counts.
    path.resize(std::max<std::size_t>(path.size(), 56), ' ');
    out << "#   " << path << " " << file.source_records << " " << file.target_records << "\n";
  }
  if (!report.aside_folder.empty())
    out << "# The local record files were moved into " << report.aside_folder
        << "; remove it once the office works on the server.\n";
}

int Init(const std::vector<std::string>& args, std::ostream& out, const CommandContext& context) {
  // Exactly one positional argument, DIR.
  const ParsedArguments parsed =
      Parse(args, 1, {"--demo", "--force"},
            {"--clients", "--seed", "--workstation", "--program-folder", "--sysop", "--server"}, 1);
  InitOptions options;
  options.root = parsed.positional[0];
  options.demo = parsed.Has("--demo");
  options.force = parsed.Has("--force");
  if (auto clients = parsed.Last("--clients"))
    options.clients = ParseNumber<int>(*clients, "--clients");
  if (auto seed = parsed.Last("--seed")) options.seed = ParseNumber<std::uint64_t>(*seed, "--seed");
  if (auto workstation = parsed.Last("--workstation")) options.workstation_id = *workstation;
  if (auto folder = parsed.Last("--program-folder")) options.program_folder = *folder;
  // --sysop may repeat. Each value splits at its first '=', so "--sysop NAME=a=b" sets NAME to
  // "a=b".
  for (const std::string& option : parsed.All("--sysop")) {
    const std::size_t equals = option.find('=');
    if (equals == std::string::npos)
      throw UsageError("--sysop takes FIELD=VALUE, not \"" + option + "\".");
    options.system_options.emplace_back(option.substr(0, equals), option.substr(equals + 1));
  }
  options.binding = context.binding;

  // Ctrl-C in the middle of a large demo office removes what was made, as a
  // failure does; a half-made office would only be refused by the next run.
  // Backup and restore do the same.
  InterruptionGuard interruption;
  const std::optional<std::string> server = parsed.Last("--server");
  // A server that cannot take the office is found before the office is made.
  if (server) CheckServerForOffice(*server, false);
  // This must be taken before InitEnvironment makes any folders; afterwards nothing would be
  // missing.
  const std::optional<std::filesystem::path> made_top = FirstMissingFolder(options.root);
  const InitResult result = InitEnvironment(options);
  out << "# Casewright environment in " << result.paths.root << "\n";
  out << "# Record files and their records:\n";
  PrintSummary(result.files, out);
  if (server) {
    // Only the move is wrapped. If it fails, the environment just made is removed and the
    // exception goes on to RunSetupCommand.
    try {
      PrintMoveReport("Moved onto the server",
                      MoveOfficeToServer(result.paths.data_folder, *server, false), out);
    } catch (...) {
      RemoveEnvironment(result.paths, made_top);
      throw;
    }
  }
  out << "# Use it with:\n";
  // The paths are quoted so that a path with spaces or quotes can be pasted into a shell as
  // printed.
  out << "export CASEWRIGHT_REGISTRY=" << ShellQuoted(result.paths.registry_file) << "\n";
  out << "export CASEWRIGHT_WINDIR=" << ShellQuoted(result.paths.config_folder) << "\n";
  return kExitOk;
}

// "6=N", "1-20=N" or several of them joined by commas.
std::vector<RightChange> ParseRightChanges(RightsSet set, const std::string& option,
                                           const std::string& text) {
  // Example: "1-3=N,6=Y" gives changes 1 N, 2 N, 3 N and 6 Y.
  std::vector<RightChange> changes;
  std::size_t start = 0;
  // The `<=` test means an empty text, or a trailing comma, yields an empty item, which is refused
  // below.
  while (start <= text.size()) {
    std::size_t comma = text.find(',', start);
    if (comma == std::string::npos) comma = text.size();
    const std::string item = text.substr(start, comma - start);
    const std::size_t equals = item.find('=');
    // Each item must end with exactly one character after '='. Any character is accepted here.
    if (equals == std::string::npos || equals + 2 != item.size())
      throw UsageError(option + " takes N=Y or N=N (or a range FROM-TO=Y), not \"" + item + "\".");
    const std::string numbers = item.substr(0, equals);
    const std::size_t dash = numbers.find('-');
    // substr with npos takes the whole text when there is no dash. Example: "-3=N" has its dash
    // first and fails as an empty number.
    const int from = ParseNumber<int>(numbers.substr(0, dash), option);
    const int to =
        dash == std::string::npos ? from : ParseNumber<int>(numbers.substr(dash + 1), option);
    if (to < from) throw UsageError(option + ": the range " + numbers + " runs backwards.");
    // A range is expanded one right at a time, so it must stay within the set;
    // a single number outside it is left for SetRight to name.
    if (dash != std::string::npos && (from < 1 || to > RightsIn(set)))
      throw UsageError(option + ": the range " + numbers + " goes beyond rights 1 to " +
                       std::to_string(RightsIn(set)) + ".");
    // The break comes after the push, so a single number yields exactly one change, and the loop
    // never steps past `to`.
    for (int number = from;; ++number) {
      changes.push_back({set, number, item.back()});
      if (number == to) break;
    }
    // After the last item, `start` becomes size + 1 and the loop ends.
    start = comma + 1;
  }
  return changes;
}

std::string Letters(const auto& rights) {
  return std::string(rights.begin(), rights.end());
}

int Rights(const std::vector<std::string>& args, std::ostream& out, const CommandContext& context) {
  const ParsedArguments parsed =
      Parse(args, 1, {"--reset"}, {"--file", "--function", "--report"}, 1);
  // Changes are gathered file first, then function, then report, each in the order given on the
  // command line.
  std::vector<RightChange> changes;
  const std::pair<const char*, RightsSet> kSets[] = {{"--file", RightsSet::kFile},
                                                     {"--function", RightsSet::kFunction},
                                                     {"--report", RightsSet::kReport}};
  for (const auto& [option, set] : kSets) {
    for (const std::string& text : parsed.All(option)) {
      std::vector<RightChange> more = ParseRightChanges(set, option, text);
      changes.insert(changes.end(), more.begin(), more.end());
    }
  }
  const RightsLetters rights =
      RewriteRights(parsed.positional[0], parsed.Has("--reset"), changes, context.env);
  // The rights are printed as RewriteRights returns them, one letter per right.
  out << "File rights 1-99:     " << Letters(rights.file) << "\n";
  out << "Function rights 1-26: " << Letters(rights.function) << "\n";
  out << "Report rights 1-36:   " << Letters(rights.report) << "\n";
  return kExitOk;
}

int Stat(const std::vector<std::string>& args, std::ostream& out, const CommandContext& context) {
  const ParsedArguments parsed = Parse(args, 1, {}, {}, 1);
  // The fallback record manager is built even when the context has a binding; BindingOf then
  // ignores it.
  LoadedRecordManager fallback;
  PrintRecordFileInfo(InspectRecordFile(BindingOf(context, fallback), parsed.positional[0]), out);
  return kExitOk;
}

int Dump(const std::vector<std::string>& args, std::ostream& out, const CommandContext& context) {
  const ParsedArguments parsed = Parse(args, 1, {"--hex"}, {"--key"}, 1);
  int key = 0;
  // Without --key, records are dumped in the order of key 0.
  if (auto text = parsed.Last("--key")) key = ParseNumber<int>(*text, "--key");
  LoadedRecordManager fallback;
  DumpRecordFile(BindingOf(context, fallback), parsed.positional[0], key, parsed.Has("--hex"), out);
  return kExitOk;
}

int Check(const std::vector<std::string>& args, std::ostream& out, const CommandContext& context) {
  const ParsedArguments parsed = Parse(args, 1, {}, {}, 1);
  const OfficeCheckResult result =
      CheckOffice(context.env != nullptr ? *context.env : *Env::Default(), parsed.positional[0]);
  PrintOfficeCheck(result, out);
  // The exit code is a failure when the check found any problem, even though the check itself ran.
  return result.sound() ? kExitOk : kExitFailure;
}

int WriteTableDefinition(const std::vector<std::string>& args, std::ostream& out) {
  const ParsedArguments parsed = Parse(args, 1, {}, {}, 1);
  const std::optional<std::string_view> resource = FindDefinitionResource(parsed.positional[0]);
  // An unknown name lists every name the program carries, separated by commas, in the error.
  if (!resource) {
    std::string names;
    for (std::string_view name : DefinitionResourceNames())
      names += (names.empty() ? "" : ", ") + std::string(name);
    throw UsageError("No table definition " + parsed.positional[0] + "; the program carries " +
                     names + ".");
  }
  // The resource's raw bytes are written with no newline added, so the output matches the
  // definition exactly.
  out.write(resource->data(), static_cast<std::streamsize>(resource->size()));
  return kExitOk;
}

int ProgramFiles(const std::vector<std::string>& args, std::ostream& out,
                 const CommandContext& context) {
  const ParsedArguments parsed = Parse(args, 1, {}, {}, 1);
  out << "# Program folder files and their records:\n";
  PrintSummary(WriteProgramFolderFiles(parsed.positional[0], context.binding), out);
  return kExitOk;
}

void PrintCopyReport(const std::string& done, const CopyReport& report, std::ostream& out) {
  out << "# " << done << ": " << report.record_files << " record files and " << report.text_files
      << " other files, " << report.bytes << " bytes, in " << report.seconds << " s.\n";
  // The hold line appears only when the record files were actually held.
  if (report.held_seconds > 0)
    out << "# The record files were held for " << report.held_seconds
        << " s; commits of other programs waited meanwhile.\n";
  out << "# Verified: every file read back from the disk matches the SHA-256 taken while copying "
         "it; SQLite's integrity check passes for each of the "
      << report.record_files << " record files.\n";
  for (const std::string& note : report.notes)
    out << "# Note: " << note << "\n";
}

int Backup(const std::vector<std::string>& args, std::ostream& out) {
  const ParsedArguments parsed = Parse(args, 1, {}, {}, 2);
  // The guard lives until the report is printed, covering the whole copy.
  InterruptionGuard interruption;
  const CopyReport report = BackUpOffice(parsed.positional[0], parsed.positional[1]);
  PrintCopyReport("Backed up " + parsed.positional[0] + " into " + parsed.positional[1] +
                      ", every record file at one moment",
                  report, out);
  return kExitOk;
}

int Restore(const std::vector<std::string>& args, std::ostream& out) {
  const ParsedArguments parsed = Parse(args, 1, {}, {}, 2);
  InterruptionGuard interruption;
  const CopyReport report = RestoreOffice(parsed.positional[0], parsed.positional[1]);
  PrintCopyReport("Restored " + parsed.positional[0] + " into " + parsed.positional[1], report,
                  out);
  return kExitOk;
}

int MoveToServer(const std::vector<std::string>& args, std::ostream& out) {
  const ParsedArguments parsed = Parse(args, 1, {"--replace"}, {}, 2);
  InterruptionGuard interruption;
  // DIR is turned into its data folder before the move, so the command takes the environment root,
  // not the data folder itself.
  const std::string data = EnvironmentPathsOf(parsed.positional[0]).data_folder;
  PrintMoveReport("Moved " + data + " onto the server",
                  MoveOfficeToServer(data, parsed.positional[1], parsed.Has("--replace")), out);
  return kExitOk;
}

int MoveToFiles(const std::vector<std::string>& args, std::ostream& out) {
  const ParsedArguments parsed = Parse(args, 1, {}, {}, 1);
  InterruptionGuard interruption;
  const std::string data = EnvironmentPathsOf(parsed.positional[0]).data_folder;
  PrintMoveReport("Moved the records of " + data + " back into local files",
                  MoveOfficeToFiles(data), out);
  return kExitOk;
}

}  // namespace

// Built on each call, because the lower bound on demo clients comes from MinimumDemoClients().
std::string HelpText() {
  return "Usage: cwsetup COMMAND ...\n"
         "Sets up what the Casewright client program needs, and looks inside record files.\n"
         "\n"
         "  cwsetup init DIR [--demo] [--clients N] [--seed S] [--workstation ID] [--force]\n"
         "               [--program-folder DIR] [--sysop FIELD=VALUE]... [--server CONNECTION]\n"
         "      Creates an environment under DIR: data/ (every data file; data/cmdata/ holds\n"
         "      the case manager's templates), config/registry.reg (the settings),\n"
         "      config/Cwnv.ini (the workstation ID, \"01\" unless --workstation) and reports/\n"
         "      (for print files), then prints the environment variables that select it.\n"
         "      --demo adds a demo office of about 250 clients; --clients N makes it N clients\n"
         "      (at least " +
         std::to_string(MinimumDemoClients()) + ", at most " + std::to_string(kMaximumDemoClients) +
         ") with about 2 matters and 10 transactions each; --seed varies it.\n"
         "      --force replaces an environment DIR already holds. --program-folder also\n"
         "      writes the program folder's files there. --sysop changes a system option.\n"
         "      --server CONNECTION then moves the records onto that PostgreSQL server as\n"
         "      move-to-server does; a failure leaves no folder and no server files.\n"
         "\n"
         "  cwsetup rights DIR [--reset] [--file N=Y|N]... [--function N=Y|N]... [--report "
         "N=Y|N]...\n"
         "      Rewrites the user's security values with their check sums. N may be a range\n"
         "      (1-20=N) and several may be joined with commas. File rights 53, 54, 57, 61,\n"
         "      65, 69 and 73 also take H or D where the suite knows them. --reset starts\n"
         "      from every right instead of the stored ones.\n"
         "\n"
         "  cwsetup check DIR\n"
         "      Checks the environment init made under DIR, changing nothing: every record\n"
         "      file (integrity, layout and keys against its table definition, every record's\n"
         "      length, checksum and keys), config/Cwnv.ini and config/registry.reg. One line\n"
         "      per problem, naming the file, then a summary; exit code 1 when any is found.\n"
         "\n"
         "  cwsetup stat FILE              The layout, keys and record count of a record file.\n"
         "  cwsetup dump FILE [--key K] [--hex]\n"
         "                                 Its records in the order of key K (0 unless given).\n"
         "  cwsetup tabledef NAME          Writes the program's table definition NAME (YCLIENT,\n"
         "                                 YCASE, EMP, SIMPLECD, PRINT, STCHAR1, SYSOP1) to\n"
         "                                 standard output, byte for byte.\n"
         "  cwsetup program-files DIR      Writes Yclient.clo, Print.clo and WSName.LC into DIR\n"
         "                                 (the build puts them beside the programs).\n"
         "\n"
         "  cwsetup backup DATA_FOLDER OUT_FOLDER\n"
         "      Copies the office's data folder into OUT_FOLDER (new or empty) while programs\n"
         "      use it: every record file at one moment, the other files as they are, each\n"
         "      synced, read back and checked, with a manifest of their SHA-256 sums.\n"
         "  cwsetup restore BACKUP_FOLDER DATA_FOLDER\n"
         "      Checks a backup against its manifest and copies it into DATA_FOLDER (new or\n"
         "      empty), synced, read back and checked.\n"
         "\n"
         "  cwsetup move-to-server DIR CONNECTION [--replace]\n"
         "      Moves every record file of DIR/data (and below) onto the PostgreSQL server\n"
         "      CONNECTION names (a libpq connection string without a password: the password\n"
         "      comes from ~/.pgpass or the server's own authentication) in one transaction,\n"
         "      positions, versions and counters kept and the records counted on both sides;\n"
         "      then binds the data folder (DIR/data/recmgr-server.conf) and moves the local\n"
         "      record files into DIR/data/.local-files-TIME/. Text files stay. Refuses a bound\n"
         "      folder, a file another program is writing, and a database that holds record\n"
         "      files already (unless --replace). Close the programs using the office first.\n"
         "  cwsetup move-to-files DIR\n"
         "      The reverse: writes the server's record files back into DIR/data as local\n"
         "      record files, counted on both sides, removes the binding file and drops the\n"
         "      server's files, all in one server transaction.\n"
         "\n"
         "Exit codes: 0 done, 1 failed or check found problems, 2 bad arguments, 128 + the\n"
         "signal when stopped (130 for Ctrl-C). A failed or stopped init, backup, restore or\n"
         "move leaves nothing half-made.\n";
}

int RunSetupCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                    const CommandContext& context) {
  try {
    // args[0] is the subcommand; each handler starts parsing at index 1.
    const std::string command = args.empty() ? "" : args[0];
    if (command == "--help" || command == "-h" || command == "help") {
      out << HelpText();
      return kExitOk;
    }
    if (command == "init") return Init(args, out, context);
    if (command == "rights") return Rights(args, out, context);
    if (command == "check") return Check(args, out, context);
    if (command == "stat") return Stat(args, out, context);
    if (command == "dump") return Dump(args, out, context);
    if (command == "tabledef") return WriteTableDefinition(args, out);
    if (command == "program-files") return ProgramFiles(args, out, context);
    if (command == "backup") return Backup(args, out);
    if (command == "restore") return Restore(args, out);
    if (command == "move-to-server") return MoveToServer(args, out);
    if (command == "move-to-files") return MoveToFiles(args, out);
    // An empty argument list and an unknown command are both usage errors.
    throw UsageError(command.empty() ? "No command given." : "Unknown command " + command + ".");
  } catch (const UsageError& error) {
    err << "cwsetup: " << ConsoleText(error.what()) << "\nTry 'cwsetup --help'.\n";
    // Only usage errors suggest --help.
    return kExitUsage;
  } catch (const Interrupted& error) {
    err << "cwsetup: " << error.what() << " Nothing it had made is left.\n";
    // The exit code adds the signal number to kExitInterrupted.
    return kExitInterrupted + error.signal_number();
  } catch (const std::exception& error) {
    // Any other std::exception counts as a failure. Exceptions not derived from std::exception are
    // not caught here.
    err << "cwsetup: " << ConsoleText(error.what()) << "\n";
    return kExitFailure;
  }
}

}  // namespace cw::setup
