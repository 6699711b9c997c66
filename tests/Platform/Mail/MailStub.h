// A stand-in for xdg-email on PATH: a small python3 program that writes the arguments it got
// (as JSON) to a file, copies every attached file beside it, and exits with a chosen status.
#pragma once

#include <stdlib.h>
#include <sys/stat.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <fstream>
#include <string>
#include <vector>

#include "Platform/Foundation/Files.h"
#include "Platform/Foundation/ScratchHome.h"

namespace vxtest {

class MailStub {
 public:
  explicit MailStub(int exitStatus = 0) {
    const std::string script = dir_.file("xdg-email");
    std::ofstream(script) << "#!/usr/bin/env python3\n"
                             "import json, shutil, sys\n"
                             "args = sys.argv[1:]\n"
                             "open('"
                          << dir_.file("args.json")
                          << "', 'w').write(json.dumps(args))\n"
                             "for i, a in enumerate(args):\n"
                             "    if i > 0 and args[i - 1] == '--attach':\n"
                             "        shutil.copy(a, '"
                          << dir_.file("attached")
                          << "')\n"
                             "sys.exit("
                          << exitStatus << ")\n";
    ::chmod(script.c_str(), 0755);
    const char* path = getenv("PATH");
    savedPath_ = path ? path : "";
    setenv("PATH", (dir_.path + ":" + savedPath_).c_str(), 1);
  }
  ~MailStub() { setenv("PATH", savedPath_.c_str(), 1); }
  MailStub(const MailStub&) = delete;
  MailStub& operator=(const MailStub&) = delete;

  bool wasCalled() const { return vx::fileExists(dir_.file("args.json")); }
  std::vector<std::string> arguments() const {
    std::vector<std::string> args;
    auto bytes = vx::readFile(dir_.file("args.json"));
    if (!bytes) return args;
    QByteArray json(reinterpret_cast<const char*>(bytes->data()), qsizetype(bytes->size()));
    for (const auto& v : QJsonDocument::fromJson(json).array())
      args.push_back(v.toString().toStdString());
    return args;
  }
  // The attached file as the stub saw it.
  std::optional<vx::Bytes> attachment() const { return vx::readFile(dir_.file("attached")); }
  const std::string& folder() const { return dir_.path; }

 private:
  ScratchDir dir_;
  std::string savedPath_;
};

// PATH without any xdg-email for its lifetime.
class NoMailProgram {
 public:
  NoMailProgram() {
    const char* path = getenv("PATH");
    savedPath_ = path ? path : "";
    setenv("PATH", dir_.path.c_str(), 1);
  }
  ~NoMailProgram() { setenv("PATH", savedPath_.c_str(), 1); }

 private:
  ScratchDir dir_;
  std::string savedPath_;
};

}  // namespace vxtest
