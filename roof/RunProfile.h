// The values of the profile and the run's counters that shape a run, by name: a replay keeps
// them as text and sets them again before it plays (floor/RunReplay.h). Whatever the run reads
// from before its start belongs here; values that only change the picture or the sound do not.
#pragma once

#include <string>
#include <utility>
#include <vector>

using RunProfileValues = std::vector<std::pair<std::string, std::string>>;

// The values as they stand now, in a fixed order.
RunProfileValues CaptureRunProfile();
// Sets every known value it finds; false with `error` naming the first one that does not read.
bool ApplyRunProfile(const RunProfileValues& values, std::string& error);
