/*
 * Decides where each photo's picture goes and runs the jobs as child processes of the same
 * executable, at most o.jobs at once. A clash of output names is marked in the job itself, and the
 * runner reports such a job as failed without starting it. The runner fills its free places, waits
 * for one child to end and repeats; its map from process id to job leads an ended child back to
 * its photo.
 */
#include "Batch.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <set>

#include "Platform/Foundation/Paths.h"
#include "Platform/Foundation/ScratchCleanup.h"

// Handed to posix_spawn so that the children see the same environment, VERBALUX_HOME included.
extern char** environ;

namespace vx::render_tool {

namespace {

const char* suffixFor(OutputKind kind) {
  switch (kind) {
    case OutputKind::preview:
      return "-preview";
    case OutputKind::croppedOriginal:
      return "-cropped";
    case OutputKind::result:
      break;
  }
  return "-verbalux";
}

// Naming the running file through /proc makes the children independent of argv[0] and PATH. An
// empty result makes run() fail before any job starts.
std::string selfExecutable() {
  std::error_code ec;
  auto p = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::string() : p.string();
}

void fail(const std::string& message) {
  std::fprintf(stderr, "verbalux-render: %s\n", message.c_str());
}

// job is an index into jobs_; signalSlot comes from registerChildProcess and is given back once
// the child has been reaped.
struct Child {
  size_t job;
  int signalSlot;
};

class ChildRunner {
 public:
  ChildRunner(const Options& o, uint32_t timeValue, std::vector<Job>& jobs)
      : o_(o), timeValue_(timeValue), jobs_(jobs), exe_(selfExecutable()) {}

  int run() {
    if (exe_.empty()) {
      fail("cannot find this program's own file to run the jobs");
      return 1;
    }
    // start() can fail without adding a child, so running_ may still be empty after the filling
    // loop, with nothing to wait for. With 3 jobs and o.jobs at 2, the third starts when either of
    // the first two ends. o.jobs must be at least 1, or the loop makes no progress.
    while (next_ < jobs_.size() || !running_.empty()) {
      while (next_ < jobs_.size() && running_.size() < static_cast<size_t>(o_.jobs)) start(next_++);
      if (!running_.empty() && !reapOne()) break;
    }
    return failures_ == 0 ? 0 : 1;
  }

 private:
  void report(size_t i, bool ok) {
    // Counts jobs in the order they end, so the number printed is not the job's index.
    ++done_;
    if (ok) {
      std::fprintf(stderr, "[%zu/%zu] %s -> %s (seed %u)\n", done_, jobs_.size(),
                   jobs_[i].photo.c_str(), jobs_[i].output.c_str(), timeValue_);
    } else {
      std::fprintf(stderr, "[%zu/%zu] %s failed, no output\n", done_, jobs_.size(),
                   jobs_[i].photo.c_str());
      ++failures_;
    }
  }

  void start(size_t i) {
    if (!jobs_[i].error.empty()) {
      fail(jobs_[i].error);
      return report(i, false);
    }
    std::vector<std::string> args{exe_};
    // These may already hold the user's --seed; the parser lets a later value replace an earlier
    // one, so the --seed added below wins. The "--" keeps a photo name that starts with a dash
    // from being read as an option.
    args.insert(args.end(), o_.sharedArguments.begin(), o_.sharedArguments.end());
    // Every job renders with the same time value, so they match a run one by one.
    for (std::string extra :
         {std::string("--seed"), std::to_string(timeValue_), std::string("--child"),
          std::string("-o"), jobs_[i].output, std::string("--"), jobs_[i].photo}) {
      args.push_back(extra);
    }
    // The pointers lead into the strings of args, so args must not change after this; posix_spawn
    // needs the closing null pointer.
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, exe_.c_str(), nullptr, nullptr, argv.data(), environ) != 0) {
      fail(jobs_[i].photo + ": could not start a job");
      return report(i, false);
    }
    // A stop of this process stops the jobs too, which then clear up after themselves.
    running_[pid] = {i, registerChildProcess(pid)};
  }

  bool reapOne() {
    int status = 0;
    const pid_t pid = waitpid(-1, &status, 0);
    if (pid < 0) return false;
    auto it = running_.find(pid);
    if (it == running_.end()) return true;
    unregisterChildProcess(it->second.signalSlot);
    const bool ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    if (!ok && !WIFEXITED(status))
      fail(jobs_[it->second.job].photo + ": the job stopped unexpectedly");
    report(it->second.job, ok);
    running_.erase(it);
    return true;
  }

  const Options& o_;
  const uint32_t timeValue_;
  std::vector<Job>& jobs_;
  const std::string exe_;
  size_t next_ = 0, done_ = 0;
  int failures_ = 0;
  std::map<pid_t, Child> running_;
};

}  // namespace

std::vector<Job> planJobs(const Options& o, const std::vector<std::string>& photos) {
  std::vector<Job> jobs;
  std::error_code ec;
  const bool single = photos.size() == 1;
  // Several photos make the output a directory whether or not it exists; a single photo needs an
  // existing directory or a trailing slash.
  const bool toDirectory =
      !single || (!o.output.empty() && o.output != kStandardStream &&
                  (std::filesystem::is_directory(o.output, ec) || o.output.back() == '/'));
  const std::string dir = o.output.empty() ? "." : o.output;
  const char* extension = o.format == OutputFormat::png ? ".png" : ".jpg";
  std::set<std::string> taken;
  for (const std::string& photo : photos) {
    Job job{photo, {}, {}};
    if (!toDirectory) {
      job.output = o.output.empty() ? "verbalux.jpg" : o.output;
    } else {
      const std::string stem =
          photo == kStandardStream ? "stdin" : std::filesystem::path(photo).stem().string();
      job.output = paths::join(dir, stem + suffixFor(o.kind) + extension);
    }
    // a/cat.png and b/cat.jpg both lead to cat-verbalux.jpg: the first keeps the name, the second
    // stays in the list with an error.
    if (!taken.insert(job.output).second) {
      job.error = photo + ": another photo of the same name already writes " + job.output;
    }
    jobs.push_back(job);
  }
  return jobs;
}

int runInChildren(const Options& o, uint32_t timeValue, std::vector<Job>& jobs) {
  return ChildRunner(o, timeValue, jobs).run();
}

}  // namespace vx::render_tool
