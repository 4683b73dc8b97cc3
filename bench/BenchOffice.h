#pragma once

// What the benchmarks share: a demo office made afresh for a run, and message
// boxes that answer themselves.

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/MessageBox.h"
#include "records/RecordManagerBinding.h"
#include "tools/setup/SetupEnvironment.h"

namespace cw::bench {

// A demo office of `clients` clients in the folder `name` of
// $CASEWRIGHT_BENCH_DIR (default /tmp), made afresh through `manager` and
// removed with the object.
class DemoOffice {
 public:
  DemoOffice(const std::string& name, int clients, RecordManagerBinding& manager) {
    const char* base = std::getenv("CASEWRIGHT_BENCH_DIR");
    root_ = std::string(base != nullptr ? base : "/tmp") + "/" + name;
    std::filesystem::remove_all(root_);
    setup::InitOptions options;
    options.root = root_;
    options.demo = true;
    options.clients = clients;
    options.binding = &manager;
    data_folder_ = setup::InitEnvironment(options).paths.data_folder;
  }
  ~DemoOffice() { std::filesystem::remove_all(root_); }
  DemoOffice(const DemoOffice&) = delete;
  DemoOffice& operator=(const DemoOffice&) = delete;

  const std::string& data_folder() const { return data_folder_; }

 private:
  std::string root_;
  std::string data_folder_;
};

// Answers every box with OK and keeps the text of the last one.
class SilentBoxes final : public MessageBoxService {
 public:
  MessageAnswer Show(MessageKind, const std::string& text, MessageButtons,
                     std::optional<MessagePlacement>) override {
    last = text;
    return MessageAnswer::kOk;
  }
  std::string last;
};

}  // namespace cw::bench
