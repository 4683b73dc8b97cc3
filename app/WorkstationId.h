#pragma once

#include <optional>
#include <string>

#include "platform/Env.h"

namespace cw {

// Reads this workstation's two-character ID from "Cwnv.ini" in `windows_folder`:
// section "Setup" (spelt exactly so), key "WSID" (spelt exactly so), its first two
// characters. When the section or the key is missing, or the ID holds a
// character that cannot be part of a file name (it names files), it shows a
// fatal error box, asks the program to terminate and returns nothing.
//
// Thread safety: user-interface thread only.
std::optional<std::string> ReadWorkstationId(Env& env, const std::string& windows_folder);

// Whether `id` can be part of a file name ("Print" + ID + ".LC") on every
// workstation that shares a data folder. Thread safety: any thread.
bool FitsAFileName(const std::string& id);

}  // namespace cw
