// What the fuzz targets share: a private scratch folder for files an input has to become, and
// the engine's log kept quiet so a run prints only what the fuzzer itself reports.
#pragma once

#include <string>

namespace fuzz {

/// A folder of its own under the build folder, made on first use and removed at exit.
const std::string& ScratchDir();
/// Writes `bytes` to `path`, replacing what was there.
void WriteFile(const std::string& path, const std::string& bytes);
/// Empties the scratch folder (files a previous input left, such as a corrupt file kept aside).
void ClearScratch();
/// PAGODA_FUZZ_LOG set in the environment: keep the engine's log and report what each input did.
bool Verbose();
/// Unless Verbose, drops the engine's log lines: inputs are mostly malformed and every refusal is logged.
void SilenceLog();

}  // namespace fuzz
