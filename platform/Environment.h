#pragma once

#include <string>

namespace cw {

// Where this machine keeps what the operating system would keep for the suite.
// Each reads its environment variable on every call, so tests may set it.

// The machine settings file: $CASEWRIGHT_REGISTRY, or
// $XDG_CONFIG_HOME/casewright/registry.reg (~/.config when unset).
std::string RegistryFilePath();

// The folder that holds the workstation's "Cwnv.ini": $CASEWRIGHT_WINDIR, or the
// settings file's folder. Never ends with a separator.
std::string WindowsDirectory();

// The folder part of `path` ("." when it has none).
std::string FolderOf(const std::string& path);

}  // namespace cw
