// A batch of photos: where each one's picture goes, and several photos at a time in child
// processes of this program (the engine's random state is one per process, so renders in one
// process must take turns).
#pragma once

#include <string>
#include <vector>

#include "RenderOptions.h"

namespace vx::render_tool {

struct Job {
  std::string photo, output, error;
};

// Output paths: -o names the file for one photo, or a directory for each photo's own name.
std::vector<Job> planJobs(const Options& o, const std::vector<std::string>& photos);

// Runs each job in a child process, o.jobs at a time, every one with the same time value, and
// reports a line per photo; returns the exit status (0 when every job succeeded).
int runInChildren(const Options& o, uint32_t timeValue, std::vector<Job>& jobs);

}  // namespace vx::render_tool
