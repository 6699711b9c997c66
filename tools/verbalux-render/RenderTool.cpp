#include "RenderTool.h"

#include <malloc.h>

#include <cstdio>
#include <string>
#include <vector>

#include "Batch.h"
#include "PhotoRenderer.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/Files.h"
#include "Platform/Foundation/UserDefaults.h"
#include "PrivateSettings.h"
#include "ToolLists.h"
#include "ToolSettings.h"

namespace vx::render_tool {

namespace {

constexpr const char* kTool = "verbalux-render";

void fail(const std::string& message) { std::fprintf(stderr, "%s: %s\n", kTool, message.c_str()); }

// A settings file that cannot be read is the user's to repair; the tool says so and goes on
// with the defaults (with --save-settings the store itself refuses to write over it).
void reportUnreadableSettings(const Options& o) {
  const std::string problem = UserDefaults::standard().loadProblem();
  if (!problem.empty() && !o.saveSettings && !o.child) fail("warning: " + problem);
}

int listAll(const Options& o) {
  if (o.listPresets) listPresets();
  if (o.listFonts) listFonts();
  if (o.listWordSets) listWordSets();
  return 0;
}

std::vector<std::string> photosToRender(const Options& o) {
  if (!o.photos.empty()) return o.photos;
  const std::string def = Bundle::main().pathForResource("defimage.jpg");
  if (def.empty()) return {};
  return {def};
}

// The line of one photo of a sequential run: progress in a batch, the file for one photo.
void reportPhoto(const std::vector<Job>& jobs, size_t i, bool ok, const std::string& summary) {
  const Job& job = jobs[i];
  if (jobs.size() > 1) {
    std::fprintf(stderr, "[%zu/%zu] %s %s %s\n", i + 1, jobs.size(), job.photo.c_str(),
                 ok ? "->" : "failed, no", ok ? (job.output + summary).c_str() : "output");
  } else if (ok) {
    const std::string where = job.output == kStandardStream ? "standard output" : job.output;
    std::fprintf(stderr, "%s: wrote %s%s\n", kTool, where.c_str(), summary.c_str());
  }
}

int renderOneByOne(const Options& o, const Settings& s, std::vector<Job>& jobs) {
  PhotoRenderer renderer(s);
  int failures = 0;
  for (size_t i = 0; i < jobs.size(); ++i) {
    std::string summary, error = jobs[i].error;
    std::vector<std::string> notices;
    const bool ok =
        error.empty() && renderer.render(jobs[i].photo, jobs[i].output, &error, &summary, &notices);
    for (const std::string& n : notices) fail(n);
    if (!ok) {
      fail(error);
      ++failures;
    }
    // What one photo left behind is handed back, so a long batch stays near one photo's peak.
    malloc_trim(0);
    if (!o.child) reportPhoto(jobs, i, ok, summary);
  }
  return failures == 0 ? 0 : 1;
}

int renderPhotos(const Options& o, const Settings& s) {
  const std::vector<std::string> photos = photosToRender(o);
  if (photos.empty()) {
    fail("the default photo defimage.jpg is missing from the resources");
    return 1;
  }
  std::vector<Job> jobs = planJobs(o, photos);
  if (photos.size() > 1 || (!o.output.empty() && o.output.back() == '/')) {
    const std::string dir = o.output.empty() ? "." : o.output;
    if (!makeDirectories(dir)) {
      fail("cannot create the output directory " + dir);
      return 1;
    }
  }
  if (o.jobs > 1 && jobs.size() > 1) return runInChildren(o, s.timeValue, jobs);
  return renderOneByOne(o, s, jobs);
}

int runWithSettings(const Options& o) {
  reportUnreadableSettings(o);
  Settings s;
  std::string error;
  const bool listing = o.listPresets || o.listFonts || o.listWordSets;
  // An option naming what does not exist (a preset, a word set) or an unusable word is a usage
  // error like any other bad option value.
  if ((o.saveSettings || !listing) && !resolveSettings(o, &s, &error)) {
    fail(error);
    return 2;
  }
  if (o.saveSettings && !saveSettings(o, s, &error)) {
    fail(error);
    return 1;
  }
  if (listing) return listAll(o);
  return renderPhotos(o, s);
}

}  // namespace

int run(const Options& o) {
  if (o.version) {
    std::printf("%s %s\n", kTool, Bundle::main().infoString("CFBundleVersion").c_str());
    return 0;
  }
  // The user's file is read where it is only to see whether it can be read at all.
  UserDefaults::setUnreadableFilePolicy(UserDefaults::UnreadableFilePolicy::leaveAlone);
  if (o.saveSettings) return runWithSettings(o);
  std::string error;
  PrivateSettings privateSettings(&error);
  if (!error.empty()) {
    fail(error);
    return 1;
  }
  return runWithSettings(o);
}

}  // namespace vx::render_tool
